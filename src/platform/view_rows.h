// Which rows of the page a terminal one row shorter than the page shows.
// One of the 25 rows must go, the top one or the bottom one; the rule keeps
// in view what the user must read or answer at that moment.
#pragma once
#include <cstdint>

namespace view_rows {

// The rows of the pop-up window now shown (both included); -1 while none is.
// The screen layer sets them as menus open and close.
extern int kept_top, kept_bottom;
void keep(int top, int bottom);
void release();

// What the choice looks at.
struct Facts {
  const uint8_t *page;         // the page now (pc.h layout)
  const uint8_t *at_last_key;  // the page as it was when the last key was read
  bool cursor_shown;
  int cursor_row;
  int kept_top, kept_bottom;  // as above
};

// The first page row shown on a terminal of pc::rows - 1 rows: 0 (the
// bottom row is hidden) or 1 (the top row is hidden). In this order:
//   1. the row of the cursor, when it is shown;
//   2. the whole of a pop-up window that is shown;
//   3. a row with words (letters or digits) before one with only blanks,
//      lines and frames;
//   4. of two rows with words, the one written since the last key;
//   5. otherwise the bottom row, where prompts and hints go.
int first_shown_row(const Facts &f);

}  // namespace view_rows
