// The workbook's main screen: its menu in two columns of a framed box under
// the title bar, and the figures a lender looks at first in a box below it;
// everything on rows 0-23.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "finance/finance.h"
#include "finance/forecast.h"

// The menu's items (each with its letter at position 2) in two columns,
// the first holding the first half (rounded up). Runs the bar from `bar`
// until an item is chosen (Enter, or its letter): returns it, and `bar`
// stays on it. Esc or F1 give -1 with `exit_key` set to the key.
int choose_from_workbook_menu(const std::vector<std::string> &items, int &bar, uint16_t &exit_key);

// What the box of figures shows.
struct AtAGlance {
  const Assumptions *assumptions;
  const Forecast *forecast;
  std::string companion_name;  // the companion file's name, without its folder
  bool unsaved;
  bool on_disk;  // the companion file is there (it has been saved once)
};
// Draws the box of figures under the menu.
void draw_at_a_glance(const AtAGlance &glance);

// The rows the menu's box takes: the title bar's row below it to the row
// where the box of figures begins.
inline constexpr int wb_menu_top = 1;
inline constexpr int wb_glance_top = 15;
