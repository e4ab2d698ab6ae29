// The financial plan in the typeset document: the statements by year and
// year one by month, sources and uses, the loans year by year, the ratios
// with what they mean, and the two charts.
#pragma once
#include "finance/finance.h"
#include "finance/forecast.h"
#include "report/document.h"

// Each part is made from the financial plan `a` and its forecast `f`.
// The cover's loan and what it is for.
void finance_cover_loan(ReportDocument &doc, const Assumptions &a, const Forecast &f);
// One sentence on the forecast's net income beside the plan's own profit figures.
void finance_profit_sentence(ReportDocument &doc, const Forecast &f);
// The subjects "Financial Statements", "Uses Of Loan" and "Financial Projections".
void finance_statements(ReportDocument &doc, const Assumptions &a, const Forecast &f);
void finance_sources_uses(ReportDocument &doc, const Assumptions &a, const Forecast &f);
void finance_projections(ReportDocument &doc, const Assumptions &a, const Forecast &f);
