#include "output/display.h"

// Not built yet: returns to the main menu.
void plan_display_menu() {}
