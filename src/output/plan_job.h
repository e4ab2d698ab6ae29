// The printed plan as one job: the plan's pages, then, when it has one, its
// financial plan's, each printer called in turn on the same job.
#pragma once
#include <string>

#include "finance/finance.h"
#include "output/print_job.h"
#include "plan/plan_record.h"

// The plan's pages (print_plan_pages, byte for byte), then, when `finance`
// is given, the financial plan's pages (print_financial_plan).
void print_plan_job(PrintJob &job, PlanRecord &p, const Assumptions *finance);

// "Print A Hard Copy": the financial plan beside `plan_file` read (one that
// cannot be read is said, and the plan prints without it), the printer
// opened with its questions, the pages, the printer closed.
void print_plan(PlanRecord &p, const std::string &plan_file);
