#include "rewrite/rewrite.h"

// Not built yet: returns to the main menu.
void rewrite_plan() {}
int16_t skip_save_prompt = 0;
