// The forecast as machine-readable text: JSON with every statement, year,
// ratio and loan schedule, and the three statements as CSV. Money figures
// are dollars with two decimals.
#pragma once
#include <string>
#include <vector>

#include "finance/finance.h"
#include "finance/forecast.h"
#include "finance/scenarios.h"

// The report of `f`; `scenarios` are listed under "scenarios" (empty for
// the report of one scenario's forecast).
std::string forecast_json(const Assumptions &a, const Forecast &f, const std::vector<ScenarioFigures> &scenarios);
std::string forecast_csv(const Assumptions &a, const Forecast &f);
