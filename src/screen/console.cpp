// Console text output at the cursor: the teletype's line end, backspace, wrap and scroll.
#include "screen/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/pc.h"
#include "screen/video.h"

namespace {

// Prints text on the page as a teletype would: con_putc acts on one character, and the other calls
// feed it their text one character at a time. The position is the shared pc::cursor_col and
// pc::cursor_row, so a write starts where the last one or move_cursor left it. Running past the
// bottom row goes through line_feed, which scrolls the page up one row.
void put_cell(int index, uint8_t ch, uint8_t attr) {
  video.output_base[index * 2] = ch;
  video.output_base[index * 2 + 1] = attr;
}

void scroll_up() {
  // Both paths to here have already set the column to 0, so the new row takes the colour of the
  // bottom row's first cell.
  uint8_t attr = video.output_base[((video.rows - 1) * video.columns + pc::cursor_col) * 2 + 1];
  for (int i = 0; i < (video.rows - 1) * video.columns; ++i) {
    video.output_base[i * 2] = video.output_base[(i + video.columns) * 2];
    video.output_base[i * 2 + 1] = video.output_base[(i + video.columns) * 2 + 1];
  }
  for (int c = 0; c < video.columns; ++c) put_cell((video.rows - 1) * video.columns + c, ' ', attr);
}

void line_feed() {
  if (pc::cursor_row + 1 >= video.rows) {
    scroll_up();
    pc::cursor_row = video.rows - 1;
  } else {
    ++pc::cursor_row;
  }
}

}  // namespace

void con_putc(char ch) {
  switch (ch) {
    case '\n':  // the console turns a line end into carriage return and line feed
      pc::cursor_col = 0;
      line_feed();
      return;
    case '\r':
      pc::cursor_col = 0;
      return;
    case '\b':
      if (pc::cursor_col > 0) --pc::cursor_col;
      return;
    case '\a':
      return;
    default:
      break;
  }
  video.output_base[(pc::cursor_row * video.columns + pc::cursor_col) * 2] = static_cast<uint8_t>(ch);
  // A character put in the bottom right cell scrolls the page at once, before another one comes.
  if (++pc::cursor_col >= video.columns) {
    pc::cursor_col = 0;
    line_feed();
  }
}

void con_write(std::string_view text) {
  for (char ch : text) con_putc(ch);
}

void con_printf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char small[512];
  va_list ap2;
  // The first vsnprintf uses up ap, so a text of 512 characters or more needs this copy for its
  // second pass.
  va_copy(ap2, ap);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(ap2);
    return;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    con_write(std::string_view(small, n));
  } else {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), fmt, ap2);
    big.resize(n);
    con_write(big);
  }
  va_end(ap2);
}

void con_at(int col, int row, std::string_view text) {
  move_cursor(col, row);
  con_write(text);
}

void con_blank(int col, int row, int n) {
  move_cursor(col, row);
  for (int i = 0; i < n; ++i) con_putc(' ');
}
