// The rule choosing the rows a terminal one row short of the page shows.
#include "platform/view_rows.h"

#include <cstring>

#include "platform/pc.h"

namespace view_rows {

int kept_top = -1, kept_bottom = -1;

// Until release puts both back to -1, these bounds stand for the window shown; both rows are
// included.
void keep(int top, int bottom) {
  kept_top = top;
  kept_bottom = bottom;
}

void release() { kept_top = kept_bottom = -1; }

namespace {

constexpr int kTop = 0, kBottom = pc::rows - 1;
constexpr int kRowBytes = pc::columns * 2;
constexpr int kShowTop = 0, kShowBottom = 1;  // the first row shown

// Letters and digits, the PC's accented letters among them.
bool is_word_char(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0xA5);
}

bool has_words(const uint8_t *page, int row) {
  // Each cell takes two bytes, and only the first, the character, is tested.
  for (int col = 0; col < pc::columns; ++col)
    if (is_word_char(page[row * kRowBytes + col * 2])) return true;
  return false;
}

bool changed(const Facts &f, int row) {
  // Both bytes of each cell are compared, so a row whose text stayed the same can still count as
  // changed.
  return std::memcmp(f.page + row * kRowBytes, f.at_last_key + row * kRowBytes, kRowBytes) != 0;
}

int showing(int row) { return row == kTop ? kShowTop : kShowBottom; }

}  // namespace

int first_shown_row(const Facts &f) {
  // A cursor on a row between is in view either way, so the later rules decide.
  if (f.cursor_shown && (f.cursor_row == kTop || f.cursor_row == kBottom)) return showing(f.cursor_row);
  if (f.kept_top == kTop) return kShowTop;
  // A window from row 3 to row 24 gives 1; with none, kept_top is -1 and the test fails.
  if (f.kept_top >= 0 && f.kept_bottom >= kBottom) return kShowBottom;
  bool words_top = has_words(f.page, kTop), words_bottom = has_words(f.page, kBottom);
  if (words_top != words_bottom) return showing(words_top ? kTop : kBottom);
  // Here both rows have words or neither has.
  if (words_top) {
    bool new_top = changed(f, kTop), new_bottom = changed(f, kBottom);
    if (new_top != new_bottom) return showing(new_top ? kTop : kBottom);
  }
  return kShowBottom;
}

}  // namespace view_rows
