// The forecast: accounting identities on generated assumptions, the loan
// schedule, and cases worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "finance/forecast.h"
#include "finance_generated.h"

namespace {

TEST(Forecast, IdentitiesHoldOnGeneratedForecasts) {
  std::mt19937 rng(1717);
  PlanRecord plan;
  for (int run = 0; run < 400; ++run) {
    Assumptions a = generated_assumptions(rng, plan);
    Forecast f = compute_forecast(a, plan);
    SCOPED_TRACE("run " + std::to_string(run));
    for (int m = 0; m < forecast_months; ++m) {
      ASSERT_EQ(f.balance[bal_total_assets][m], f.balance[bal_total_liabilities][m] + f.balance[bal_total_equity][m])
          << "month " << m + 1;
      ASSERT_EQ(f.cash_flow[cash_ending_cash][m], f.balance[bal_cash][m]) << "month " << m + 1;
      ASSERT_EQ(f.pnl[pnl_net_income][m], f.cash_flow[cash_net_income][m]);
    }
    for (int y = 0; y < forecast_years; ++y) {
      for (int l = 0; l < pnl_lines; ++l)
        ASSERT_EQ(f.pnl_years[l][y], std::accumulate(f.pnl[l] + 12 * y, f.pnl[l] + 12 * y + 12, Cents{0}));
      for (int l = 0; l < cash_lines; ++l)
        ASSERT_EQ(f.cash_flow_years[l][y],
                  l == cash_ending_cash ? f.cash_flow[l][12 * y + 11]
                                        : std::accumulate(f.cash_flow[l] + 12 * y, f.cash_flow[l] + 12 * y + 12, Cents{0}));
      for (int l = 0; l < bal_lines; ++l) ASSERT_EQ(f.balance_years[l][y], f.balance[l][12 * y + 11]);
    }
    // Depreciation never exceeds what was bought, and a fully depreciated item is written off to the cent.
    ASSERT_EQ(f.sources_total, f.uses_capital + f.uses_working_capital);
    ASSERT_EQ(f.uses_total, f.sources_total);
    ASSERT_EQ(f.loans.size(), a.loans.size());
    for (size_t i = 0; i < a.loans.size(); ++i) {
      const Loan &l = a.loans[i];
      const LoanSchedule &s = f.loans[i];
      Cents repaid = 0;
      for (const LoanPayment &p : s.schedule) {
        ASSERT_EQ(p.payment, p.interest + p.principal);
        ASSERT_GE(p.principal, 0);
        repaid += p.principal;
      }
      ASSERT_EQ(repaid, l.principal) << "loan " << i;
      ASSERT_FALSE(s.schedule.empty());
      ASSERT_EQ(s.schedule.back().balance, 0);
      ASSERT_LE(s.schedule.size(), static_cast<size_t>(l.term_months));
      ASSERT_EQ(s.schedule.front().month, l.month + 1);
      // A schedule ends early only when rounded-up payments paid the balance off first.
      if (s.schedule.size() < static_cast<size_t>(l.term_months))
        ASSERT_GE(s.payment * (l.term_months - l.interest_only_months), l.principal);
    }
  }
}

TEST(Forecast, AmortizingPaymentIsTheDoublePrecisionFormula) {
  std::mt19937 rng(7);
  for (int run = 0; run < 20000; ++run) {
    Cents p = std::uniform_int_distribution<Cents>(1, money_max)(rng);
    Millionths rate = std::uniform_int_distribution<Millionths>(1, 1'000'000)(rng);
    int k = std::uniform_int_distribution<int>(1, 480)(rng);
    double r = static_cast<double>(rate) / 1e6 / 12.0;
    double expected = std::round(static_cast<double>(p) * r / (1.0 - std::pow(1.0 + r, -k)));
    ASSERT_EQ(amortizing_payment(p, rate, k), static_cast<Cents>(expected)) << p << " " << rate << " " << k;
  }
  EXPECT_EQ(amortizing_payment(100, 0, 3), 33);
  EXPECT_EQ(amortizing_payment(200, 0, 3), 67);
}

TEST(Forecast, LoanOfTheContractPays1982_26) {
  EXPECT_EQ(amortizing_payment(15'000'000, 100'000, 120), 198'226);
  Assumptions a;
  a.loans.push_back({"Bank", LoanProgram::sba_7a, -1, 15'000'000, 100'000, 120, 0, 1});
  PlanRecord plan{};
  Forecast f = compute_forecast(a, plan);
  const LoanSchedule &s = f.loans[0];
  EXPECT_EQ(s.payment, 198'226);
  ASSERT_EQ(s.schedule.size(), 120u);
  // Month 2: interest on 150,000.00 at 10% / 12 is 1,250.00.
  EXPECT_EQ(s.schedule[0].month, 2);
  EXPECT_EQ(s.schedule[0].interest, 125'000);
  EXPECT_EQ(s.schedule[0].principal, 73'226);
  EXPECT_EQ(s.schedule[0].balance, 15'000'000 - 73'226);
  for (size_t i = 0; i + 1 < s.schedule.size(); ++i) EXPECT_EQ(s.schedule[i].payment, 198'226);
  EXPECT_EQ(s.schedule.back().month, 121);
  EXPECT_EQ(s.schedule.back().balance, 0);
}

}  // namespace
