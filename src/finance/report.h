// The forecast as machine-readable text: JSON with every statement, year,
// ratio and loan schedule, and the three statements as CSV. Money figures
// are dollars with two decimals.
#pragma once
#include <string>

#include "finance/finance.h"
#include "finance/forecast.h"

std::string forecast_json(const Assumptions &a, const Forecast &f);
std::string forecast_csv(const Assumptions &a, const Forecast &f);
