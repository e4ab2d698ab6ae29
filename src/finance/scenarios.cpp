// The what-ifs side by side: each scenario's forecast reduced to the
// figures a lender compares.
#include "finance/scenarios.h"

ScenarioFigures scenario_figures(const std::string &name, const Forecast &f) {
  ScenarioFigures s;
  s.name = name;
  for (int y = 0; y < forecast_years; ++y) {
    s.net_income[y] = f.pnl_years[pnl_net_income][y];
    s.dscr[y] = f.dscr[y];
    s.coverage[y] = year_coverage(f, y + 1);
  }
  s.break_even_monthly_revenue = f.break_even_monthly_revenue;
  s.lowest_cash = f.lowest_cash;
  s.lowest_cash_month = f.lowest_cash_month;
  s.beyond = f.beyond;
  return s;
}

ScenarioFigures scenario_figures(const Assumptions &a, const PlanRecord &plan, const Scenario &changes) {
  Forecast f;
  compute_forecast(a, plan, f, changes);
  return scenario_figures(changes.name, f);
}

std::vector<ScenarioFigures> scenarios_figures(const Assumptions &a, const PlanRecord &plan) {
  std::vector<ScenarioFigures> out;
  out.reserve(a.scenarios.size());
  // One forecast reused: it is large, and only its figures are kept.
  Forecast f;
  for (const Scenario &s : a.scenarios) {
    compute_forecast(a, plan, f, s);
    out.push_back(scenario_figures(s.name, f));
  }
  return out;
}
