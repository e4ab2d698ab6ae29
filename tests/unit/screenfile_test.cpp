/*
 * Drives the screen-file loader and show_screen against the in-memory text page, using hand-built
 * bytes, files on disk and compiled pictures. Small helpers join runs into records and records
 * into files, so that a test can place an exact fault. A typical test loads a file, fills the page
 * with a known character and attribute, shows a screen and reads cells back; cells that still hold
 * the filling were left alone. The loaded set, the page and program_dir are global state, which
 * the ScreenFileTest fixture resets or restores around each test. The last test reads .BUF files
 * that must have been built beforehand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "screenfile/screen_source.h"
#include "screenfile/screenfile.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A tiny screen-file writer for fixtures: runs, records and files by hand.
Bytes word(unsigned w) { return {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)}; }
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// A repeat run is 3 bytes: a word with the length in its low 14 bits and 4000h for the attribute
// plane, then the byte to repeat. rep(true, 2, 0x4F) gives 02h 40h 4Fh. A length above 3FFFh would
// spill into the flag bits.
Bytes rep(bool attr, unsigned len, uint8_t b) { return cat({word((attr ? 0x4000 : 0) | len), {b}}); }
// The bit 8000h marks a literal, whose bytes follow the word as they are. The view carries its own
// length, so text with zero bytes inside can be passed as a std::string.
Bytes lit(bool attr, std::string_view s) {
  return cat({word(0x8000 | (attr ? 0x4000 : 0) | s.size()), Bytes(s.begin(), s.end())});
}
// Header fields that a test may vary. The defaults describe a full-width picture for mode 3, and a
// mode_select of 0 leaves blinking and border alone.
struct Head {
  uint8_t kind = 1, mode = 3;
  unsigned width = 80;  // cells
  uint8_t mode_select = 0, border = 0;
};
// Lays out the 15-byte header and the runs after it. The width is stored in bytes, two for each
// cell, so 80 becomes 160; the height is 25 whatever the runs cover. The run count and the length
// come from the runs: a single 3-byte run gives a count of 1 and a length of 18. A test that cuts
// the result afterwards leaves those fields as they were.
Bytes record(const std::vector<Bytes> &runs, Head h = {}) {
  Bytes body;
  for (const Bytes &r : runs) body.insert(body.end(), r.begin(), r.end());
  return cat({{h.kind, h.mode}, word(h.width * 2), word(25), {h.mode_select, 0}, word(runs.size()),
              word(15 + body.size()), {h.border, 0, 0}, body});
}
// The index is made of words: the count, an offset for each record, and the size of the data.
// Offsets count from the end of the index. Two records of 18 bytes give 2, 0, 18, 36 and then the
// data, 44 bytes in all.
Bytes file(const std::vector<Bytes> &records) {
  Bytes index = word(records.size()), data;
  for (const Bytes &r : records) {
    // The offset is taken before the record is appended, so it marks where the record starts.
    index = cat({index, word(data.size())});
    data.insert(data.end(), r.begin(), r.end());
  }
  return cat({index, word(data.size()), data});
}
// A screen that writes one character at its first cell.
Bytes one_char(char ch) { return record({rep(false, 1, static_cast<uint8_t>(ch))}); }

int load(const Bytes &b) { return load_screen_file(b.data(), b.size()); }

// Every cell of the page set to ch in attr.
void fill_page(uint8_t ch, uint8_t attr) {
  for (int r = 0; r < pc::rows; ++r)
    for (int c = 0; c < pc::columns; ++c) {
      pc::cell_char(c, r) = ch;
      pc::cell_attr(c, r) = attr;
    }
}
std::string page_text(int col, int row, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(pc::cell_char(col + i, row));
  return s;
}
// Copies characters and attributes together, for the tests that expect no byte of the page to
// change.
Bytes page_copy() { return Bytes(pc::page, pc::page + pc::page_bytes); }

// Runs a test in `dir` with PATH set to `path`, putting both back after.
struct InDir {
  fs::path old_dir;
  std::string old_path;
  // The old directory is taken in the initializer, before the body changes it, and PATH is copied
  // into a string because setenv may invalidate the pointer from getenv. Declare an InDir after
  // the TempDir it points into: it is then destroyed first and has left the directory by the time
  // the TempDir goes.
  InDir(const fs::path &dir, const std::string &path) : old_dir(fs::current_path()) {
    old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    fs::current_path(dir);
    setenv("PATH", path.c_str(), 1);
  }
  ~InDir() {
    fs::current_path(old_dir);
    setenv("PATH", old_path.c_str(), 1);
  }
};

class ScreenFileTest : public ::testing::Test {
 protected:
  // The loaded set outlives a test, so a valid file of no screens is loaded to drop whatever was
  // there. program_dir is only saved, for a test to change and TearDown to put back.
  void SetUp() override {
    pc::reset();
    pc::video_mode = 3;
    load(file({}));
    old_program_dir = program_dir;
  }
  void TearDown() override {
    program_dir = old_program_dir;
    load(file({}));  // no problem of a test's files left to be said in another test
  }
  std::string old_program_dir;
};

}  // namespace

TEST_F(ScreenFileTest, RepeatRunThenLiteralRunFollowTheWidth) {
  fill_page('#', 0x1E);
  // The 80 blanks fill row 0, so HELLO starts at cell 80, the first of row 1, and ends in column
  // 4. Column 5 keeps its '#'.
  ASSERT_EQ(load(file({record({rep(false, 80, ' '), lit(false, "HELLO")})})), sf_ok);
  ASSERT_EQ(show_screen(1, 1, 1), sf_ok);
  EXPECT_EQ(page_text(0, 0, 80), std::string(80, ' '));
  EXPECT_EQ(page_text(0, 1, 6), "HELLO#");
  EXPECT_EQ(pc::cell_attr(3, 1), 0x1E);  // no attribute runs: the colours stay
}

// The attribute runs add up to 2 + 2 + 1996 = 2000 cells, the whole plane, and the characters then
// start from the first cell again. The text is built with its length of 6, because a plain C
// string would end at the first zero.
TEST_F(ScreenFileTest, ZeroBytesAreTransparentInBothPlanes) {
  fill_page('#', 0x1E);
  // attributes: 0 for all but cells 2-3; characters: "ab", two transparent, "cd"
  ASSERT_EQ(load(file({record({rep(true, 2, 0), rep(true, 2, 0x4F), rep(true, 1996, 0),
                               lit(false, std::string("ab\0\0cd", 6))})})),
            sf_ok);
  ASSERT_EQ(show_screen(1, 1, 1), sf_ok);
  EXPECT_EQ(page_text(0, 0, 7), "ab##cd#");
  EXPECT_EQ(pc::cell_attr(0, 0), 0x1E);
  EXPECT_EQ(pc::cell_attr(2, 0), 0x4F);
  EXPECT_EQ(pc::cell_attr(3, 0), 0x4F);
  EXPECT_EQ(pc::cell_attr(4, 0), 0x1E);
}

TEST_F(ScreenFileTest, PictureIsClippedToThePage) {
  fill_page('#', 0x1E);
  ASSERT_EQ(load(file({record({rep(true, 2000, 0x70), rep(false, 2000, 'x')})})), sf_ok);
  ASSERT_EQ(show_screen(20, 61, 1), sf_ok);  // origin row 19, column 60
  for (int r = 0; r < pc::rows; ++r)
    for (int c = 0; c < pc::columns; ++c) {
      bool inside = r >= 19 && c >= 60;
      ASSERT_EQ(pc::cell_char(c, r), inside ? 'x' : '#') << c << "," << r;
      ASSERT_EQ(pc::cell_attr(c, r), inside ? 0x70 : 0x1E) << c << "," << r;
    }
  fill_page('#', 0x1E);
  ASSERT_EQ(show_screen(-3, -10, 1), sf_ok);  // above and left of the page: origin row -4, column -11
  // The picture now covers columns -11 to 68 and rows -4 to 20. Cell 68,20 is therefore its last
  // one, and the next column and the next row keep the filling.
  EXPECT_EQ(pc::cell_char(0, 0), 'x');
  EXPECT_EQ(pc::cell_char(68, 20), 'x');
  EXPECT_EQ(pc::cell_char(69, 20), '#');
  EXPECT_EQ(pc::cell_char(0, 21), '#');
}

// Only number 0 takes a screen away. After two such calls number 2 is out of range, while showing
// A by its number 1 leaves it there for the last call to show and drop.
TEST_F(ScreenFileTest, NumberZeroShowsTheLastAndDropsIt) {
  ASSERT_EQ(load(file({one_char('A'), one_char('B'), one_char('C')})), sf_ok);
  ASSERT_EQ(show_screen(1, 1, 0), sf_ok);
  EXPECT_EQ(pc::cell_char(0, 0), 'C');
  EXPECT_EQ(screen_file.count, 2);
  ASSERT_EQ(show_screen(1, 1, 0), sf_ok);
  EXPECT_EQ(pc::cell_char(0, 0), 'B');
  EXPECT_EQ(show_screen(1, 1, 2), sf_bad_number);
  ASSERT_EQ(show_screen(1, 1, 1), sf_ok);
  EXPECT_EQ(pc::cell_char(0, 0), 'A');
  ASSERT_EQ(show_screen(1, 1, 0), sf_ok);
  EXPECT_EQ(screen_file.count, 0);
  EXPECT_TRUE(screen_file.data.empty());
  // With nothing left to drop, number 0 has a status of its own and not sf_bad_number.
  EXPECT_EQ(show_screen(1, 1, 0), sf_none_loaded);
}

TEST_F(ScreenFileTest, NumberBeyondTheCountChangesNothing) {
  ASSERT_EQ(load(file({one_char('A'), one_char('B')})), sf_ok);
  fill_page('#', 0x1E);
  Bytes before = page_copy();
  // The number must be checked before anything is drawn or dropped, so both the page and the count
  // stay as they were.
  EXPECT_EQ(show_screen(1, 1, 3), sf_bad_number);
  EXPECT_EQ(show_screen(1, 1, -1), sf_bad_number);
  EXPECT_EQ(page_copy(), before);
  EXPECT_EQ(screen_file.count, 2);
}

// Cell 1 tells whether the page was started afresh, since the picture writes cell 0 alone: it is a
// blank in 07h after clearing and the filling otherwise. The header's mode does not replace
// pc::video_mode in any of the cases.
TEST_F(ScreenFileTest, HeaderModeOfAnotherPageSizeStartsAFreshPage) {
  struct Case {
    int video_mode;
    uint8_t header_mode;
    bool cleared;
  } cases[] = {{3, 3, false}, {3, 7, false}, {3, 2, false}, {3, 1, true}, {3, 13, true}, {7, 1, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.video_mode) + " " + std::to_string(c.header_mode));
    pc::video_mode = c.video_mode;
    ASSERT_EQ(load(file({record({rep(false, 1, 'x')}, {1, c.header_mode})})), sf_ok);
    fill_page('#', 0x1E);
    ASSERT_EQ(show_screen(1, 1, 1), sf_ok);
    EXPECT_EQ(pc::cell_char(0, 0), 'x');
    EXPECT_EQ(pc::cell_char(1, 0), c.cleared ? ' ' : '#');
    EXPECT_EQ(pc::cell_attr(1, 0), c.cleared ? 0x07 : 0x1E);
    EXPECT_EQ(pc::video_mode, c.video_mode);
  }
}

// Blinking and border change only for a picture of kind 1 shown at row 1, column 1 with a
// mode_select other than 0. Bit 20h then decides blinking: 29h has it and turns blinking on, 09h
// lacks it and turns it off. Where a change is due, blink_before is the opposite of the expected
// result, so a call that does nothing fails.
TEST_F(ScreenFileTest, FullScreenPictureSetsBlinkAndBorder) {
  struct Case {
    uint8_t kind, mode_select, border;
    int row, col;
    bool blink_before, blink_after;
    uint8_t border_after;
  } cases[] = {
      {1, 0x09, 0, 1, 1, true, false, 0},   // bright backgrounds
      {1, 0x29, 4, 1, 1, false, true, 4},   // blinking, border 4
      {1, 0x00, 0, 1, 1, false, false, 0},  // 0: leave both alone
      {1, 0x09, 4, 2, 1, true, true, 0},    // not at row 1, column 1
      {2, 0x09, 4, 1, 1, true, true, 0},    // a rectangle
  };
  for (const auto &c : cases) {
    pc::blink_enabled = c.blink_before;
    pc::border_color = 0;
    ASSERT_EQ(load(file({record({rep(false, 1, 'x')}, {c.kind, 3, 80, c.mode_select, c.border})})), sf_ok);
    ASSERT_EQ(show_screen(c.row, c.col, 1), sf_ok);
    EXPECT_EQ(pc::blink_enabled, c.blink_after);
    EXPECT_EQ(pc::border_color, c.border_after);
  }
}

// Each step removes the copy that the step before found, so the next place in the order has to
// answer. The letter on the page tells which copy was opened.
TEST_F(ScreenFileTest, OpenLooksInPresentDirThenPathThenBesideTheProgram) {
  TempDir tmp;
  for (const char *d : {"cwd", "p1", "p2", "prog", "empty"}) fs::create_directories(tmp / d);
  // The inner lambda only turns the bytes into the std::string that is written out.
  auto put = [&](const char *dir, char ch) { write_file(tmp / dir / "FIX.BUF", [&] {
    Bytes b = file({one_char(ch)});
    return std::string(b.begin(), b.end());
  }()); };
  put("cwd", 'C');
  put("p1", '1');
  put("p2", '2');
  put("prog", 'P');
  program_dir = (tmp / "prog").string();
  // PATH begins with a directory that lacks the file, followed by an empty entry, and p1 carries a
  // trailing slash. None of these may keep the search from reaching p1 and then p2.
  InDir in(tmp / "cwd", (tmp / "empty").string() + "::" + (tmp / "p1").string() + "/:" + (tmp / "p2").string());
  struct Step {
    const char *remove;  // file taken away before this step
    char shown;
  } steps[] = {{nullptr, 'C'}, {"cwd", '1'}, {"p1", '2'}, {"p2", 'P'}};
  for (const auto &s : steps) {
    if (s.remove) fs::remove(tmp / s.remove / "FIX.BUF");
    ASSERT_EQ(open_screen_file("FIX"), sf_ok);
    ASSERT_EQ(show_screen(1, 1, 1), sf_ok);
    EXPECT_EQ(pc::cell_char(0, 0), s.shown);
  }
  // a name with its own extension opens the same name with ".BUF"
  ASSERT_EQ(open_screen_file("FIX.DAT"), sf_ok);
  // nothing there: 2, and the screens loaded before stay; the next screen
  // drawn says why, once
  fs::remove(tmp / "prog" / "FIX.BUF");
  // The set read from prog is still in memory, so the next call draws its screen and returns
  // sf_ok, with the message laid over it from the same first cell.
  EXPECT_EQ(open_screen_file("FIX"), sf_not_found);
  ASSERT_EQ(show_screen(1, 1, 1), sf_ok);
  EXPECT_EQ(page_text(0, 0, 32), "Screen file FIX.BUF is not found");
  // The picture writes this cell alone. Marking it first proves that the second call draws the P
  // again and not the message.
  pc::cell_char(0, 0) = '#';
  ASSERT_EQ(show_screen(1, 1, 1), sf_ok);
  EXPECT_EQ(pc::cell_char(0, 0), 'P');
  // a directory of that name is not a screen file
  fs::create_directories(tmp / "cwd" / "FIX.BUF");
  EXPECT_EQ(open_screen_file("FIX"), sf_not_found);
  EXPECT_EQ(screen_file.count, 1);
}

// The limit applies to the name with ".BUF" in place of its extension: 75 + 4 = 79 passes, 76 + 4
// = 80 does not. The long extension is replaced and so does not count. Here sf_not_found means
// that the name was accepted and only the file is missing.
TEST_F(ScreenFileTest, NamesAreChecked) {
  TempDir tmp;
  InDir in(tmp.path, "");
  EXPECT_EQ(open_screen_file(""), sf_empty_name);
  EXPECT_EQ(open_screen_file(std::string(75, 'N')), sf_not_found);     // 79 with ".BUF"
  EXPECT_EQ(open_screen_file(std::string(76, 'N')), sf_name_too_long);  // 80
  EXPECT_EQ(open_screen_file(std::string(75, 'N') + ".LONGEXTENSION"), sf_not_found);
}

TEST_F(ScreenFileTest, FileCutShortLeavesNothingLoaded) {
  Bytes good = file({one_char('A'), one_char('B')});
  TempDir tmp;
  InDir in(tmp.path, "");
  // The whole file is 44 bytes, an index of four words and two records of 18. The cuts leave
  // nothing, half of the count, a split first offset, an index short by one byte, and data short
  // by one byte.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{3}, size_t{7}, good.size() - 1}) {
    SCOPED_TRACE(cut);
    // A sound set is loaded first, so a count of 0 proves that the failed open dropped it. A file
    // that is not found would leave it in place.
    ASSERT_EQ(load(file({one_char('A')})), sf_ok);
    write_file(tmp / "CUT.BUF", std::string(good.begin(), good.begin() + static_cast<long>(cut)));
    EXPECT_EQ(open_screen_file("CUT"), sf_short_file);
    EXPECT_EQ(screen_file.count, 0);
    EXPECT_EQ(show_screen(1, 1, 1), sf_bad_number);
    EXPECT_EQ(show_screen(1, 1, 0), sf_none_loaded);
  }
  write_file(tmp / "CUT.BUF", std::string(good.begin(), good.end()) + "trailing bytes are not read");
  EXPECT_EQ(open_screen_file("CUT"), sf_ok);
  EXPECT_EQ(screen_file.count, 2);
}

// A screen file that cannot be used is named on the page by the next screen
// drawn, at its place and in reverse video, as far as the page reaches, and
// only once: the same problem again is not said again, another one is.
TEST_F(ScreenFileTest, AFileThatCannotBeUsedIsNamedOnce) {
  Bytes good = file({one_char('A')});
  // The offsets are 15 and then 0, so the second record would start before the first. The index
  // and the 15 bytes of data it announces are all present, which makes the file damaged and not
  // cut short.
  Bytes damaged = cat({word(2), word(15), word(0), word(15), record({rep(false, 1, 'x')})});
  TempDir tmp;
  InDir in(tmp.path, "");
  // The search ends beside the program, so pointing that at the test's own directory keeps a
  // BAD.BUF from elsewhere out of the result.
  program_dir = tmp.path.string();
  // The missing file has to stay first in the list. It keeps the loaded set, and each case ends
  // with the good file loaded, so further down the repeated call would draw that file's A and the
  // page comparison would fail.
  struct Case {
    const char *what;
    std::optional<Bytes> bytes;  // none: no such file
    int status;
    std::string said;
  } cases[] = {
      {"missing", std::nullopt, sf_not_found, "Screen file BAD.BUF is not found: its screens cannot be shown"},
      {"empty", Bytes{}, sf_short_file, "Screen file BAD.BUF is empty: its screens cannot be shown"},
      {"cut short", Bytes(good.begin(), good.end() - 1), sf_short_file,
       "Screen file BAD.BUF is cut short: its screens cannot be shown"},
      {"damaged", damaged, sf_bad_file, "Screen file BAD.BUF is damaged: its screens cannot be shown"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(tmp / "BAD.BUF");
    if (c.bytes) write_file(tmp / "BAD.BUF", std::string(c.bytes->begin(), c.bytes->end()));
    EXPECT_EQ(open_screen_file("BAD"), c.status);
    fill_page('#', 0x1E);
    // The status is not checked here: no screen is loaded, and the message has to appear all the
    // same. Row 3 is page row 2.
    show_screen(3, 1, 1);
    EXPECT_EQ(page_text(0, 2, static_cast<int>(c.said.size())), c.said);
    EXPECT_EQ(pc::cell_attr(0, 2), 0x70);
    EXPECT_EQ(page_text(0, 1, 3), "###");
    // Said once, even when the file is opened again with the same fault.
    EXPECT_EQ(open_screen_file("BAD"), c.status);
    fill_page('#', 0x1E);
    Bytes before = page_copy();
    show_screen(3, 1, 1);
    EXPECT_EQ(page_copy(), before);
    // A sound file clears it.
    write_file(tmp / "BAD.BUF", std::string(good.begin(), good.end()));
    ASSERT_EQ(open_screen_file("BAD"), sf_ok);
    fill_page('#', 0x1E);
    show_screen(3, 1, 1);
    // The picture writes one character, so the '#' after the A shows that no message was drawn.
    EXPECT_EQ(page_text(0, 2, 2), "A#");
  }
  // Past the page's right edge the text is cut; below its last row it is not written.
  write_file(tmp / "BAD.BUF", "");
  EXPECT_EQ(open_screen_file("BAD"), sf_short_file);
  fill_page('#', 0x1E);
  show_screen(1, 61, 1);
  // The origin is page column 60, which leaves 20 cells: 12 for "Screen file ", 7 for the name and
  // one blank.
  EXPECT_EQ(page_text(60, 0, 20), "Screen file BAD.BUF ");
  // Another file name makes another problem, which is due to be said. Row 26 lies below the 25
  // rows of the page, though, so nothing may be written.
  EXPECT_EQ(open_screen_file("GOOD"), sf_not_found);
  fill_page('#', 0x1E);
  Bytes before = page_copy();
  show_screen(26, 1, 1);
  EXPECT_EQ(page_copy(), before);
}

TEST_F(ScreenFileTest, MalformedFilesAreRefused) {
  Bytes ok = record({rep(false, 1, 'x')});
  // 512 offsets and the data size make 513 words, so the index is complete for the count it gives.
  Bytes too_many = cat({word(512), Bytes(513 * 2, 0)});
  Bytes out_of_order = cat({word(2), word(15), word(0), word(15), ok});
  Bytes zero_run = record({rep(false, 0, 'x')});
  Bytes no_runs = record({});
  Bytes past_record = record({lit(false, "abc")});
  // The run word still promises 3 bytes and only 2 are left. With another record behind it, the
  // third byte would come from that record's header, so runs have to be checked against their own
  // record and not against the whole data.
  past_record.resize(past_record.size() - 1);
  Bytes mode_16 = record({rep(false, 1, 'x')}, {1, 16});
  Bytes no_width = record({rep(false, 1, 'x')}, {1, 3, 0});
  Bytes header_only = Bytes(ok.begin(), ok.begin() + 10);
  struct Case {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"512 screens", too_many},
      {"offsets out of order", out_of_order},
      {"run length 0", file({zero_run})},
      {"record count 0", file({no_runs})},
      {"literal run past its record", file({past_record})},
      {"run past the record into the next", file({past_record, ok})},
      {"mode above 15", file({mode_16})},
      {"width 0", file({no_width})},
      {"record shorter than its header", file({header_only})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(load(file({ok})), sf_ok);
    EXPECT_EQ(load(c.bytes), sf_bad_file);
    EXPECT_EQ(screen_file.count, 0);
  }
  std::vector<Bytes> most(max_screens, one_char('x'));
  EXPECT_EQ(load(file(most)), sf_ok);
  EXPECT_EQ(screen_file.count, max_screens);
  EXPECT_EQ(load(file({})), sf_ok);  // an empty set is a set
}

TEST_F(ScreenFileTest, AnyBytesLoadAndShowSafely) {
  // Mutations of a sound file: whatever loads must show without harm.
  Bytes base = file({record({rep(true, 300, 0x1E), lit(true, "ABCDEFG"), rep(false, 2000, 'x'), lit(false, "hello")}),
                     one_char('B')});
  // The fixed seed gives the same mutations in every run, so a failure can be repeated.
  std::mt19937 rng(1);
  int shown = 0;
  for (int i = 0; i < 3000; ++i) {
    Bytes b = base;
    // Overwrites one to four bytes. About one file in eight is then cut as well, possibly down to
    // nothing.
    for (int m = 0, n = 1 + static_cast<int>(rng() % 4); m < n; ++m) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    if (rng() % 8 == 0) b.resize(rng() % b.size());
    if (load(b) != sf_ok) continue;
    // Counts down to 0, so each loaded screen is shown by its number and the last one once more by
    // number 0, which drops it. Rows run from -4 to 25, so some pictures start above the page.
    for (int s = screen_file.count; s >= 0; --s) shown += show_screen(1 + static_cast<int>(rng() % 30) - 5, 1, s) == sf_ok;
  }
  // Guards against a test that proves nothing because every mutated file was refused.
  EXPECT_GT(shown, 0);
}

// Follows one picture through encoder, loader and show_screen. A 0 lets the filling through in its
// own plane only: the third cell has the character a and the attribute 0, so it shows an a in 17h.
TEST_F(ScreenFileTest, CompiledPictureShowsAsItsSource) {
  ScreenPicture pic;
  pic.width = 7;
  pic.height = 3;
  pic.kind = 2;
  pic.chars = {'a', 'a', 'a', 'a', 0, 'b', 'c', 'd', 'd', 'd', 'd', 'd', 'd', 'd', 0, 0, 0, 'e', 'f', 'g', 'h'};
  pic.attrs = {0x1E, 0x1E, 0, 0, 0, 0x70, 0x70, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0, 0, 0, 0, 0, 0, 0x0F};
  ASSERT_EQ(load(encode_screen_file({pic})), sf_ok);
  fill_page('#', 0x17);
  ASSERT_EQ(show_screen(5, 11, 1), sf_ok);
  for (int r = 0; r < pic.height; ++r)
    for (int c = 0; c < pic.width; ++c) {
      // Cells are stored row by row, so row 1, column 2 is index 1 * 7 + 2 = 9.
      size_t i = static_cast<size_t>(r) * pic.width + c;
      EXPECT_EQ(pc::cell_char(10 + c, 4 + r), pic.chars[i] ? pic.chars[i] : '#');
      EXPECT_EQ(pc::cell_attr(10 + c, 4 + r), pic.attrs[i] ? pic.attrs[i] : 0x17);
    }
  // The picture covers columns 10 to 16 and rows 4 to 6. These two cells are the first to its
  // right and the first below it.
  EXPECT_EQ(pc::cell_char(17, 4), '#');
  EXPECT_EQ(pc::cell_char(10, 7), '#');
}

// The screen numbers the program shows exist in the built files as
// full-screen pictures made in mode 3.
TEST(BuiltScreenFiles, HoldEveryScreenTheProgramShows) {
  // Only the first least screens have their kind and mode checked. Further ones are allowed up to
  // most and need only decode.
  struct Case {
    const char *file;
    int least, most;
  } cases[] = {{"TABLES.BUF", 3, 3}, {"REZIVIV.BUF", 42, max_screens}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    std::string raw = read_file(fs::path(PLANWORK_BUILD_DIR) / c.file);
    std::vector<ScreenPicture> pics;
    // A decoding failure ends the test here, as the checks below would otherwise run on an empty
    // list.
    ASSERT_NO_THROW(pics = decode_screen_file(Bytes(raw.begin(), raw.end())));
    EXPECT_GE(static_cast<int>(pics.size()), c.least);
    EXPECT_LE(static_cast<int>(pics.size()), c.most);
    // The size is tested too, because the EXPECT above does not stop the test when there are too
    // few screens.
    for (size_t i = 0; i < pics.size() && static_cast<int>(i) < c.least; ++i) {
      EXPECT_EQ(pics[i].kind, 1) << "screen " << i + 1;
      EXPECT_EQ(pics[i].mode, 3) << "screen " << i + 1;
    }
  }
}
