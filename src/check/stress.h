// The lender's stress test: the forecast as planned, each stress case of
// the rules and each scenario of the financial plan side by side, each held
// against the floors: debt service coverage in years one and two at the
// rules' floor, and cash never below zero. Pure, like the check.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "check/check.h"
#include "check/rules.h"
#include "finance/finance.h"
#include "finance/scenarios.h"
#include "plan/plan_record.h"

// The years whose coverage a stress is judged on.
inline constexpr int stress_years = 2;

enum class SensitivityKind { planned, stress, scenario };

struct SensitivityRow {
  SensitivityKind kind = SensitivityKind::planned;
  Scenario changes;  // all 0 for the forecast as planned
  ScenarioFigures figures;
  bool coverage_short[forecast_years] = {};  // under the floor on its exact value (none when nothing is paid)
  bool cash_short = false;                   // the lowest cash below 0
  // True when the forecast under the changes goes past what the forecast
  // holds (its figures are then not to be used): such a row passes nothing.
  bool beyond() const { return !figures.beyond.empty(); }
  // True when neither year one's nor year two's coverage is short and cash
  // never runs out.
  bool passes() const;
};

struct Sensitivity {
  int64_t floor = 0;  // coverage in hundredths: the rules' dscr_floor
  // The rules' coverage levels (coverage_levels): each coverage is written
  // with the digits that show its side of them, as the check writes it.
  std::array<int64_t, 3> levels{};
  std::vector<SensitivityRow> rows;  // as planned, then the stresses, then the scenarios
};

// The table of the plan's financial plan under `rules`.
Sensitivity sensitivity_of(const PlanRecord &p, const Assumptions &a, const Rules &rules);
// The rows of the rules' stress cases alone, as the check runs them.
Sensitivity stresses_of(const PlanRecord &p, const Assumptions &a, const Rules &rules);
// One row: `changes` applied and judged against `floor`, each year's
// coverage on its exact value (1.145 is short of 1.15).
SensitivityRow sensitivity_row(const PlanRecord &p, const Assumptions &a, SensitivityKind kind,
                               const Scenario &changes, int64_t floor);

// How many of the rules' stresses the plan passes.
StressTally stress_tally(const Sensitivity &s);
// "passes 3 of 5 stress cases".
std::string stress_tally_text(const StressTally &t);

// A warning for each stress the plan fails: the stress, each year whose
// coverage falls under the floor with its figure and the floor, and the
// cash when it runs out.
std::vector<Finding> stress_findings(const Sensitivity &s, const Assumptions &a);

// What it would take to pass: the least change of revenue above the
// stress's own, with its other changes kept, at which the plan passes:
// sought a percent at a time up to sales doubled, then by bisection of that
// step to a tenth of a percent (millionths: -63000 is 6.3% below the
// forecast). None when no such change up to sales doubled passes.
std::optional<Millionths> revenue_change_to_pass(const PlanRecord &p, const Assumptions &a, const Scenario &changes,
                                                 int64_t floor);
// The sentence of a failing row of `s`: what falls short under it, and what
// it would take, e.g. "Sales 10% lower: the first year's debt service
// coverage is 0.95, under the floor of 1.15. The plan passes this stress
// with sales down to 6.3% below the forecast, no lower."
std::string stress_sentence(const PlanRecord &p, const Assumptions &a, const Sensitivity &s, const SensitivityRow &row);
