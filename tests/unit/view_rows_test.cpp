// The rows a terminal one row short of the page shows: the top or the bottom
// row goes, by the rule of view_rows.h.
#include "platform/view_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/pc.h"

namespace {

// The current page and the one before it, identical at first, so that only the text a case puts in
// them can differ.
struct Rows {
  // Two bytes a cell: the character, then its attribute.
  uint8_t now[pc::page_bytes], before[pc::page_bytes];
  Rows() {
    for (int i = 0; i < pc::columns * pc::rows; ++i) {
      now[i * 2] = ' ';
      now[i * 2 + 1] = 0x1E;
    }
    std::memcpy(before, now, sizeof now);
  }
  // Writes characters from column 2 on and leaves the attributes alone: the first one in row 0
  // goes to byte 4. The text must fit in the rest of the row, as nothing here cuts it off.
  static void put(uint8_t *page, int row, const std::string &text) {
    for (size_t c = 0; c < text.size(); ++c) page[(row * pc::columns + static_cast<int>(c) + 2) * 2] = static_cast<uint8_t>(text[c]);
  }
};

// Each value is the index of the first row shown, so it compares directly with the result.
constexpr int T = 0, B = 1;  // the top row shown (the bottom one hidden), or the bottom one

}  // namespace

TEST(ViewRows, TheRuleInItsOrder) {
  // Code page bytes, as the cells hold them, not UTF-8. The frame's bytes and the 0x82 of the last
  // case are all above 0x7F, yet only 0x82 counts as a letter.
  const std::string frame = "\xC9\xCD\xCD\xCD\xBB", words = "Press any key";
  // A shown cursor on an edge row decides first, then a menu touching an edge, then the text of
  // the two rows; a tie goes to the bottom row.
  const struct {
    const char *what;
    std::string top, bottom;  // the two rows' text
    // The same text as in the current page means the row is not new.
    std::string top_before, bottom_before;
    bool cursor_shown;
    int cursor_row;
    // The first and last row of a menu, or -1 for none; 1 to 10 touches neither edge and so
    // decides nothing.
    int kept_top, kept_bottom;
    int first;
  } cases[] = {
      {"the cursor on the bottom row", words, "", words, "", true, 24, -1, -1, B},
      {"the cursor on the top row", "", words, "", words, true, 0, -1, -1, T},
      {"a hidden cursor does not count", "", words, "", words, false, 0, -1, -1, B},
      {"the cursor beats a menu", "", "", "", "", true, 24, 0, 19, B},
      {"a menu from the top row", "", words, "", "", true, 5, 0, 19, T},
      {"a menu down to the bottom row", words, "", "", "", false, 5, 5, 24, B},
      {"a menu in between leaves the choice to the rows", words, "", words, "", false, 5, 1, 10, T},
      {"words beat blanks", words, "", words, "", false, 10, -1, -1, T},
      {"words beat a frame", frame, words, frame, words, false, 10, -1, -1, B},
      {"words just written at the top", words, words, "old", words, false, 10, -1, -1, T},
      {"words just written at the bottom", words, words, words, "old", false, 10, -1, -1, B},
      {"both new: the bottom row", words, words, "", "", false, 10, -1, -1, B},
      {"frames only: the bottom row", frame, frame, "", "", false, 10, -1, -1, B},
      {"nothing at all: the bottom row", "", "", "", "", false, 10, -1, -1, B},
      {"accented letters are words", "\x82t\x82", "", "", "", false, 10, -1, -1, T},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Rows r;
    Rows::put(r.now, 0, c.top);
    Rows::put(r.now, 24, c.bottom);
    Rows::put(r.before, 0, c.top_before);
    Rows::put(r.before, 24, c.bottom_before);
    view_rows::Facts f{r.now, r.before, c.cursor_shown, c.cursor_row, c.kept_top, c.kept_bottom};
    EXPECT_EQ(view_rows::first_shown_row(f), c.first);
  }
}
