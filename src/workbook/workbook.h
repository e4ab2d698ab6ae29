// The financial workbook: the financial plan of the open plan edited in the
// terminal, sheet by sheet, its forecast recomputed after every change.
#pragma once
#include <string>

#include "finance/finance.h"
#include "finance/forecast.h"

// The workbook's state, for the one plan it works on.
extern Assumptions workbook_assumptions;  // what the sheets edit
extern Forecast workbook_forecast;        // computed from them and the plan
extern std::string workbook_plan_file;    // the plan file
extern std::string workbook_companion_file;  // its companion beside it
extern bool workbook_unsaved;             // changed since it was opened or saved

// After a change: the forecast recomputed, the workbook marked unsaved. A
// change that takes a figure of the forecast past what it holds is undone
// (the assumptions put back to `before`) and refused: the sentence that
// says so is returned, "" for a change taken.
std::string workbook_changed(const Assumptions &before);
// Forecast month 1.. as YYYY-MM.
std::string workbook_month_name(int month);
// The plan's business name (CP437), for the title bar.
std::string workbook_business_name();

// The main menu's F: asks for the plan as the other commands do, then runs
// the workbook on it.
void financial_workbook();
// planwork finance PLANFILE: the workbook at once, on that plan, without the
// title sequence. Returns the exit status.
int workbook_program(const std::string &plan_file);

// Reads the plan at `plan_file` and its companion (a new financial plan
// when there is none). False, after saying why on the screen, when either
// cannot be read; nothing is changed on disk.
bool workbook_open(const std::string &plan_file);
// The workbook's menu until it is left.
void workbook_menu();
