// The text screen: colours, cursor, direct cell writes, boxes and frames.
#include "screen/video.h"

#include <string>

#include "platform/pc.h"
#include "platform/platform.h"
#include "screen/colours.h"

// Keeps the state of the text screen and draws straight into the page, where a cell is a character
// byte followed by its attribute. video_init must run before the drawing calls, since it sets the
// rows and columns they clip against and fills the colour slots. Text, fills and frames all go
// through put_cell and leave the cursor alone; the cursor calls change the shared position and
// shape in pc.
VideoState video = [] {
  VideoState v;
  v.output_base = pc::page;  // the page is there before the probe runs
  return v;
}();

// Filled by video_init from kColourTable; zero until then.
uint8_t color_black, color_blue, color_green, color_cyan, color_red, color_magenta, color_brown,
    color_lightgray, color_darkgray, color_lightblue, color_lightgreen, color_lightcyan,
    color_lightred, color_lightmagenta, color_yellow, color_white, color_bright, color_blink;

namespace {

struct ColourRow {
  uint8_t *slot;
  uint8_t colour, mono;
};

// On a monochrome display colours 0 to 6 become 0 and 7 to 14 become 7, while white, bright and
// blink keep their values.
const ColourRow kColourTable[] = {
    {&color_black, 0, 0},        {&color_blue, 1, 0},          {&color_green, 2, 0},
    {&color_cyan, 3, 0},         {&color_red, 4, 0},           {&color_magenta, 5, 0},
    {&color_brown, 6, 0},        {&color_lightgray, 7, 7},     {&color_darkgray, 8, 7},
    {&color_lightblue, 9, 7},    {&color_lightgreen, 10, 7},   {&color_lightcyan, 11, 7},
    {&color_lightred, 12, 7},    {&color_lightmagenta, 13, 7}, {&color_yellow, 14, 7},
    {&color_white, 15, 15},      {&color_bright, 8, 8},        {&color_blink, 128, 128},
};

void put_cell(int index, uint8_t ch, uint8_t attr) {
  video.output_base[index * 2] = ch;
  video.output_base[index * 2 + 1] = attr;
}

int cells() { return video.rows * video.columns; }

}  // namespace

int video_init() {
  // With no platform set, the display counts as a colour one.
  bool mono = platform && platform->monochrome();
  pc::video_mode = mono ? 7 : 3;
  video.columns = pc::columns;
  video.page_bytes = pc::page_bytes;
  // A cell takes two bytes, so a page of 4000 bytes with 80 columns gives 25 rows.
  video.rows = static_cast<int16_t>(video.page_bytes / (2 * video.columns));
  video.output_base = pc::page;
  video.monochrome = mono;
  video.vga_active = true;
  video.ega_active = false;
  video.cursor_shape = static_cast<uint16_t>(pc::cursor_start << 8 | pc::cursor_end);
  video.initial_cursor_start = pc::cursor_start;
  video.initial_cursor_end = pc::cursor_end;
  for (const auto &row : kColourTable) *row.slot = mono ? row.mono : row.colour;
  return pc::video_mode;
}

void clear_screen(int fg, int bg) {
  uint8_t attr = attr_of(fg, bg);
  for (int i = 0; i < cells(); ++i) put_cell(i, ' ', attr);
}

// A position off the page is pulled to the nearest edge, so the console output that follows starts
// inside it.
void move_cursor(int col, int row) {
  pc::cursor_col = col < 0 ? 0 : col >= pc::columns ? pc::columns - 1 : col;
  pc::cursor_row = row < 0 ? 0 : row >= pc::rows ? pc::rows - 1 : row;
}

void read_cursor(int16_t *col, int16_t *row) {
  *col = static_cast<int16_t>(pc::cursor_col);
  *row = static_cast<int16_t>(pc::cursor_row);
}

