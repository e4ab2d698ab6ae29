// "Write A New Business Plan": the sixteen-step interview.
#pragma once
#include <cstdint>

extern int16_t interview_step;
void new_plan_interview();

// The steps of the interview, in the order it runs them. Each takes its
// fields into the plan and returns early, with abort_requested set, on ESC.
void company_step();     // step 1: name, structure, state, managing partner
void narrative_step();   // steps 2-8, 10 and 13: the narrative of interview_step
void team_step();        // step 9
void profit_step();      // step 11
void funds_step();       // step 12: up to four sources and the typed total
void equipment_step();   // step 14
void jobs_step();        // step 15
void advisors_step();    // step 16
// "Do You Wish To Save This Data ? (Y/N) ": save_plan on Y. True when the
// answer was Y (the save may still have failed: abort_requested).
bool save_question();
