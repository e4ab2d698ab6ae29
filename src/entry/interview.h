// "Write A New Business Plan": the sixteen-step interview, and the entry
// routines it shares with the rewrite commands.
#pragma once
#include <cstddef>
#include <cstdint>

#include "plan/plan_record.h"

extern int16_t interview_step;
void new_plan_interview();

// Scratch values the shared entry routines leave for their caller to copy
// into the plan.
extern char member_name[25];
extern char member_functions[25];
extern char member_ownership[4];  // three characters and one spare byte
extern char profit_value[9];      // eight characters and one spare byte
extern char source_name[40];
extern char source_amount[8];
// 0 before the first fund source of a funds step has been taken, 1 after.
extern int16_t funds_started;

// Every team slot, and every funds slot, made empty (a name or source of
// three blanks), as before a list is taken anew.
void empty_team();
void empty_funds();
// Copy the scratch member or source into its slot, bounded by the fields.
void store_member(TeamMember &m);
void store_source(FundSource &f);

// One team member on the next screen row.
void team_member_entry();
// One year's profit or loss at the text position.
void profit_year_entry();
// One source of funds and its amount on the next screen row.
void fund_source_entry();

// The " FIELDS OF SPECIALIZATION " menu opened at column 22 of `row`; stays
// open until one of the sixteen fields is chosen and returns its index 0-15.
int choose_specialization(int row);

// The question after each fund source, shared with the rewrite of the funds.
extern const char add_source_question[];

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
// "Do You Wish To Save This Data ? (Y/N) ": save_plan on Y.
void save_question();

// Takes a single-line field with the field editor (`size` bytes: at most
// size - 2 characters) at (col, row) and stores it in `field`, never past its
// `field_bytes`. On ESC returns false and the field keeps what it held.
bool take_field(int col, int row, char *field, size_t field_bytes, int size);
template <size_t N>
bool take_field(int col, int row, char (&field)[N], int size) {
  return take_field(col, row, field, N, size);
}
