// The forecast: accounting identities on generated assumptions, the loan
// schedule, and cases worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <numeric>

#include "finance/forecast.h"
#include "finance_generated.h"

namespace {

// The accounting identities of a forecast: the balance sheet balances, cash
// and net income agree across the statements, years add up their months,
// sources equal uses, and each loan repays its principal.
void expect_identities(const Assumptions &a, const Forecast &f) {
  // Amounts are whole cents, so the comparisons are exact, with no tolerance. A failing ASSERT
  // returns from this helper alone; the calling loop goes on to its next run.
  for (int m = 0; m < forecast_months; ++m) {
    ASSERT_EQ(f.balance[bal_total_assets][m], f.balance[bal_total_liabilities][m] + f.balance[bal_total_equity][m])
        << "month " << m + 1;
    ASSERT_EQ(f.cash_flow[cash_ending_cash][m], f.balance[bal_cash][m]) << "month " << m + 1;
    ASSERT_EQ(f.pnl[pnl_net_income][m], f.cash_flow[cash_net_income][m]);
  }
  // Flows add up over a year, while ending cash and the balance lines are levels and take the
  // year's last month: for y = 1 the sums run over indexes 12 to 23 and the levels come from index
  // 23.
  for (int y = 0; y < forecast_years; ++y) {
    for (int l = 0; l < pnl_lines; ++l)
      ASSERT_EQ(f.pnl_years[l][y], std::accumulate(f.pnl[l] + 12 * y, f.pnl[l] + 12 * y + 12, Cents{0}));
    for (int l = 0; l < cash_lines; ++l)
      ASSERT_EQ(f.cash_flow_years[l][y],
                l == cash_ending_cash ? f.cash_flow[l][12 * y + 11]
                                      : std::accumulate(f.cash_flow[l] + 12 * y, f.cash_flow[l] + 12 * y + 12, Cents{0}));
    for (int l = 0; l < bal_lines; ++l) ASSERT_EQ(f.balance_years[l][y], f.balance[l][12 * y + 11]);
  }
  // Equipment and working capital together must use up exactly what the sources bring in.
  ASSERT_EQ(f.sources_total, f.uses_capital + f.uses_working_capital);
  ASSERT_EQ(f.uses_total, f.sources_total);
  ASSERT_EQ(f.loans.size(), a.loans.size());
  // Schedules stand in the order of the loans, so one index serves both lists.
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
    // The first payment falls in the month after the loan is received.
    ASSERT_EQ(s.schedule.front().month, l.month + 1);
    // A schedule ends early only when rounded-up payments paid the balance off first.
    if (s.schedule.size() < static_cast<size_t>(l.term_months)) {
      // For example, 2 cents at no interest over 3 months: 0.67 rounds up to a payment of 1, the
      // balance is gone after two payments, and 1 x 3 covers the 2.
      ASSERT_GE(s.payment * (l.term_months - l.interest_only_months), l.principal);
    }
  }
}

TEST(Forecast, IdentitiesHoldOnGeneratedForecasts) {
  // The seed fixes the engine's sequence, so a failing run number can be repeated. The standard
  // leaves the distributions' algorithms open, so another library may draw other inputs for the
  // same run.
  std::mt19937 rng(1717);
  PlanRecord plan;
  for (int run = 0; run < 400; ++run) {
    Assumptions a = generated_assumptions(rng, plan);
    Forecast f = compute_forecast(a, plan);
    SCOPED_TRACE("run " + std::to_string(run));
    // Generated figures are expected to stay within 64 bits; a name here would mean the forecast
    // stopped at a figure it could not hold.
    ASSERT_EQ(f.beyond, "");
    expect_identities(a, f);
  }
}

