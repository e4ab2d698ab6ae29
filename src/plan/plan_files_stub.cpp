#include "plan/plan_files.h"

// Not built yet: returns to the main menu.
void erase_plan() {}
char plan_name[80];
char plan_path[80];
void save_plan() {}
void open_plan() {}
