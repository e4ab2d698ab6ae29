// The text screen: display facts, colours, cursor, direct cell writes, boxes
// and frames (the keyboard reads are in keyboard.h, the console text output
// at the cursor in console.h).
#pragma once
#include <cstdint>
#include <string_view>

struct VideoState {
  int16_t columns = 80;
  int16_t page_bytes = 4000;
  int16_t rows = 25;
  uint8_t *output_base = nullptr;  // first cell of display page 0
  bool monochrome = false;
  bool ega_active = false;
  bool vga_active = false;
  uint16_t cursor_shape = 0;       // start line * 256 + end line; 0 = hidden
  uint16_t saved_shape = 0;        // shape saved by the last hide
  uint8_t initial_cursor_start = 6;
  uint8_t initial_cursor_end = 7;
};
extern VideoState video;

// The colour table, filled by video_init for a colour or a monochrome display.
extern uint8_t color_black, color_blue, color_green, color_cyan, color_red, color_magenta,
    color_brown, color_lightgray, color_darkgray, color_lightblue, color_lightgreen,
    color_lightcyan, color_lightred, color_lightmagenta, color_yellow, color_white,
    color_bright, color_blink;

// Probes the display (the platform tells colour or monochrome); returns the mode.
int video_init();
void clear_screen(int fg, int bg);
void move_cursor(int col, int row);
void read_cursor(int16_t *col, int16_t *row);
int show_cursor(int on);
void set_cursor_shape(int start, int end);
// Writes text straight into the cells in fg on bg; column -1 centres it.
// Runs on into the next row past column 79 and stops at the end of the page.
void put_text(int col, int row, int fg, int bg, std::string_view text);
void fill_area(int left, int top, int right, int bottom, int fg, int bg, int ch);
int draw_frame(int left, int top, int right, int bottom, int hstyle, int vstyle, int fg, int bg);
// The six frame characters for two style letters: top-left, horizontal,
// top-right, vertical, bottom-right, bottom-left.
struct FrameChars {
  uint8_t c[6];
};
FrameChars frame_chars(int hstyle, int vstyle);
