#include "output/lender.h"

// Not built yet: returns to the main menu.
void lender_menu() {}