// Values at the file's limits, in every list as long as it may be: every
// figure is exact (the identities hold to the cent), or the forecast names
// the first figure that passes 64 bits of cents; nothing wraps.
TEST(Forecast, AtTheFileLimitsEveryFigureIsExactOrNamed) {
  std::mt19937 rng(2063);
  // An initializer_list has no index operator, but its begin() is a pointer. The distribution
  // includes both ends, hence size() - 1.
  auto pick = [&](std::initializer_list<int64_t> values) {
    return values.begin()[std::uniform_int_distribution<size_t>(0, values.size() - 1)(rng)];
  };
  int exact = 0, named = 0;
  for (int run = 0; run < 400; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    PlanRecord plan{};
    // 32767 is the largest signed 16-bit value.
    for (int j = 0; j < job_slots; ++j) plan.jobs[j] = {"Job", 32767, 32767};
    // A float holds whole numbers exactly up to 2^24 and just the even ones from there to 2^25, so
    // 28,000,000 is still exact.
    for (int i = 0; i < equipment_slots; ++i)
      plan.equipment[i] = {32767, "Item", static_cast<float>(pick({0, 1'000'000, 28'000'000}))};
    Assumptions a;
    for (Cents *c : {&a.opening.cash, &a.opening.receivables, &a.opening.fixed_assets, &a.opening.other_debt})
      *c = pick({0, money_max});
    for (int n = static_cast<int>(pick({1, 10, revenue_streams_max})); n > 0; --n) {
      RevenueStream s;
      // pick runs once for the fill, so all months of a stream carry the same amount.
      std::fill(std::begin(s.months), std::end(s.months), pick({0, 100'000, money_max}));
      // Rates are in millionths: -1,000,000 is a fall of 100%, after which nothing is sold.
      s.growth[0] = pick({-1'000'000, 0, growth_max});
      s.growth[1] = pick({0, growth_max});
      // 999,999 leaves a margin of one millionth and 1,000,000 none, the two hardest divisors for
      // the break-even figure.
      s.direct_cost = pick({0, 999'999, 1'000'000});
      a.revenue.push_back(s);
    }
    a.payroll.burden = pick({0, burden_max});
    a.payroll.growth = pick({0, growth_max});
    // Dividing money_max by the head count of 999 keeps the whole line, pay times heads, within
    // money_max.
    for (int n = static_cast<int>(pick({0, staff_max})); n > 0; --n)
      a.payroll.staff.push_back({"Staff", money_max / 999, 999, 1, pick({0, growth_max})});
    for (int n = static_cast<int>(pick({0, 10, expenses_max})); n > 0; --n)
      a.expenses.push_back({"Expense", pick({0, money_max}), pick({0, growth_max}), pick({0, 1'000'000})});
    // Up to 479 interest-only months out of 480 leave a single month to repay the whole principal.
    for (int n = static_cast<int>(pick({0, loans_max})); n > 0; --n)
      a.loans.push_back({"Loan", LoanProgram::other, -1, money_max, pick({0, 1'000'000}), 480,
                         static_cast<int>(pick({0, 479})), 1});
    for (int n = static_cast<int>(pick({0, equity_max})); n > 0; --n) a.equity.push_back({"Equity", money_max, 36});
    a.tax_rate = pick({0, 1'000'000});
    a.working_capital = {365, 365, 365};
    Scenario changes{"", pick({-1'000'000, 0, growth_max}), pick({0, growth_max}), pick({-1'000'000, 1'000'000}),
                     static_cast<int>(pick({0, 12}))};
    Forecast f = compute_forecast(a, plan, changes);
    // Either outcome is right for such inputs. The identities are checked just for a forecast that
    // names no figure, since a named one has passed the range.
    if (f.beyond.empty()) {
      ++exact;
      expect_identities(a, f);
      // What cannot be below zero is not (a wrapped sum would be), and no
      // year is less than one of its months.
      for (int l : {pnl_revenue, pnl_direct_costs, pnl_payroll, pnl_expenses, pnl_depreciation, pnl_interest}) {
        for (int m = 0; m < forecast_months; ++m) {
          ASSERT_GE(f.pnl[l][m], 0) << PnlLineCodes[l] << " " << m;
          ASSERT_GE(f.pnl_years[l][m / 12], f.pnl[l][m]) << PnlLineCodes[l] << " " << m;
        }
      }
      for (int m = 0; m < forecast_months; ++m) {
        // The cost share stops at 100%, so direct costs cannot pass revenue.
        ASSERT_LE(f.pnl[pnl_direct_costs][m], f.pnl[pnl_revenue][m]);
        // Opening assets and debts are a floor here: equipment bought later and loans still owed
        // can add to them but not take away.
        ASSERT_GE(f.balance[bal_fixed_assets][m], a.opening.fixed_assets);
        ASSERT_GE(f.balance[bal_loan_balance][m], a.opening.other_debt);
      }
    } else {
      ++named;
    }
  }
  // Both outcomes must turn up often enough. If the limits or the picked values changed so that
  // one vanished, the loop would still pass while testing half of what it is for.
  EXPECT_GT(exact, 10);
  EXPECT_GT(named, 10);
}

TEST(Forecast, AmortizingPaymentIsTheDoublePrecisionFormula) {
  std::mt19937 rng(7);
  for (int run = 0; run < 20000; ++run) {
    Cents p = std::uniform_int_distribution<Cents>(1, money_max)(rng);
    // Starts at 1 because a zero rate would make the formula 0 / 0; that case is checked after the
    // loop.
    Millionths rate = std::uniform_int_distribution<Millionths>(1, 1'000'000)(rng);
    int k = std::uniform_int_distribution<int>(1, 480)(rng);
    double r = static_cast<double>(rate) / 1e6 / 12.0;
    // Results must match to the cent, so the order of the floating-point operations matters: an
    // equivalent rearrangement may differ in its last bit and tip a rounding. std::round takes
    // halves away from zero.
    double expected = std::round(static_cast<double>(p) * r / (1.0 - std::pow(1.0 + r, -k)));
    ASSERT_EQ(amortizing_payment(p, rate, k), static_cast<Cents>(expected)) << p << " " << rate << " " << k;
  }
  // Without interest the payment is principal over months: 33.33 rounds down to 33, 66.67 up to
  // 67.
  EXPECT_EQ(amortizing_payment(100, 0, 3), 33);
  EXPECT_EQ(amortizing_payment(200, 0, 3), 67);
}

TEST(Forecast, RoundingHalvesAwayFromZeroInBothWidths) {
  struct Case {
    __int128 num, den;
    int64_t want;
  } cases[] = {{5, 10, 1}, {-5, 10, -1}, {4, 10, 0}, {-4, 10, 0}, {15, 10, 2}, {-15, 10, -2}, {7, -2, -4},
               {0, 3, 0}, {-1, 3, 0}, {-2, 3, -1},
               // Beyond 64 bits: 2^70 + 2^69 halves, either sign.
               {(static_cast<__int128>(3) << 69), static_cast<__int128>(1) << 70, 2},
               {-(static_cast<__int128>(3) << 69), static_cast<__int128>(1) << 70, -2}};
  // The message narrows the numerator for printing, so both 128-bit cases show as 0 there.
  for (const Case &c : cases) EXPECT_EQ(round_div(c.num, c.den), c.want) << static_cast<int64_t>(c.num);
  // A quotient is exact in 128 bits; one beyond 64 bits is never narrowed
  // into a wrong figure.
  const __int128 past = static_cast<__int128>(INT64_MAX) + 1;
  // past is 2^63, one more than an int64_t holds. Three halves of it is a whole number, so the
  // wide quotient has to match exactly.
  EXPECT_TRUE(round_div_wide(past * 3, 2) == past + past / 2);
  EXPECT_TRUE(round_div_wide(-past * 6, 4) == -past - past / 2);
  // The quotients are 2^63, one above the largest value, and then -2^63 - 1, one below the
  // smallest.
  EXPECT_THROW(round_div(past * 2, 2), std::overflow_error);
  EXPECT_THROW(round_div(-past * 2 - 2, 2), std::overflow_error);
  // -2^63 itself still fits, so the range check must not be symmetric.
  EXPECT_EQ(round_div(-past * 2, 2), INT64_MIN);
  std::mt19937_64 rng(3);
  for (int i = 0; i < 100000; ++i) {
    // The random shift spreads c over all magnitudes, and halving keeps it within 2^62. With f
    // standing for factors from -20 to 20 in millionths, some products fit 64 bits and others do
    // not, so both branches below are reached.
    int64_t c = static_cast<int64_t>(rng() >> (rng() % 64)) * (rng() % 2 ? 1 : -1) / 2;
    int64_t f = static_cast<int64_t>(rng() % 40'000'000) - 20'000'000;
    // The 128-bit quotient serves as the reference for round_product.
    __int128 exact = round_div_wide(static_cast<__int128>(c) * f, 1'000'000);
    if (exact >= INT64_MIN && exact <= INT64_MAX) {
      ASSERT_TRUE(round_product(c, f, 1'000'000) == exact) << c << " " << f;
    } else {
      ASSERT_THROW(round_product(c, f, 1'000'000), std::overflow_error) << c << " " << f;
    }
  }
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
  // 198,226 less 125,000 of interest; as the balance falls, the principal share grows.
  EXPECT_EQ(s.schedule[0].principal, 73'226);
  EXPECT_EQ(s.schedule[0].balance, 15'000'000 - 73'226);
  // Leaves out the last payment, which takes whatever rounding left over.
  for (size_t i = 0; i + 1 < s.schedule.size(); ++i) EXPECT_EQ(s.schedule[i].payment, 198'226);
  // The schedule runs its full term, from month 2 to 121, although the forecast itself covers 36
  // months.
  EXPECT_EQ(s.schedule.back().month, 121);
  EXPECT_EQ(s.schedule.back().balance, 0);
}

}  // namespace

namespace {

TEST(Forecast, LossesGiveBackTaxPaidEarlier) {
  Assumptions a;
  // Sales in month 1 alone; the rent then makes every later month a loss.
  a.revenue.push_back(stream({100'000}));
  a.expenses.push_back({"Rent", 30'000, 0});
  a.tax_rate = 250'000;
  Forecast f = compute_forecast(a, PlanRecord{});
  // Pre-tax 700.00, then -300.00 a month: cumulative 700, 400, 100, -200, ...
  const Cents want[] = {17'500, -7'500, -7'500, -2'500, 0, 0};
  // Each month's tax is 25% of the cumulative profit, not below zero, less the tax booked so far:
  // 175.00 on 700, then 100.00 on 400 gives back 75.00. In month 4 the cumulative figure falls
  // below zero, so the remaining 25.00 comes back and later losses bring nothing.
  for (int m = 0; m < 6; ++m) EXPECT_EQ(f.pnl[pnl_tax][m], want[m]) << "month " << m + 1;
  // The year as a whole loses 2,600.00, so its tax adds up to nothing and net income equals the
  // pre-tax loss.
  EXPECT_EQ(f.pnl_years[pnl_tax][0], 0);
  EXPECT_EQ(f.pnl_years[pnl_net_income][0], 100'000 - 12 * 30'000);
}

TEST(Forecast, GrowthRoundsEachYearOnTheOneBefore) {
  Assumptions a;
  RevenueStream s = stream({333, 1});
  s.growth[0] = 500'000;   // 333 -> 499.5 -> 500; 1 -> 1.5 -> 2
  s.growth[1] = -500'000;  // 500 -> 250; 2 -> 1
  a.revenue.push_back(s);
  a.expenses.push_back({"Power", 10'001, 100'000});  // 100.01, 110.011 -> 110.01, 121.0121 -> 121.01
  Forecast f = compute_forecast(a, PlanRecord{});
  // Index 12 opens year two and 24 year three, and each year starts from the rounded cents of the
  // year before. Staff lines round otherwise; see PayrollRaisesAndStaffLinesWorkedByHand.
  EXPECT_EQ(f.pnl[pnl_revenue][12], 500);
  EXPECT_EQ(f.pnl[pnl_revenue][13], 2);
  EXPECT_EQ(f.pnl[pnl_revenue][24], 250);
  EXPECT_EQ(f.pnl[pnl_revenue][25], 1);
  EXPECT_EQ(f.pnl[pnl_expenses][0], 10'001);
  EXPECT_EQ(f.pnl[pnl_expenses][12], 11'001);
  EXPECT_EQ(f.pnl[pnl_expenses][35], 12'101);
}

TEST(Forecast, EquipmentIsBoughtAndWrittenOffToTheCent) {
  PlanRecord plan{};
  plan.equipment[0] = {1, "Oven", 100.0f};
  plan.equipment[1] = {3, "Tray", 0.1f};     // 3 x 0.100000001... = 0.30
  plan.equipment[2] = {1, "Pin", 0.125f};    // 12.5 cents: to even, as "%.2f" prints it
  // 0.125 is exact in binary, so this is a true tie, unlike most prices with decimals.
  plan.equipment[3] = {0, "after the end mark", 5000.0f};
  // The unit price is rounded to cents first and then multiplied, so the error of the float does
  // not grow with the quantity.
  EXPECT_EQ(equipment_cost(plan.equipment[1]), 30);
  EXPECT_EQ(equipment_cost(plan.equipment[2]), 12);
  // A line multiplies out as printed: 75 x 8,529.64, not 75 x 8,529.6396484375.
  EXPECT_EQ(equipment_cost({75, "Bicycle", 8529.64f}), 63'972'300);
  Assumptions a;
  a.capital.life_years = 1;
  a.capital.items.push_back({1, 3, 2});
  Forecast f = compute_forecast(a, plan);
  // 100.00 and 0.12 in month 1; the line with quantity 0 ends the list, so its 5,000.00 is not
  // bought.
  EXPECT_EQ(f.cash_flow[cash_capital_purchases][0], 10'012);
  EXPECT_EQ(f.cash_flow[cash_capital_purchases][2], 30);
  // 100.00 and 0.12 over 12 months: 8.33 and 0.01 for 11, then 8.37 and 0.01.
  EXPECT_EQ(f.pnl[pnl_depreciation][0], 833 + 1 + 0);
  EXPECT_EQ(f.pnl[pnl_depreciation][11], 837 + 1 + 1);  // the trays' first 0.01 a month from month 3
  EXPECT_EQ(f.pnl[pnl_depreciation][12], 1);
  // 30 cents over 24 months is 1.25, rounded to 1. After 23 months 7 cents remain, and they fall
  // in month 26, index 25.
  EXPECT_EQ(f.pnl[pnl_depreciation][25], 30 - 23 * 1);  // their 24th month takes the rest
  EXPECT_EQ(f.pnl[pnl_depreciation][26], 0);
  EXPECT_EQ(f.uses_capital, 10'042);
}

TEST(Forecast, WorkingCapitalFollowsTheMonthsFigures) {
  Assumptions a;
  a.revenue.push_back(stream({300'000}, 400'000));
  a.expenses.push_back({"Rent", 30'000, 0});
  // The order is receivables, payables, inventory, as the figures show with a month of 30 days:
  // 300,000 x 45 / 30 = 450,000 receivable, 120,000 of direct costs x 15 / 30 = 60,000 in stock,
  // and 150,000 of costs x 30 / 30 payable.
  a.working_capital = {45, 30, 15};
  Forecast f = compute_forecast(a, PlanRecord{});
  EXPECT_EQ(f.balance[bal_receivables][0], 450'000);
  EXPECT_EQ(f.balance[bal_inventory][0], 60'000);
  EXPECT_EQ(f.balance[bal_payables][0], 150'000);
  // More receivables and stock tie up cash and more payables free it, so a month with a profit of
  // 1,500.00 ends with 2,100.00 less cash.
  EXPECT_EQ(f.cash_flow[cash_operating_cash][0], (300'000 - 120'000 - 30'000) - 450'000 - 60'000 + 150'000);
  // Month 2 sells nothing: the balances fall back to the rent's payables alone.
  EXPECT_EQ(f.cash_flow[cash_change_receivables][1], -450'000);
  EXPECT_EQ(f.balance[bal_payables][1], 30'000);
}

TEST(Forecast, LoanScheduleWorkedByHand) {
  Assumptions a;
  a.loans.push_back({"Short", LoanProgram::micro, -1, 100'000, 120'000, 3, 0, 1});
  a.loans.push_back({"Free", LoanProgram::other, -1, 120'000, 0, 12, 2, 35});
  Forecast f = compute_forecast(a, PlanRecord{});
  // 1,000.00 at 12% for 3 months: r = 0.01, payment 340.02; the last takes the rest.
  const LoanSchedule &s = f.loans[0];
  EXPECT_EQ(s.payment, 34'002);
  ASSERT_EQ(s.schedule.size(), 3u);
  // Interest is 1% of the balance before, rounded: 66,998 gives 670 and 33,666 gives 337. The last
  // payment is the remaining 33,666 plus 337, one cent above the regular 34,002.
  const LoanPayment want[] = {{2, 34'002, 1'000, 33'002, 66'998}, {3, 34'002, 670, 33'332, 33'666},
                              {4, 34'003, 337, 33'666, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.schedule[i].month, want[i].month);
    EXPECT_EQ(s.schedule[i].payment, want[i].payment);
    EXPECT_EQ(s.schedule[i].interest, want[i].interest);
    EXPECT_EQ(s.schedule[i].principal, want[i].principal);
    EXPECT_EQ(s.schedule[i].balance, want[i].balance);
  }
  // 1,200.00 at no interest, two months interest only, then 120.00 for ten; past month 36.
  const LoanSchedule &z = f.loans[1];
  // The two interest-only months shorten the repayment: 120,000 over 10 months, not 12.
  EXPECT_EQ(z.payment, 12'000);
  ASSERT_EQ(z.schedule.size(), 12u);
  EXPECT_EQ(z.schedule[0].month, 36);
  // Interest only, at a rate of zero, leaves nothing to pay, yet the month keeps its entry in the
  // schedule.
  EXPECT_EQ(z.schedule[0].payment, 0);
  EXPECT_EQ(z.schedule[2].principal, 12'000);
  EXPECT_EQ(z.schedule.back().month, 47);
  // Month 36 is the first interest-only month, so the forecast ends with the full principal still
  // owed.
  EXPECT_EQ(f.balance[bal_loan_balance][35], 120'000);
  LoanYear y3 = loan_year(z, 3);
  EXPECT_EQ(y3.payments, 0);
  EXPECT_EQ(y3.ending_balance, 120'000);
  EXPECT_EQ(loan_year(z, 2).ending_balance, 0);  // not yet received
  // All three payments fall in months 2 to 4, so year one repays the whole loan.
  EXPECT_EQ(loan_year(s, 1).principal, 100'000);
}

TEST(Forecast, RatiosWorkedByHand) {
  PlanRecord plan{};
  plan.jobs[0] = {"Clerk", 2000, 1};
  Assumptions a;
  a.revenue.push_back(stream({1'000'000, 1'000'000, 1'000'000, 1'000'000, 1'000'000, 1'000'000, 1'000'000,
                              1'000'000, 1'000'000, 1'000'000, 1'000'000, 1'000'000},
                             400'000));
  a.payroll.burden = 100'000;
  a.expenses.push_back({"Rent", 100'000, 0});
  a.loans.push_back({"Short", LoanProgram::micro, -1, 100'000, 120'000, 3, 0, 1});
  a.equity.push_back({"Owner", 50'000, 1});
  a.opening.cash = 10'000;
  Forecast f = compute_forecast(a, plan);
  // 2,000.00 plus 10% burden. The plan holds pay in whole units, the forecast in cents.
  EXPECT_EQ(f.pnl[pnl_payroll][0], 220'000);
  // Year 1: cash for debt service 33,600.00 against 1,020.07 paid.
  EXPECT_EQ(*f.dscr[0], 3294);
  // The ratio is kept in hundredths: 33,600.00 / 1,020.07 = 32.94 is stored as 3294. The loan is
  // paid off in month 4, so later years have no payments to divide by and their ratio is empty.
  EXPECT_FALSE(f.dscr[1]);
  EXPECT_FALSE(f.dscr[2]);
  // Fixed costs 38,400.00 + 20.07 interest at a margin of 60%: a month.
  EXPECT_EQ(*f.break_even_monthly_revenue, 533'612);  // round(3842007 x 12000000 / (7200000 x 12))
  // Month 1 takes in the loan and the equity and earns 2,800.00 before any payment is due. Later
  // months earn more than the 340.02 payment, so cash keeps rising and the first month stays the
  // lowest.
  EXPECT_EQ(f.lowest_cash, 10'000 + 50'000 + 100'000 + (1'000'000 - 400'000 - 220'000 - 100'000));
  EXPECT_EQ(f.lowest_cash_month, 1);
  // Loan and equity count as sources, the opening cash does not. With no equipment in the plan,
  // everything goes to working capital.
  EXPECT_EQ(f.sources_total, 150'000);
  EXPECT_EQ(f.uses_working_capital, 150'000);
  // The opening net worth of 100.00 counts as paid in, together with the owner's 500.00.
  EXPECT_EQ(f.balance[bal_paid_in_capital][0], 60'000);
}

TEST(Forecast, NoRevenueOrMarginHasNoBreakEven) {
  Assumptions a;
  EXPECT_FALSE(compute_forecast(a, PlanRecord{}).break_even_monthly_revenue);
  // A direct cost of 100% leaves no margin, so no amount of sales would cover fixed costs.
  a.revenue.push_back(stream({100}, 1'000'000));
  EXPECT_FALSE(compute_forecast(a, PlanRecord{}).break_even_monthly_revenue);
}

}  // namespace

namespace {

TEST(Forecast, PayrollRaisesAndStaffLinesWorkedByHand) {
  PlanRecord plan{};
  plan.jobs[0] = {"Baker", 2000, 2};
  Assumptions a;
  a.payroll.burden = 100'000;
  a.payroll.growth = 50'000;  // raises on the plan's jobs only
  // Job 0 starts in month 14. Raises go by the forecast's years, not by the start month, so its
  // first pay is already raised: 440,000 x 1.05 = 462,000.
  a.payroll.jobs.push_back({0, 14});
  // The owners: 3 x 3,333.33 with their own raises of 10% from month 2;
  // a cent a month raised by half twice is rounded once (2.25 -> 2), not
  // year on year (1.5 -> 2 -> 3).
  a.payroll.staff.push_back({"Owners", 333'333, 3, 2, 100'000});
  Forecast f = compute_forecast(a, plan);
  // The owners cost 3 x 333,333 x 1.1 = 1,099,998.9, rounded once to 1,099,999, and nothing in
  // month 1, before they start. The second figure of the sums is the job from month 14 on.
  struct Month {
    int m;
    Cents payroll;
  } want[] = {{1, 0},
              {2, 1'099'999},
              {12, 1'099'999},
              {13, 1'209'999},
              {14, 1'209'999 + 462'000},
              {25, 1'330'999 + 485'100},
              {36, 1'330'999 + 485'100}};
  for (const Month &w : want) EXPECT_EQ(f.pnl[pnl_payroll][w.m - 1], w.payroll) << "month " << w.m;
  EXPECT_EQ(job_monthly_cost(plan.jobs[0], a.payroll, 1), 440'000);
  // Year two gives 1.5, rounded to 2. Year three starts again from the unrounded cent, 1 x 1.5 x
  // 1.5 = 2.25, and gives 2 as well.
  EXPECT_EQ(staff_monthly_cost({"", 1, 1, 1, 500'000}, 0, 2), 2);
  EXPECT_EQ(staff_monthly_cost({"", 1, 1, 1, 500'000}, 0, 3), 2);
  // A cut of 100% a year leaves nothing to pay in years two and three.
  EXPECT_EQ(staff_monthly_cost({"", 500'000, 2, 1, -1'000'000}, 200'000, 2), 0);
}

TEST(Forecast, CostsThatFollowSalesWorkedByHand) {
  Assumptions a;
  a.revenue.push_back(stream({100'000, 33'333}));
  a.revenue.push_back(stream({0, 0, 50'000}));
  a.expenses.push_back({"Card fees", 1'000, 100'000, 27'500});  // 10.00 a month and 2.75% of sales
  a.working_capital.payable_days = 30;
  Forecast f = compute_forecast(a, PlanRecord{});
  // The share is taken of the month's total sales and rounded on its own: 100,000 x 2.75% = 2,750.
  EXPECT_EQ(f.pnl[pnl_expenses][0], 1'000 + 2'750);
  EXPECT_EQ(f.pnl[pnl_expenses][1], 1'000 + 917);    // 9.166575
  EXPECT_EQ(f.pnl[pnl_expenses][2], 1'000 + 1'375);  // of both streams' revenue
  EXPECT_EQ(f.pnl[pnl_expenses][3], 1'000);
  // Month 13 repeats the sales of month 1. The 10% growth raises just the monthly amount, from
  // 1,000 to 1,100; the part that follows sales moves with sales alone.
  EXPECT_EQ(f.pnl[pnl_expenses][12], 1'100 + 2'750);
  EXPECT_EQ(f.balance[bal_payables][0], 3'750);  // the month's expenses, all of them
  // Break-even counts the part that follows sales among year one's costs.
  Cents fixed = f.pnl_years[pnl_expenses][0];
  EXPECT_EQ(fixed, 12 * 1'000 + 2'750 + 917 + 1'375);
  // With no direct costs the margin is all of the 183,333 sold, so the two factors cancel and
  // break-even is a twelfth of the year's costs: 17,042 / 12, rounded to 1,420.
  EXPECT_EQ(*f.break_even_monthly_revenue,
            round_div(static_cast<__int128>(fixed) * 183'333, static_cast<__int128>(183'333) * 12));
}

}  // namespace
