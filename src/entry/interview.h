// "Write A New Business Plan": the sixteen-step interview.
#pragma once
#include <cstdint>

extern int16_t interview_step;
void new_plan_interview();
