// The subjects typed on entry screens of their own, shared by the interview
// and the rewrite: the nine narratives, the team, the profit and the funds,
// each with its entry and help screens and where it is typed.
#pragma once
#include <cstdint>

#include "plan/plan_record.h"

// An entry screen and the help screen F1 shows over it.
struct EntryScreens {
  int16_t entry, help;
};

// A narrative subject: the text block it fills, its step in the interview
// and its item in the rewrite's subject menu, its screens, where typing
// starts in the interview and where the old text starts in the rewrite.
struct NarrativeSubject {
  int16_t step;
  int16_t item;
  TextBlock PlanRecord::*field;
  EntryScreens screens;
  int16_t col, row;
  int16_t old_col, old_row;
};
extern const NarrativeSubject narrative_subjects[9];
// The narrative of interview step `step`, or of rewrite item `item`; nullptr for none.
const NarrativeSubject *narrative_of_step(int step);
const NarrativeSubject *narrative_of_item(int item);

extern const EntryScreens team_screens;
extern const EntryScreens profit_screens;
extern const EntryScreens funds_screens;

// Makes `s` the screens of the entry (entry_screen and help_screen) and
// (col, row) the text position.
void use_entry_screens(const EntryScreens &s, int col, int row);
