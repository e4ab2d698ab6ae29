// The financial plan in the typeset document: the statements by year and
// year one by month, sources and uses, the loans year by year, the ratios
// with what they mean, and the two charts.
#pragma once
#include "finance/finance.h"
#include "finance/forecast.h"
#include "report/document.h"

// The financial plan the document is made with; both nullptr for a plan
// without one. Set by build_document while it builds.
extern const Assumptions *report_assumptions;
extern const Forecast *report_forecast;

// The cover's loan and what it is for.
void finance_cover_loan(ReportDocument &doc);
// One sentence on the forecast's net income beside the plan's own profit figures.
void finance_profit_sentence(ReportDocument &doc);
// The subjects "Financial Statements", "Uses Of Loan" and "Financial Projections".
void finance_statements(ReportDocument &doc);
void finance_sources_uses(ReportDocument &doc);
void finance_projections(ReportDocument &doc);
