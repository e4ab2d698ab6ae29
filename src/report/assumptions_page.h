// The assumptions of the forecast, written out as a lender asks for them:
// each revenue stream with its year-one total, growth and direct cost; the
// payroll by job and by staff line with the burden, start months and
// raises; each expense with its part of revenue; the
// capital's months and depreciation lives; the financing; the tax rate and
// the days of receivables, payables and inventory; the opening balance
// sheet when it holds anything.
#pragma once
#include "report/document.h"

void finance_assumptions(const ReportInputs &in, ReportDocument &doc);
