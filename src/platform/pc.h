// The PC hardware the program was written for, as plain state: the text-mode
// video memory, the cursor registers and the display's mode-select bits. The
// screen layer writes here; the platform backend shows it.
#pragma once
#include <cstdint>

namespace pc {

inline constexpr int columns = 80;
inline constexpr int rows = 25;
inline constexpr int page_bytes = columns * rows * 2;

// Video memory of display page 0: (character, attribute) per cell, reading order.
extern uint8_t page[page_bytes];

// Hardware cursor: position and scan lines. Bit 5 of the start line hides it.
extern int cursor_col;
extern int cursor_row;
extern uint8_t cursor_start;
extern uint8_t cursor_end;
inline bool cursor_hidden() { return (cursor_start & 0x20) != 0 || (cursor_start == 0 && cursor_end == 0); }

// Mode-select register bit 5: true = attribute bit 7 blinks, false = bright backgrounds.
extern bool blink_enabled;
// Border (overscan) colour; terminals have none, so it is only remembered.
extern uint8_t border_color;
// Current video mode: 3 (colour text) or 7 (monochrome text).
extern int video_mode;

inline uint8_t &cell_char(int col, int row) { return page[(row * columns + col) * 2]; }
inline uint8_t &cell_attr(int col, int row) { return page[(row * columns + col) * 2 + 1]; }
inline bool on_page(int col, int row) { return col >= 0 && col < columns && row >= 0 && row < rows; }

// Back to power-on state: blank page in 07h, cursor at the top left, lines 6-7.
void reset();

}  // namespace pc