void set_cursor_shape(int start, int end) {
  if (start == 0 && end == 0) {
    pc::cursor_start = 0x21;  // bit 5 of the start line hides the cursor
    pc::cursor_end = 0x00;
  } else {
    pc::cursor_start = static_cast<uint8_t>(start);
    pc::cursor_end = static_cast<uint8_t>(end);
  }
  // Keeps the shape as asked for, so a hidden cursor reads 0 here and not 0x2100; show_cursor
  // relies on that to tell it is hidden.
  video.cursor_shape = static_cast<uint16_t>(((start & 0xFF) << 8) | (end & 0xFF));
}

int show_cursor(int on) {
  if (on == 0) {
    // A second hide stops here, so it cannot overwrite the saved shape with the hidden one.
    if (video.cursor_shape == 0) return -1;
    video.saved_shape = static_cast<uint16_t>(pc::cursor_start << 8 | pc::cursor_end);
    set_cursor_shape(0, 0);
  } else if (video.saved_shape == 0) {
    // Nothing has been saved yet, so the shape found by video_init is used.
    set_cursor_shape(video.initial_cursor_start, video.initial_cursor_end);
  } else {
    set_cursor_shape(video.saved_shape >> 8, video.saved_shape & 0xFF);
  }
  return 0;
}

void put_text(int col, int row, int fg, int bg, std::string_view text) {
  // Centring 20 characters on 80 columns starts at column 30.
  if (col == -1) col = (video.columns - static_cast<int>(text.size())) / 2;
  int index = row * video.columns + col;
  uint8_t attr = attr_of(fg, bg);
  for (char ch : text) {
    // A text too long for its row runs on into the next one and is cut at the end of the page.
    if (index >= cells()) break;
    if (index >= 0) put_cell(index, static_cast<uint8_t>(ch), attr);
    ++index;
  }
}

// All four edges are included, and cells off the page are skipped. A right below left or a bottom
// above top draws nothing.
void fill_area(int left, int top, int right, int bottom, int fg, int bg, int ch) {
  uint8_t attr = attr_of(fg, bg);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (c >= 0 && c < video.columns && r >= 0 && r < video.rows)
        put_cell(r * video.columns + c, static_cast<uint8_t>(ch), attr);
}

// The order is top left, horizontal, top right, vertical, bottom right, bottom left. Styles other
// than the S and D pairs are used as characters themselves: '*' and '|' give stars along the top,
// bottom and corners, and bars at the sides.
FrameChars frame_chars(int hstyle, int vstyle) {
  auto up = [](int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
  int h = up(hstyle & 0xFF), v = up(vstyle & 0xFF);
  if (h == 'D' && v == 'D') return {{0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xC8}};
  if (h == 'D' && v == 'S') return {{0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xD4}};
  if (h == 'S' && v == 'D') return {{0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xD3}};
  if (h == 'S' && v == 'S') return {{0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC0}};
  auto hc = static_cast<uint8_t>(hstyle), vc = static_cast<uint8_t>(vstyle);
  return {{hc, hc, hc, vc, hc, hc}};
}

// Clips cell by cell, so a frame partly off the page still shows the rest. The inside is left as
// it was.
int draw_frame(int left, int top, int right, int bottom, int hstyle, int vstyle, int fg, int bg) {
  FrameChars f = frame_chars(hstyle, vstyle);
  uint8_t attr = attr_of(fg, bg);
  auto set = [&](int c, int r, uint8_t ch) {
    if (c >= 0 && c < video.columns && r >= 0 && r < video.rows) put_cell(r * video.columns + c, ch, attr);
  };
  set(left, top, f.c[0]);
  for (int c = left + 1; c < right; ++c) set(c, top, f.c[1]);
  set(right, top, f.c[2]);
  for (int c = left + 1; c < right; ++c) set(c, bottom, f.c[1]);
  set(left, bottom, f.c[5]);
  set(right, bottom, f.c[4]);
  for (int r = top + 1; r < bottom; ++r) {
    set(left, r, f.c[3]);
    set(right, r, f.c[3]);
  }
  return 0;
}
