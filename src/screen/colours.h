// The display's colour numbers and the roles they play on the page: the
// screen colour pair, the menus, frames and titles.
#pragma once
#include <cstdint>

// The colour numbers of a text attribute: foreground 0-15 (blink added for
// a blinking one), background 0-7.
namespace colour {
inline constexpr int16_t black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6,
                         light_gray = 7, dark_gray = 8, light_blue = 9, light_green = 10, light_cyan = 11,
                         light_red = 12, light_magenta = 13, yellow = 14, white = 15, blink = 128;
}  // namespace colour

// The screen colour pair of every full-page clear, on a colour display and
// on a monochrome one.
inline constexpr int16_t page_fg = colour::yellow, page_bg = colour::blue;
inline constexpr int16_t mono_page_fg = colour::white, mono_page_bg = colour::black;

// The pop-up menus: items, their hot letters, the bar on the chosen item.
inline constexpr int16_t menu_item_fg = colour::light_cyan, menu_item_bg = colour::blue,
                         menu_hot_fg = colour::white, menu_bar_fg = colour::blue, menu_bar_bg = colour::light_gray;
// The frame of the menus and of the boxes that ask a count.
inline constexpr int16_t frame_fg = colour::yellow, frame_bg = colour::blue;
// A menu's title: blinking yellow on light gray.
inline constexpr int16_t menu_title_fg = colour::yellow + colour::blink, menu_title_bg = colour::light_gray;

// The attribute byte of a foreground and background.
inline constexpr uint8_t attr_of(int fg, int bg) { return static_cast<uint8_t>(((bg & 0xFF) << 4) + (fg & 0xFF)); }

// The roles of the financial workbook's screens, each a colour of the colour
// table (video_init fills it for a colour or a monochrome display, so a
// monochrome display reads them too).
struct WorkbookColours {
  int frame_fg, frame_bg;      // the double frame, as the help screens draw it, and the page behind the text
  int title_fg, title_bg;      // the title in the frame, the headings, and sentences
  int bar_fg, bar_bg;          // row 0: the program's name and the plan
  int label_fg;                // line labels, and lines that stand out
  int entry_fg;                // figures the user types
  int figure_fg;               // figures the forecast computes
  int negative_fg;             // a computed figure below zero; the chart's costs
  int revenue_fg;              // the chart's revenue
  int cursor_fg, cursor_bg;    // the cell under the cursor: the menus' bar
  int warning_fg, warning_bg;  // a refused entry
};
WorkbookColours workbook_colours();

