// Console text output at the cursor, keeping the colours of the cells it
// writes, with the teletype's line end, backspace, wrap at column 80 and
// scroll at the bottom row.
#pragma once
#include <string_view>

void con_putc(char ch);
void con_write(std::string_view text);
void con_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Write text at (col, row): move_cursor then con_write.
void con_at(int col, int row, std::string_view text);
// Write n blanks at (col, row) with the console output.
void con_blank(int col, int row, int n);
