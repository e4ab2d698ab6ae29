// The page: the screen colour pair, the full-page clear and the menu backdrop.
#pragma once
#include <cstdint>

// The screen colour pair of every full-screen clear.
extern int16_t screen_fg, screen_bg;

// Probes the display and chooses the screen colour pair for it.
void choose_colours();
// Clears the page in the screen colour pair.
void clear_page();
// The backdrop drawn behind the pop-up menus.
void menu_backdrop();
