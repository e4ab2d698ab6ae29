// Pop-up windows and menus with a highlight bar. Every menu is used in five
// steps: window_create, window_open, menu_choose, window_close, window_destroy.
#pragma once
#include <cstdint>

#include "screen/colours.h"
#include <vector>

struct MenuColors {
  int16_t item_fg, item_bg, hot_fg, bar_fg, bar_bg;  // hot_fg -1: no hot letters drawn
};
struct FrameStyle {
  int16_t fg, bg, hstyle, vstyle;
};
struct ShadowStyle {
  int16_t side;  // 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
  int16_t attribute;
  int16_t ch;  // -1 = space
};
struct MenuKeys {
  uint16_t home, end, up, down, enter, pgup, pgdn, hook1, hook2;
  const uint16_t *exit_keys;  // zero-ended, or none
};

struct MenuDefinition {
  const MenuColors *colors;
  const FrameStyle *frame;
  const ShadowStyle *shadow;
  const MenuKeys *keys;
  int16_t title_fg, title_bg;
  int16_t title_col;  // -1 centres
  const char *title;
  int16_t fill;
  const char *const *items;  // ended by an empty text
  int16_t last_item;         // written by window_create
  int16_t visible_rows;      // written by window_create
  const int16_t *hot_positions;
};

struct Window {
  std::vector<uint8_t> cells;  // width * height (character, attribute) pairs
  int16_t width = 0, height = 0;
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t screen_offset = 0;
  int16_t level = 0;
  int16_t number = 0;
  int16_t client_col = 0, client_row = 0;  // client origin inside the window
  int16_t client_width = 0, client_height = 0;
  int16_t border_layers = 0;
  int16_t cursor_col = 0, cursor_row = 0;
  int16_t item_col = 0, item_row = 0;  // where item 0 is written
  const MenuColors *colors = nullptr;
  const FrameStyle *frame = nullptr;
  const ShadowStyle *shadow = nullptr;
  MenuDefinition *definition = nullptr;
  uint8_t page_levels[8] = {};
};

inline constexpr int owner_rows = 50;
inline constexpr int owner_cols = 132;
extern Window *window_table[255];
extern Window *window_stack[256];
extern int window_stack_depth;
extern uint8_t owner_map[owner_rows][owner_cols];

// The records every menu of the program shares.
extern const MenuColors menu_colors;
extern const FrameStyle menu_frame;
extern const MenuKeys menu_keys;

int window_create(Window **handle, MenuDefinition *def, const void *list, int width, int height);
int window_open(Window *w, int col, int row, int level);
int menu_choose(Window *w);
// The exit key that ended the last menu_choose with -1.
extern uint16_t menu_exit_key;
int window_close(Window *w);
void window_destroy(Window **handle);

// The whole five-step use of a menu: returns the chosen index.
int run_menu(MenuDefinition *def, int height, int col, int row);
