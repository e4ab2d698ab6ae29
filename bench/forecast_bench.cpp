// The financial plan's speed: the whole forecast recomputed (as a workbook
// does on every key) for the sample and for the largest companion file,
// reading the sample's companion, and writing its report; the plan check of
// the sample with the shipped rules' five stress cases and without them, and
// the sentence of what a failing stress would take (its bisection).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "check/check.h"
#include "check/stress.h"
#include "finance/companion.h"
#include "finance/forecast.h"
#include "finance/report.h"
#include "plan/plan_json.h"

namespace {

std::string source_file(const std::string &name, const char *folder = "/examples/") {
  std::ifstream in(std::string(PLANWORK_SOURCE_DIR) + folder + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sample plan and its financial plan.
struct Sample {
  PlanRecord record{};
  Assumptions a;
  Sample() {
    std::string error;
    if (!plan_from_json(source_file("sample-plan.json"), error)) throw std::runtime_error(error);
    record = plan;
    if (!parse_companion(source_file("sample-finance.json"), record, 2027, 1, a, error))
      throw std::runtime_error(error);
  }
};

// Every list as long as the file allows: 50 streams, 100 expenses (each with
// a part that follows sales), 25 jobs with raises, 50 staff lines, 100
// equipment items, and `loans` loans of 40 years (10 at most).
struct Largest {
  PlanRecord record{};
  Assumptions a;
  explicit Largest(int loans) {
    for (int j = 0; j < job_slots; ++j) record.jobs[j] = {"Job", 3000, 2};
    for (int i = 0; i < equipment_slots; ++i) record.equipment[i] = {3, "Item", 1234.5f};
    for (int s = 0; s < revenue_streams_max; ++s) {
      RevenueStream r;
      for (int m = 0; m < 12; ++m) r.months[m] = 1'000'000 + 12'345 * m;
      r.growth[0] = 120'000;
      r.growth[1] = 80'000;
      r.direct_cost = 400'000;
      a.revenue.push_back(r);
    }
    for (int e = 0; e < expenses_max; ++e) a.expenses.push_back({"Expense", 50'000 + e, 30'000, 1'000 + 10 * e});
    for (int s = 0; s < staff_max; ++s) a.payroll.staff.push_back({"Staff", 300'000 + s, 1 + s % 3, 1 + s % 36, 25'000});
    a.payroll.growth = 30'000;
    for (int j = 0; j < job_slots; ++j) a.payroll.jobs.push_back({j, 1 + j});
    for (int i = 0; i < equipment_slots; ++i) a.capital.items.push_back({i, 1 + i % 36, 1 + i % 40});
    for (int l = 0; l < loans; ++l) a.loans.push_back({"Loan", LoanProgram::sba_7a, -1, 10'000'000, 95'000, 480, 6, 1 + l});
    a.payroll.burden = 120'000;
    a.tax_rate = 250'000;
    a.working_capital = {30, 30, 60};
  }
};

void BM_ForecastSample(benchmark::State &state) {
  Sample s;
  Forecast f;
  for (auto _ : state) {
    compute_forecast(s.a, s.record, f);
    benchmark::DoNotOptimize(f.lowest_cash);
  }
}
BENCHMARK(BM_ForecastSample);

void BM_ForecastLargest(benchmark::State &state) {
  Largest s(static_cast<int>(state.range(0)));
  Forecast f;
  for (auto _ : state) {
    compute_forecast(s.a, s.record, f);
    benchmark::DoNotOptimize(f.lowest_cash);
  }
}
BENCHMARK(BM_ForecastLargest)->Arg(0)->Arg(1)->Arg(loans_max);

void BM_CompanionReadSample(benchmark::State &state) {
  Sample s;
  std::string text = source_file("sample-finance.json");
  for (auto _ : state) {
    Assumptions a;
    std::string error;
    benchmark::DoNotOptimize(parse_companion(text, s.record, 2027, 1, a, error));
  }
}
BENCHMARK(BM_CompanionReadSample);

void BM_ForecastJsonSample(benchmark::State &state) {
  Sample s;
  Forecast f;
  compute_forecast(s.a, s.record, f);
  for (auto _ : state) benchmark::DoNotOptimize(forecast_json(s.a, f, scenarios_figures(s.a, s.record)));
}
BENCHMARK(BM_ForecastJsonSample);

Rules shipped_rules() {
  Rules rules;
  std::string error;
  if (!parse_rules(source_file("RULES.JSON", "/share/planwork/"), rules, error)) throw std::runtime_error(error);
  return rules;
}

void check(benchmark::State &state, bool stresses) {
  Sample s;
  Rules rules = shipped_rules();
  if (!stresses) rules.stress.clear();
  for (auto _ : state) {
    Forecast f;
    compute_forecast(s.a, s.record, f);
    std::vector<Finding> findings = check_plan(s.record, &s.a, &f, rules);
    StressTally t = stress_tally(findings, rules);
    benchmark::DoNotOptimize(findings_summary(findings, rules, &t));
  }
}

void BM_CheckSampleWithFiveStresses(benchmark::State &state) { check(state, true); }
void BM_CheckSampleWithoutStresses(benchmark::State &state) { check(state, false); }
BENCHMARK(BM_CheckSampleWithFiveStresses);
BENCHMARK(BM_CheckSampleWithoutStresses);

void BM_WhatTheSalesStressWouldTake(benchmark::State &state) {
  Sample s;
  Rules rules = shipped_rules();
  Sensitivity table = sensitivity_of(s.record, s.a, rules);
  for (auto _ : state) benchmark::DoNotOptimize(stress_sentence(s.record, s.a, table, table.rows[1]));
}
BENCHMARK(BM_WhatTheSalesStressWouldTake);

}  // namespace
