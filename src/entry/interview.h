// "Write A New Business Plan": the sixteen-step interview.
#pragma once
#include <cstdint>

extern int16_t interview_step;
void new_plan_interview();

// How a step of the interview ended: gone on, or abandoned (ESC, or
// "Return To Main Menu" at the company structure).
enum class StepEnd { next, abandoned, returned_to_menu };

// The steps of the interview, in the order it runs them. Each takes its
// fields into the plan and returns early on ESC.
StepEnd company_step();  // step 1: name, structure, state, managing partner
bool narrative_step();   // steps 2-8, 10 and 13: the narrative of interview_step
bool team_step();        // step 9
bool profit_step();      // step 11
bool funds_step();       // step 12: up to four sources and the typed total
bool equipment_step();   // step 14
bool jobs_step();        // step 15
bool advisors_step();    // step 16
// "Do You Wish To Save This Data ? (Y/N) ": save_plan on Y.
enum class SaveAnswer { no, saved, not_saved };  // not_saved: Y, but the save failed or was left
SaveAnswer save_question();
