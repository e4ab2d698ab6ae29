// "Write A New Business Plan": the sixteen-step interview, and the entry
// routines it shares with the rewrite commands.
#pragma once
#include <cstdint>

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

// One team member on the next screen row.
void team_member_entry();
// One year's profit or loss at the text position.
void profit_year_entry();
// One source of funds and its amount on the next screen row.
void fund_source_entry();

// The " FIELDS OF SPECIALIZATION " menu opened at column 22 of `row`; stays
// open until one of the sixteen fields is chosen and returns its index 0-15.
int choose_specialization(int row);
