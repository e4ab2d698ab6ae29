// The workbook's sheets to edit, and its views of the forecast.
#pragma once
#include "workbook/grid.h"

// Sheets: the assumptions, typed.
extern const SheetDef start_sheet;    // first month, new business, tax rate, working capital
extern const SheetDef opening_sheet;  // the opening balance
extern const SheetDef revenue_sheet;
extern const SheetDef payroll_sheet;  // the plan's jobs
extern const SheetDef expenses_sheet;
extern const SheetDef capital_sheet;  // the plan's equipment
extern const SheetDef loans_sheet;    // linked to the plan's funds sources
extern const SheetDef equity_sheet;
extern const SheetDef scenarios_sheet;  // the what-ifs (scenarios_sheet.cpp)

// Views: the forecast, read only.
extern const SheetDef pnl_month_view;  // year one by month, and the year
extern const SheetDef pnl_year_view;
extern const SheetDef cash_flow_view;  // year one by month, and the three years
extern const SheetDef balance_view;
extern const SheetDef schedules_view;  // each loan's years and payments

// Pages of figures with sentences: the ratios, sources and uses.
void show_ratios();
void show_sources_uses();
// The stress test: the forecast as planned, each of the rules' stress cases
// and each what-if side by side, each figure against its floor, and what it
// would take to pass each stress the plan fails.
void show_stress_test();

// A view run on the forecast of the what-if `s`, its title marked with the
// what-if's name; the workbook's forecast is its own again after it.
void show_scenario_view(const SheetDef &view, const Scenario &s);
