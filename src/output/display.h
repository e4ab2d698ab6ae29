// The plan display menu and the plan on screen.
#pragma once
#include <cstdint>

void plan_display_menu();
void show_plan();

// The items of the display and lender menus: show, print, return.
extern const char *const OutputMenuItems[4];
extern const int16_t OutputMenuHot[3];
// The choices of those menus, by index.
inline constexpr int output_show = 0, output_print = 1;
