// The lender's stress test: the forecast as planned, the rules' stress
// cases and the plan's own scenarios side by side, each judged against the
// floors, the findings of the stresses that fail, and what it would take to
// pass them, found by bisection on the change of revenue.
#include "check/stress.h"

#include <algorithm>

#include "check/check_text.h"
#include "finance/lending.h"

namespace {

constexpr const char *kYears[] = {"first", "second", "third"};
constexpr Millionths kTenthOfAPercent = 1'000;
constexpr int kNoSalesTenths = -1'000;       // sales 100% below the forecast
constexpr int kDoubledSalesTenths = 1'000;   // sales 100% above it
constexpr int kPercentTenths = 10;

// What falls short under a row of `s`: "the first year's debt service
// coverage is 0.95 and the second year's 1.145, under the floor of 1.15, and
// cash runs out: the lowest cash is -$5,000 in 2027-09".
std::string shortfall(const Sensitivity &s, const SensitivityRow &r, const Assumptions &a) {
  if (r.beyond())
    return "under it the forecast's " + r.figures.beyond + " goes past what the forecast holds, so the plan " +
           "cannot be judged under it";
  std::string words;
  for (int y = 0; y < stress_years; ++y) {
    if (!r.coverage_short[y]) continue;
    std::string figure = coverage_text(r.figures.coverage[y], s.levels);
    words += words.empty() ? std::string("the ") + kYears[y] + " year's debt service coverage is " + figure
                           : std::string(" and the ") + kYears[y] + " year's " + figure;
  }
  if (!words.empty()) words += ", under the floor of " + ratio_text(s.floor);
  if (r.cash_short)
    words += (words.empty() ? "" : ", and ") + std::string("cash runs out: the lowest cash is ") +
             check_money_text(r.figures.lowest_cash) + " in " + forecast_month_name(a, r.figures.lowest_cash_month);
  return words;
}

// A table of the stresses and scenarios under `rules`, without its rows.
Sensitivity empty_table(const Rules &rules) {
  Sensitivity s;
  s.floor = rules.dscr_floor;
  s.levels = coverage_levels(rules);
  return s;
}

}  // namespace

bool SensitivityRow::passes() const {
  if (beyond()) return false;
  for (int y = 0; y < stress_years; ++y)
    if (coverage_short[y]) return false;
  return !cash_short;
}

SensitivityRow sensitivity_row(const PlanRecord &p, const Assumptions &a, SensitivityKind kind,
                               const Scenario &changes, int64_t floor) {
  SensitivityRow r;
  r.kind = kind;
  r.changes = changes;
  r.figures = scenario_figures(a, p, changes);
  for (int y = 0; y < forecast_years; ++y) r.coverage_short[y] = coverage_below(r.figures.coverage[y], floor);
  r.cash_short = r.figures.lowest_cash < 0;
  return r;
}

Sensitivity sensitivity_of(const PlanRecord &p, const Assumptions &a, const Rules &rules) {
  Sensitivity s = empty_table(rules);
  s.rows.reserve(1 + rules.stress.size() + a.scenarios.size());
  Scenario planned;
  planned.name = "As planned";
  s.rows.push_back(sensitivity_row(p, a, SensitivityKind::planned, planned, s.floor));
  for (const Scenario &c : rules.stress) s.rows.push_back(sensitivity_row(p, a, SensitivityKind::stress, c, s.floor));
  for (const Scenario &c : a.scenarios) s.rows.push_back(sensitivity_row(p, a, SensitivityKind::scenario, c, s.floor));
  return s;
}

Sensitivity stresses_of(const PlanRecord &p, const Assumptions &a, const Rules &rules) {
  Sensitivity s = empty_table(rules);
  s.rows.reserve(rules.stress.size());
  for (const Scenario &c : rules.stress) s.rows.push_back(sensitivity_row(p, a, SensitivityKind::stress, c, s.floor));
  return s;
}

StressTally stress_tally(const Sensitivity &s) {
  StressTally t;
  for (const SensitivityRow &r : s.rows) {
    if (r.kind != SensitivityKind::stress) continue;
    ++t.run;
    if (r.passes()) ++t.passed;
  }
  return t;
}

std::string stress_tally_text(const StressTally &t) {
  if (t.run == 0) return "no stress cases in the rules";
  return "passes " + std::to_string(t.passed) + " of " + std::to_string(t.run) +
         (t.run == 1 ? " stress case" : " stress cases");
}

std::vector<Finding> stress_findings(const Sensitivity &s, const Assumptions &a) {
  std::vector<Finding> out;
  for (const SensitivityRow &r : s.rows) {
    if (r.kind != SensitivityKind::stress || r.passes()) continue;
    out.push_back({Severity::warning, "Stress '" + r.changes.name + "'",
                   shortfall(s, r, a) +
                       "; a test lenders commonly run (not an SBA rule): show how the payments are met all the "
                       "same, with a reserve, lower payments or lower costs.",
                   true});
  }
  return out;
}

std::optional<Millionths> revenue_change_to_pass(const PlanRecord &p, const Assumptions &a, const Scenario &changes,
                                                 int64_t floor) {
  Scenario trial = changes;
  auto passes_at = [&](int tenths) {
    trial.revenue_change = tenths * kTenthOfAPercent;
    return sensitivity_row(p, a, SensitivityKind::stress, trial, floor).passes();
  };
  // Up from the stress's own change, a percent at a time: more sales can
  // fail again (stock bought for them takes cash), so the first step that
  // passes is taken, not the far end.
  int fails = static_cast<int>(changes.revenue_change / kTenthOfAPercent);
  if (fails * kTenthOfAPercent > changes.revenue_change) --fails;  // down to the tenth below
  fails = std::max(fails, kNoSalesTenths);
  if (passes_at(fails)) return fails * kTenthOfAPercent;
  int passes = fails;
  do {
    passes = std::min(passes + kPercentTenths, kDoubledSalesTenths);
    if (passes_at(passes)) break;
    fails = passes;
  } while (passes < kDoubledSalesTenths);
  if (fails == passes) return std::nullopt;
  // Then halves of the step: passes_at(fails) is false, passes_at(passes) true.
  while (passes - fails > 1) {
    int middle = fails + (passes - fails) / 2;
    (passes_at(middle) ? passes : fails) = middle;
  }
  return passes * kTenthOfAPercent;
}

std::string stress_sentence(const PlanRecord &p, const Assumptions &a, const Sensitivity &s, const SensitivityRow &row) {
  std::string sentence = row.changes.name + ": " + shortfall(s, row, a) + ".";
  std::optional<Millionths> needed = revenue_change_to_pass(p, a, row.changes, s.floor);
  if (!needed) return sentence + " No sales up to twice the forecast make the plan pass this stress.";
  if (*needed < 0)
    return sentence + " The plan passes this stress with sales down to " + percent_text(-*needed) +
           " below the forecast, no lower.";
  if (*needed == 0) return sentence + " The plan passes this stress only with sales as forecast, no lower.";
  return sentence + " The plan passes this stress only with sales at least " + percent_text(*needed) + " above the forecast.";
}
