// What-ifs of the forecast: four changes of 0 give the forecast as planned
// to the cent and every scenario's balance sheet balances, on generated
// financial plans; sales late and lower, costs and rates higher, and their
// mix, worked by hand; the figures listed for each scenario.
#include <gtest/gtest.h>

#include <cstring>

#include "finance/forecast.h"
#include "finance/scenarios.h"
#include "finance_generated.h"

namespace {

// The first three changes are in millionths, so -250'000 is 25% less and 20'000 on a rate is 2
// points. The delay is in whole months.
Scenario what_if(Millionths revenue, Millionths costs, Millionths rate, int delay) {
  return {"What if", revenue, costs, rate, delay};
}

bool same_forecast(const Forecast &x, const Forecast &y) {
  // The tables are arrays inside the forecast, so sizeof covers each one whole. The loan counts
  // are compared here too, because the loop below indexes both lists by the size of the first.
  if (std::memcmp(x.pnl, y.pnl, sizeof x.pnl) || std::memcmp(x.cash_flow, y.cash_flow, sizeof x.cash_flow) ||
      std::memcmp(x.balance, y.balance, sizeof x.balance) || x.lowest_cash != y.lowest_cash ||
      x.lowest_cash_month != y.lowest_cash_month || x.break_even_monthly_revenue != y.break_even_monthly_revenue ||
      x.loans.size() != y.loans.size())
    return false;
  for (int i = 0; i < forecast_years; ++i)
    if (x.dscr[i] != y.dscr[i]) return false;
  for (size_t l = 0; l < x.loans.size(); ++l) {
    const LoanSchedule &a = x.loans[l], &b = y.loans[l];
    // Schedules of different length end the comparison here, before the payments are read side by
    // side.
    if (a.payment != b.payment || a.schedule.size() != b.schedule.size()) return false;
    for (size_t p = 0; p < a.schedule.size(); ++p) {
      const LoanPayment &u = a.schedule[p], &v = b.schedule[p];
      if (u.month != v.month || u.payment != v.payment || u.interest != v.interest || u.principal != v.principal ||
          u.balance != v.balance)
        return false;
    }
  }
  return true;
}

TEST(WhatIf, ZerosAreTheForecastAndEveryScenarioBalances) {
  // The fixed seed gives the same sequence of plans on each run, so a failing run number can be
  // reproduced.
  std::mt19937 rng(2718);
  PlanRecord plan;
  int scenarios = 0;
  for (int run = 0; run < 300; ++run) {
    Assumptions a = generated_assumptions(rng, plan);
    SCOPED_TRACE("run " + std::to_string(run));
    Forecast planned = compute_forecast(a, plan);
    Scenario zeros{"Zeros", 0, 0, 0, 0};
    // Exact equality is asked for, so a zero change must not bring in even a cent of rounding.
    ASSERT_TRUE(same_forecast(compute_forecast(a, plan, zeros), planned));
    for (const Scenario &s : a.scenarios) {
      ++scenarios;
      Forecast f = compute_forecast(a, plan, s);
      for (int m = 0; m < forecast_months; ++m) {
        // Compared in whole cents with no tolerance: a change rounded in one statement but not in
        // the other would show up here.
        ASSERT_EQ(f.balance[bal_total_assets][m], f.balance[bal_total_liabilities][m] + f.balance[bal_total_equity][m])
            << s.name << ", month " << m + 1;
        ASSERT_EQ(f.cash_flow[cash_ending_cash][m], f.balance[bal_cash][m]);
        // m counts from 0, so a delay of 2 leaves months 1 and 2 without sales.
        if (m < s.revenue_delay_months) { ASSERT_EQ(f.pnl[pnl_revenue][m], 0); }
      }
      // Nothing but sales, costs and rates changes: the money put in and bought stays.
      ASSERT_EQ(f.sources_total, planned.sources_total);
      ASSERT_EQ(f.uses_capital, planned.uses_capital);
      ASSERT_EQ(f.pnl_years[pnl_depreciation][2], planned.pnl_years[pnl_depreciation][2]);
      // Whatever rate the scenario sets, the last payment must clear the loan to the cent.
      for (const LoanSchedule &l : f.loans) ASSERT_EQ(l.schedule.back().balance, 0);
    }
  }
  // Guards against a test that passes because the generated plans hold hardly any scenarios.
  EXPECT_GT(scenarios, 300);
}

TEST(WhatIf, SalesLateAndLowerWorkedByHand) {
  Assumptions a;
  // The 400'000 is the share of sales that goes to direct costs, 40%: sales of 75.00 cost 30.00.
  RevenueStream s = stream({10'000, 20'000, 30'000, 40'000, 50'000, 60'000, 70'000, 80'000, 90'000, 100'000,
                            110'000, 120'000},
                           400'000);
  s.growth[0] = 500'000;  // year 2: 150.00, 300.00, ... 1,800.00
  a.revenue.push_back(s);
  // Three cents a month, with no direct costs and no growth, shows that each stream is rounded by
  // itself: 0.0225 becomes 2 cents, the "+ 2" in the expected sums.
  a.revenue.push_back(stream({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
  struct Case {
    Scenario changes;
    // Counted from 1, so the checks below subtract 1 for the table index.
    int month;
    Cents revenue, direct;
  } cases[] = {
      {what_if(-250'000, 0, 0, 2), 1, 0, 0},
      {what_if(-250'000, 0, 0, 2), 2, 0, 0},
      {what_if(-250'000, 0, 0, 2), 3, 7'500 + 2, 3'000},     // month 1's 100.00 x 0.75; 0.03 x 0.75 = 0.0225
      {what_if(-250'000, 0, 0, 2), 14, 90'000 + 2, 36'000},  // month 12's 1,200.00
      {what_if(-250'000, 0, 0, 2), 15, 11'250 + 2, 4'500},   // month 13's 150.00
      {what_if(-250'000, 0, 0, 2), 36, 112'500 + 2, 45'000}, // month 34's 1,500.00
      {what_if(-500'000, 0, 0, 0), 1, 5'000 + 2, 2'000},     // 0.03 x 0.5 = 0.015: a half, away from zero
      {what_if(0, 0, 0, 12), 12, 0, 0},
      {what_if(0, 0, 0, 12), 13, 10'000 + 3, 4'000},
      {what_if(-1'000'000, 0, 0, 0), 20, 0, 0},
      {what_if(1'000'000, 0, 0, 0), 13, 30'000 + 6, 12'000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("change " + std::to_string(c.changes.revenue_change) + ", delay " +
                 std::to_string(c.changes.revenue_delay_months) + ", month " + std::to_string(c.month));
    // A delay moves the whole sales curve, growth included: with 12 months of delay, month 13 has
    // month 1's 100.00 and not year 2's 150.00. The percentage then applies to the moved sales,
    // and direct costs follow the result.
    Forecast f = compute_forecast(a, PlanRecord{}, c.changes);
    EXPECT_EQ(f.pnl[pnl_revenue][c.month - 1], c.revenue);
    EXPECT_EQ(f.pnl[pnl_direct_costs][c.month - 1], c.direct);
  }
}

TEST(WhatIf, CostsHigherWorkedByHand) {
  PlanRecord plan{};
  plan.jobs[0] = {"Baker", 2000, 3};  // 6,000.00 a month, 6,600.00 with the burden
  Assumptions a;
  a.payroll.burden = 100'000;
  a.revenue.push_back(stream({100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000,
                              100'000, 100'000, 100'000},
                             400'000));
  a.expenses.push_back({"Rent", 33'333, 100'000});  // 333.33, 366.66, 403.33 a month
  // Costs rise by 5% on top of the burden: 6,600.00 x 1.05 = 6,930.00 of payroll.
  Forecast f = compute_forecast(a, plan, what_if(0, 50'000, 0, 0));
  EXPECT_EQ(f.pnl[pnl_payroll][0], 693'000);
  EXPECT_EQ(f.pnl[pnl_expenses][0], 35'000);   // 349.9965
  // The order of rounding shows here. 366.663 is first rounded to 366.66, and 5% more is 384.993,
  // so 384.99. Without the first rounding it would be 384.99615, so 385.00.
  EXPECT_EQ(f.pnl[pnl_expenses][12], 38'499);  // 384.993: each year's cost rounded, then changed
  EXPECT_EQ(f.pnl[pnl_expenses][35], 42'350);  // 423.4965
  // The streams' direct costs are fractions of revenue, which the change leaves alone.
  EXPECT_EQ(f.pnl[pnl_revenue][0], 100'000);
  EXPECT_EQ(f.pnl[pnl_direct_costs][0], 40'000);
  // Costs lowered by 100% vanish. One sum serves for both checks, taking payroll from year 1 and
  // expenses from year 3.
  Forecast free = compute_forecast(a, plan, what_if(0, -1'000'000, 0, 0));
  EXPECT_EQ(free.pnl_years[pnl_payroll][0] + free.pnl_years[pnl_expenses][2], 0);
}

TEST(WhatIf, CostsOfStaffLinesAndOfSalesFollowingExpensesChangeToo) {
  Assumptions a;
  a.payroll.burden = 100'000;
  // Two people at 3,000.00 make 6,000.00, and the 10% burden brings that to 6,600.00. The 10% rise
  // for year 2 comes before the scenario's 5%: 7,260.00 x 1.05 = 7,623.00.
  a.payroll.staff.push_back({"Owners", 300'000, 2, 1, 100'000});  // 6,600.00 a month, 7,260.00 in year 2
  a.revenue.push_back(stream({100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000,
                              100'000, 100'000, 100'000}));
  a.expenses.push_back({"Card fees", 10'000, 0, 30'000});  // 100.00 and 3% of the month's sales
  // Sales change first, since the card fees follow the lowered sales. The 5% then applies to the
  // whole expense, fixed part and share alike: 124.00 x 1.05 = 130.20.
  Forecast f = compute_forecast(a, PlanRecord{}, what_if(-200'000, 50'000, 0, 0));
  EXPECT_EQ(f.pnl[pnl_payroll][0], 693'000);
  EXPECT_EQ(f.pnl[pnl_payroll][12], 762'300);
  // 800.00 of sales: 100.00 + 24.00, then 5% more.
  EXPECT_EQ(f.pnl[pnl_expenses][0], 13'020);
}

TEST(WhatIf, RatesHigherWorkedByHandAndHeldWithinZeroToOne) {
  Assumptions a;
  a.loans.push_back({"Bank", LoanProgram::sba_7a, -1, 15'000'000, 80'000, 120, 0, 1});
  a.loans.push_back({"Low", LoanProgram::other, -1, 120'000, 10'000, 12, 0, 1});
  a.loans.push_back({"High", LoanProgram::other, -1, 120'000, 990'000, 12, 0, 1});
  // The change is added to each loan's rate as points, not applied as a proportion: 8% becomes
  // 10%, not 8.16%.
  Forecast f = compute_forecast(a, PlanRecord{}, what_if(0, 0, 20'000, 0));
  EXPECT_EQ(f.loans[0].payment, 198'226);  // 150,000.00 at 10% for 120 months
  // A month's interest on the full loan: 150,000.00 x 10% / 12 = 1,250.00.
  EXPECT_EQ(f.loans[0].schedule[0].interest, 125'000);
  // The sum would be 101%, so the rate is held at 100%.
  EXPECT_EQ(f.loans[2].payment, amortizing_payment(120'000, 1'000'000, 12));  // 99% + 2 points: 100%
  Forecast lower = compute_forecast(a, PlanRecord{}, what_if(0, 0, -50'000, 0));
  EXPECT_EQ(lower.loans[1].payment, 10'000);  // 1% - 5 points: no interest, 1,200.00 over 12
  EXPECT_EQ(lower.loans[1].schedule[0].interest, 0);
  // The same 5 points take the bank loan from 8% to 3%, well inside the limits, so it gets the
  // full change.
  EXPECT_EQ(lower.loans[0].payment, amortizing_payment(15'000'000, 30'000, 120));
}

TEST(WhatIf, AllFourChangesTogetherWorkedByHand) {
  Assumptions a;
  a.revenue.push_back(stream({100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000,
                              100'000, 100'000, 100'000}));
  a.expenses.push_back({"Rent", 30'000, 0});
  a.loans.push_back({"Bank", LoanProgram::other, -1, 120'000, 120'000, 12, 0, 1});
  a.opening.cash = 1'000'000;
  // Sales 10% lower, costs 10% higher, rates 6 points higher and sales one month late, all in one
  // forecast.
  Forecast f = compute_forecast(a, PlanRecord{}, what_if(-100'000, 100'000, 60'000, 1));
  // Month 1: no sales yet, rent 330.00; month 2: 900.00 of sales, 330.00 of rent, a month's
  // interest at 18% on 1,200.00.
  EXPECT_EQ(f.pnl[pnl_pretax][0], -33'000);
  // The 18.00 of interest is 1,200.00 x 18% / 12.
  EXPECT_EQ(f.pnl[pnl_pretax][1], 90'000 - 33'000 - 1'800);
  EXPECT_EQ(f.loans[0].payment, amortizing_payment(120'000, 180'000, 12));
  // The late start costs year 1 one month of sales, while year 2 has all twelve.
  EXPECT_EQ(f.pnl_years[pnl_revenue][0], 11 * 90'000);
  EXPECT_EQ(f.pnl_years[pnl_revenue][1], 12 * 90'000);
}

TEST(WhatIf, FiguresOfEachScenarioInTheFilesOrder) {
  Assumptions a;
  a.revenue.push_back(stream({100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000, 100'000,
                              100'000, 100'000, 100'000}));
  // At a rate of 0 the loan is repaid at 100.00 a month with no interest, so half the sales leave
  // a net income of exactly 12 x 500.00.
  a.loans.push_back({"Bank", LoanProgram::other, -1, 120'000, 0, 12, 0, 1});
  // The unchanged scenario is put second, so the checks by index would fail if the figures were
  // sorted or the plan's own forecast were put first.
  a.scenarios = {{"Half the sales", -500'000, 0, 0, 0}, {"As planned", 0, 0, 0, 0}};
  std::vector<ScenarioFigures> figures = scenarios_figures(a, PlanRecord{});
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].name, "Half the sales");
  EXPECT_EQ(figures[0].net_income[0], 12 * 50'000);
  EXPECT_EQ(figures[1].name, "As planned");
  Forecast planned = compute_forecast(a, PlanRecord{});
  EXPECT_EQ(figures[1].net_income[2], planned.pnl_years[pnl_net_income][2]);
  EXPECT_EQ(figures[1].dscr[0], planned.dscr[0]);
  EXPECT_EQ(figures[1].lowest_cash, planned.lowest_cash);
  // Year one pays 11 x 100.00 on the loan from 500.00 of sales a month (half the plan's).
  EXPECT_EQ(figures[0].dscr[0], std::optional<int64_t>(545));
  // The twelfth and last payment falls in year 2. Year 3 has no debt to pay, so its ratio is empty
  // and not zero.
  EXPECT_FALSE(figures[0].dscr[2]);
}

}  // namespace
