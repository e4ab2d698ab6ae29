// The subjects on entry screens of their own: the narratives, the team, the profit and the funds.
#include "entry/subjects.h"

#include "entry/narrative_entry.h"
#include "entry/text_display.h"
#include "screenfile/screen_names.h"

// Ties each narrative to its interview step, its rewrite item, its block in the plan record and
// its screens, so that one routine can serve them all. The two lookups find a row by step or by
// item, and use_entry_screens puts a pair of screens and a text position into the globals that
// narrative entry shares. The typing and old-text positions can differ: step 10 types at (2, 2)
// but shows old text from (7, 2).
const NarrativeSubject narrative_subjects[9] = {
    // step, rewrite item, text block, screens, where typed (col, row), where the old text starts (col, row)
    {2, 1, &PlanRecord::mission, {screen::mission, screen::mission_help}, 6, 3, 7, 3},
    {3, 2, &PlanRecord::mission_detail, {screen::mission_detail, screen::mission_detail_help}, 6, 3, 7, 3},
    {4, 3, &PlanRecord::marketing_plans, {screen::marketing, screen::marketing_help}, 7, 3, 7, 3},
    {5, 4, &PlanRecord::uniqueness, {screen::uniqueness, screen::uniqueness_help}, 7, 4, 7, 4},
    {6, 5, &PlanRecord::primary_market, {screen::primary_market, screen::primary_market_help}, 30, 2, 30, 2},
    {7, 6, &PlanRecord::market_potential, {screen::market_potential, screen::market_potential_help}, 32, 2, 32, 2},
    {8, 7, &PlanRecord::competition, {screen::competition, screen::competition_help}, 5, 4, 5, 4},
    {10, 9, &PlanRecord::management_objectives, {screen::objectives, screen::objectives_help}, 2, 2, 7, 2},
    {13, 12, &PlanRecord::facilities, {screen::facilities, screen::facilities_help}, 5, 4, 8, 3},
};

const EntryScreens team_screens = {screen::team, screen::team_help};
const EntryScreens profit_screens = {screen::profit, screen::profit_help};
const EntryScreens funds_screens = {screen::funds, screen::funds_help};

// Null for a step without a narrative, such as 9, so the result needs a check before use.
const NarrativeSubject *narrative_of_step(int step) {
  for (const NarrativeSubject &n : narrative_subjects)
    if (n.step == step) return &n;
  return nullptr;
}

// Items run one behind steps: item 5 is the primary market, while step 5 is the uniqueness.
const NarrativeSubject *narrative_of_item(int item) {
  for (const NarrativeSubject &n : narrative_subjects)
    if (n.item == item) return &n;
  return nullptr;
}

// Needed before help_screen_key, which reads text_col and text_row from these globals.
void use_entry_screens(const EntryScreens &s, int col, int row) {
  entry_screen = s.entry;
  help_screen = s.help;
  text_col = static_cast<int16_t>(col);
  text_row = static_cast<int16_t>(row);
}
