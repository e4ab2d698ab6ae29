// Any bytes as companion text: a refusal names its reason; an accepted
// financial plan forecasts with the books balanced every month, and writes
// back to a text that reads as the same plan.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "finance/companion.h"
#include "finance/forecast.h"
#include "finance/report.h"

namespace {

PlanRecord fuzz_plan() {
  PlanRecord p{};
  for (int j = 0; j < 5; ++j) p.jobs[j] = {"Job", static_cast<int16_t>(32767 - j), static_cast<int16_t>(j * 9000)};
  for (int i = 0; i < 30; ++i) p.equipment[i] = {static_cast<int16_t>(32767 - i), "Item", 3.0e38f};
  store_text(p.funds[0].source, "Bank");
  store_text(p.funds[3].source, "Family");
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const PlanRecord plan = fuzz_plan();
  std::string_view text(reinterpret_cast<const char *>(data), size);
  Assumptions a;
  std::string error;
  if (!parse_companion(text, plan, 2027, 1, a, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  Forecast f;
  // The forecast as planned, then each scenario's, balance every month.
  for (size_t s = 0; s <= a.scenarios.size(); ++s) {
    compute_forecast(a, plan, f, s == 0 ? Scenario{} : a.scenarios[s - 1]);
    for (int m = 0; m < forecast_months; ++m)
      if (f.balance[bal_total_assets][m] != f.balance[bal_total_liabilities][m] + f.balance[bal_total_equity][m] ||
          f.balance[bal_cash][m] != f.cash_flow[cash_ending_cash][m])
        std::abort();
  }
  compute_forecast(a, plan, f);
  std::string written = companion_text(a);
  Assumptions again;
  if (!parse_companion(written, plan, 1990, 6, again, error) || companion_text(again) != written) std::abort();
  if (forecast_json(a, f, scenarios_figures(a, plan)).empty() || forecast_csv(a, f).empty()) std::abort();
  return 0;
}
