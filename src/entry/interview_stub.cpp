#include "entry/interview.h"

// Not built yet: returns to the main menu.
void new_plan_interview() {}
int16_t interview_step = 0;
