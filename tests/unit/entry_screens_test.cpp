// The interview's entry screens in REZIVIV leave blank the cells the program
// types and writes into, in colours the typing shows well on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screen/video.h"
#include "screenfile/screenfile.h"
#include "support.h"

namespace {

struct Rect {
  int left, top, right, bottom;  // inclusive
};

// The cells from (col, row) to the end of that row and every row below it
// down to row 22: where a narrative is typed and where the rewrite shows
// the old text and takes the new one.
std::vector<Rect> typing_from(int col, int row) { return {{col, row, 79, row}, {0, row + 1, 79, 22}}; }

struct EntryAreas {
  int screen;
  std::vector<Rect> typing;  // blank in yellow on blue, the colours the echo keeps
  std::vector<Rect> written; // blank on a blue background: prompts and hints go there
};

// Every entry screen also keeps row 0 from column 48 (the character
// counters) and row 23 (the hint and question line) free.
const std::vector<Rect> common_written = {{48, 0, 79, 0}, {0, 23, 79, 23}};

const EntryAreas entry_areas[] = {
    {9, typing_from(6, 3), {}},    // mission; the rewrite starts at column 7
    {11, typing_from(6, 3), {}},   // mission detail
    {13, typing_from(7, 3), {}},   // marketing strategy
    {15, typing_from(7, 4), {}},   // uniqueness
    {17, typing_from(30, 2), {}},  // primary market, after its lead-in
    {19, typing_from(32, 2), {}},  // market potential, after its lead-in
    {21, typing_from(5, 4), {}},   // competition
    {25, typing_from(2, 2), {}},   // management objectives; the rewrite starts at column 7
    {31, typing_from(8, 3), {}},   // facilities: the rewrite starts on row 3, typing on row 4
    // Team: members on rows 5-10 at columns 8, 30 and 60; the rewrite lists
    // them from row 5, "Enter new data lines:" on row 14, new members from
    // row 15 and its question on row 22.
    {23, {{0, 5, 79, 22}}, {}},
    // Profit: years at column 40 (sign in 39) of rows 7, 9 and 11; the
    // rewrite's "New Data" at column 64 of row 5 and new values at column 64.
    {27, {{64, 5, 79, 5}, {38, 6, 79, 12}}, {}},
    // Funds: sources on rows 4-10, the total on row 20, the rewrite's list,
    // new sources and questions on rows 8-23, "Press Any Key To Continue"
    // on row 24 (not always blanked before).
    {29, {{0, 4, 79, 22}}, {{27, 24, 51, 24}}},
};

// A page full of a character and colour that no screen uses, so that a
// transparent or missing cell of a picture shows.
constexpr int marker_char = '#';
constexpr uint8_t marker_attr = 0x47;

class EntryScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_set_ = screen_file;
    saved_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(PLANWORK_BUILD_DIR);
    ASSERT_EQ(open_screen_file("REZIVIV"), 0) << "REZIVIV.BUF in " << PLANWORK_BUILD_DIR;
  }
  void TearDown() override {
    std::filesystem::current_path(saved_dir_);
    screen_file = saved_set_;
  }
  // Screen `number` drawn over the marker page.
  Snapshot draw(int number) {
    fill_area(0, 0, 79, 24, marker_attr & 0x0F, marker_attr >> 4, marker_char);
    EXPECT_EQ(show_screen(1, 1, number), 0) << "screen " << number;
    return current_page();
  }
  ScriptHarness harness_{""};

 private:
  ScreenFile saved_set_;
  std::filesystem::path saved_dir_;
};

// Checks every cell of the rectangles: a blank whose attribute passes `ok`.
template <typename Ok>
void expect_blank(const Snapshot &s, int screen, const std::vector<Rect> &rects, Ok ok, const char *what) {
  for (const Rect &r : rects)
    for (int row = r.top; row <= r.bottom; ++row)
      for (int col = r.left; col <= r.right; ++col) {
        ASSERT_EQ(s.ch(col, row), " ") << "screen " << screen << ", " << what << " cell (" << col << ","
                                       << row << "): " << s.row(row);
        ASSERT_TRUE(ok(s.attr(col, row))) << "screen " << screen << ", " << what << " cell (" << col << ","
                                          << row << ") has attribute " << int(s.attr(col, row));
      }
}

}  // namespace

TEST_F(EntryScreens, TypingAndPromptAreasAreBlank) {
  for (const EntryAreas &e : entry_areas) {
    Snapshot s = draw(e.screen);
    expect_blank(s, e.screen, e.typing, [](uint8_t a) { return a == 0x1E; }, "typing");
    std::vector<Rect> written = common_written;
    written.insert(written.end(), e.written.begin(), e.written.end());
    expect_blank(s, e.screen, written, [](uint8_t a) { return (a & 0xF0) == 0x10; }, "prompt");
    if (HasFatalFailure()) return;
  }
}

TEST_F(EntryScreens, EntryAndHelpScreensAreOpaque) {
  for (int number = 9; number <= 32; ++number) {
    Snapshot s = draw(number);
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col)
        ASSERT_FALSE(s.ch(col, row) == std::string(1, marker_char) || s.attr(col, row) == marker_attr)
            << "screen " << number << " leaves cell (" << col << "," << row << ") transparent";
  }
}

TEST_F(EntryScreens, HelpScreensAskForAKeyLeftOfTheCursor) {
  // help_screen_key waits with the cursor at column 75 of row 24.
  for (int number = 10; number <= 32; number += 2) {
    Snapshot s = draw(number);
    const std::string prompt = "Press any key to continue";
    size_t at = s.row(24).find(prompt);
    ASSERT_NE(at, std::string::npos) << "screen " << number << ": " << s.row(24);
    EXPECT_LT(int(at + prompt.size()), 75) << "screen " << number;
    EXPECT_EQ(s.ch(75, 24), " ") << "screen " << number;
  }
}
