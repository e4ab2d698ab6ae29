// The what-ifs of a financial plan side by side: each scenario's forecast
// reduced to the figures a lender compares (net income and debt service
// coverage by year, rounded and exact, break-even revenue, the lowest cash
// and its month).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "finance/finance.h"
#include "finance/forecast.h"
#include "finance/lending.h"
#include "plan/plan_record.h"

struct ScenarioFigures {
  std::string name;
  Cents net_income[forecast_years] = {};
  std::optional<int64_t> dscr[forecast_years];  // hundredths; none when nothing is paid on debt
  Coverage coverage[forecast_years];             // the exact fractions dscr is rounded from
  std::optional<Cents> break_even_monthly_revenue;
  Cents lowest_cash = 0;
  int lowest_cash_month = 1;
  std::string beyond;  // the forecast's: empty, or its first figure past 64 bits (the figures are then not to be used)
};

// The figures of one forecast, under `name`.
ScenarioFigures scenario_figures(const std::string &name, const Forecast &f);
// The figures of `changes` applied to the assumptions.
ScenarioFigures scenario_figures(const Assumptions &a, const PlanRecord &plan, const Scenario &changes);
// Every scenario of the assumptions, in their order.
std::vector<ScenarioFigures> scenarios_figures(const Assumptions &a, const PlanRecord &plan);
