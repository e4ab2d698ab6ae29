// The financial plan on paper: after the plan's own pages, in 80 columns,
// sources and uses of the project, profit and loss by year and year one by
// month, cash flow year one by month, cash flow and balance sheet by year
// (each year with its months), each loan's years and maturity, and the
// ratios. Every printed column adds up to its printed total: what is
// subtracted is shown in parentheses.
#pragma once
#include "finance/finance.h"
#include "finance/forecast.h"
#include "output/print_job.h"

// The financial plan's pages, written into `job` after what it holds: each
// of the job's typed lines a page, from the top of a page (or from the blank
// lines the last page ran over by), their page marks going on from the job's.
// The profit or loss typed in plan `p` stands beside the net income.
void print_financial_plan(PrintJob &job, const PlanRecord &p, const Assumptions &a, const Forecast &f);
