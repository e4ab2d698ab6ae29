// The financial plan in the typeset document: the typed profit beside the
// forecast's, sources and uses of the project, the statements by year and
// year one by month (every column adding up to its printed total), the
// loans year by year with their maturity, the ratios with what they mean,
// and the two charts.
#pragma once
#include "report/document.h"

// The plan's typed profit or loss beside the forecast's net income, the
// difference named.
void finance_profit_beside_plan(const ReportInputs &in, ReportDocument &doc);
// The parts "Sources and Uses of the Project", "Financial Statements" and
// "Financial Projections".
void finance_sources_uses(const ReportInputs &in, ReportDocument &doc);
void finance_statements(const ReportInputs &in, ReportDocument &doc);
void finance_projections(const ReportInputs &in, ReportDocument &doc);
