#include "contents/contents.h"

// Not built yet: returns to the main menu.
void contents_menu() {}
int16_t ask_all_subjects = 0;
int16_t wait_after_list = 0;
