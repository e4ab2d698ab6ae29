// The Sensitivity section of the typeset document: the forecast as planned,
// the lender's stress cases and the owner's what-ifs side by side against
// the floors, and one sentence for each stress the plan fails saying what
// it would take to pass it.
#pragma once
#include "check/rules.h"
#include "finance/finance.h"
#include "plan/plan_record.h"
#include "report/document.h"

void finance_sensitivity(ReportDocument &doc, const PlanRecord &p, const Assumptions &a, const Rules &rules);
