// The plan check's speed in one process: the sample plan with its financial
// plan, with the shipped rules' five stress cases and without them, and the
// report's sentence of what a failing stress would take (its bisection).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "check/check.h"
#include "check/stress.h"
#include "finance/companion.h"
#include "finance/forecast.h"
#include "plan/plan_json.h"

namespace {

std::string source_file(const std::string &path) {
  std::ifstream in(std::string(PLANWORK_SOURCE_DIR) + "/" + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Sample {
  PlanRecord record{};
  Assumptions a;
  Rules rules;
  Sample() {
    std::string error;
    if (!plan_from_json(source_file("examples/sample-plan.json"), error)) throw std::runtime_error(error);
    record = plan;
    if (!parse_companion(source_file("examples/sample-finance.json"), record, 2027, 1, a, error))
      throw std::runtime_error(error);
    if (!parse_rules(source_file("share/planwork/RULES.JSON"), rules, error)) throw std::runtime_error(error);
  }
};

void check(benchmark::State &state, bool stresses) {
  Sample s;
  if (!stresses) s.rules.stress.clear();
  for (auto _ : state) {
    Forecast f;
    compute_forecast(s.a, s.record, f);
    std::vector<Finding> findings = check_plan(s.record, &s.a, &f, s.rules);
    StressTally t = stress_tally(stresses_of(s.record, s.a, s.rules));
    benchmark::DoNotOptimize(findings_summary(findings, s.rules, &t));
  }
}

void BM_CheckSampleWithFiveStresses(benchmark::State &state) { check(state, true); }
void BM_CheckSampleWithoutStresses(benchmark::State &state) { check(state, false); }
BENCHMARK(BM_CheckSampleWithFiveStresses);
BENCHMARK(BM_CheckSampleWithoutStresses);

void BM_WhatTheSalesStressWouldTake(benchmark::State &state) {
  Sample s;
  Sensitivity table = sensitivity_of(s.record, s.a, s.rules);
  for (auto _ : state) benchmark::DoNotOptimize(stress_sentence(s.record, s.a, table.rows[1], table.floor));
}
BENCHMARK(BM_WhatTheSalesStressWouldTake);

}  // namespace
