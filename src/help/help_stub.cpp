#include "help/help.h"

// Not built yet: returns to the main menu.
void help_menu() {}
