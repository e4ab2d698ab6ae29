// The management team, the projected profit or loss and the sources of
// funds: the entry routines the interview and the rewrite share.
#pragma once
#include <cstdint>

#include "plan/plan_record.h"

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

// Each entry routine returns false when the entry was abandoned (ESC).
// One team member on the next screen row.
bool team_member_entry();
// One year's profit or loss at the text position.
bool profit_year_entry();
// One source of funds and its amount on the next screen row.
bool fund_source_entry();

// The question after each fund source, shared with the rewrite of the funds.
extern const char add_source_question[];
