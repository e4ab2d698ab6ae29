// The financial plan on paper: after the plan's own pages, in 80 columns,
// sources and uses, profit and loss by year and year one by month, cash
// flow and balance sheet by year, each loan's years, and the ratios.
#pragma once
#include <string>

#include "finance/finance.h"
#include "finance/forecast.h"

// The plan's pages (print_plan_pages, byte for byte), then, when `finance`
// is given, the financial plan's pages, each of page_lines - 2 lines from
// the top of a page, their page marks going on from the plan's.
void print_plan_and_finance(const Assumptions *finance);

// The financial plan's pages alone, `lines_before` lines having gone to the
// printer in this job, the last `blank_lines_before` of them blank.
void print_financial_plan(const Assumptions &a, const Forecast &f, long lines_before, long blank_lines_before);
