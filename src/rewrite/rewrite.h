// "Rewrite An Existing Plan": one subject of a saved plan replaced, then the
// whole plan offered for saving.
#pragma once
#include <cstdint>

#include "entry/subjects.h"

// Set by the advisors editor when nothing changed: no save question follows.
extern int16_t skip_save_prompt;

void rewrite_plan();
void rewrite_narrative(const NarrativeSubject &subject);

// The list editors.
void rewrite_team();
void rewrite_profits();
void rewrite_funds();
void rewrite_equipment();
void rewrite_jobs();
// A price field at (col, row): digits and decimal points only, not empty.
double read_decimal(int col, int row);

// The advisors editor and its review.
void rewrite_advisors();
void review_advisors();
