// The statements' printed rows: on generated forecasts every printed total
// is the sum of its rows as printed, signs applied, in every month and year;
// the balance sheet's two totals agree.
#include <gtest/gtest.h>

#include "finance/statement_rows.h"
#include "finance_generated.h"

namespace {

TEST(StatementRows, EveryPrintedTotalIsTheSumOfItsRows) {
  std::mt19937 rng(2511);
  PlanRecord plan;
  for (int run = 0; run < 300; ++run) {
    Assumptions a = generated_assumptions(rng, plan);
    Forecast f = compute_forecast(a, plan);
    SCOPED_TRACE("run " + std::to_string(run));
    for (StatementKind kind : {StatementKind::pnl, StatementKind::cash_flow, StatementKind::balance}) {
      std::span<const StatementRow> rows = statement_rows(kind);
      for (int column = 1; column <= forecast_months + forecast_years; ++column) {
        auto shown = [&](const StatementRow &r) {
          return column <= forecast_months ? row_month(f, kind, r, column)
                                           : row_year(f, kind, r, column - forecast_months);
        };
        for (const StatementRow &r : rows) {
          if (!r.total) continue;
          Cents sum = 0;
          for (int part : r.sums) sum += shown(rows[static_cast<size_t>(part)]);
          ASSERT_EQ(shown(r), sum) << r.title << ", column " << column;
        }
        if (kind == StatementKind::balance) {
          ASSERT_EQ(shown(rows[5]), shown(rows.back())) << "total assets against liabilities and equity";
        }
      }
    }
  }
}

// The rows that hold the same line as the forecast show it with the sign
// it has in the sums: costs and uses of cash subtracted.
TEST(StatementRows, CostsAndUsesOfCashAreShownSubtracted) {
  struct Case {
    StatementKind kind;
    const char *title;
    int sign;
  } cases[] = {
      {StatementKind::pnl, "Direct costs", -1},          {StatementKind::pnl, "Income tax", -1},
      {StatementKind::pnl, "Revenue", +1},               {StatementKind::cash_flow, "Change in receivables", -1},
      {StatementKind::cash_flow, "Change in inventory", -1}, {StatementKind::cash_flow, "Change in payables", +1},
      {StatementKind::cash_flow, "Capital purchases", -1}, {StatementKind::cash_flow, "Principal repaid", -1},
      {StatementKind::balance, "Less accumulated depreciation", -1},
  };
  for (const Case &c : cases) {
    bool found = false;
    for (const StatementRow &r : statement_rows(c.kind))
      if (std::string(r.title) == c.title) {
        found = true;
        EXPECT_EQ(r.sign, c.sign) << c.title;
      }
    EXPECT_TRUE(found) << c.title;
  }
}

}  // namespace
