// "Rewrite An Existing Plan": one subject of a saved plan replaced, then the
// whole plan offered for saving.
#pragma once
#include <cstdint>

#include "entry/subjects.h"

#include <optional>

// How a subject's editor ended: with the subject typed (the save question
// follows), abandoned with ESC, or with nothing changed (no save question:
// the advisors reviewed, or none chosen to change).
enum class RewriteEnd { typed, abandoned, unchanged };

void rewrite_plan();
RewriteEnd rewrite_narrative(const NarrativeSubject &subject);

// The list editors.
RewriteEnd rewrite_team();
RewriteEnd rewrite_profits();
RewriteEnd rewrite_funds();
RewriteEnd rewrite_equipment();
RewriteEnd rewrite_jobs();
// A price field at (col, row): digits and decimal points only, not empty;
// none when abandoned.
std::optional<double> read_decimal(int col, int row);

// The advisors editor and its review.
RewriteEnd rewrite_advisors();
void review_advisors();
