// The lender's stress test: a stress's coverage and cash at, just under and
// just over the floors; the findings and the count of stresses passed; the
// revenue change that passes found a step and a bisection at a time; the
// rules' stress list.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "check/stress.h"
#include "finance/forecast.h"
#include "finance_generated.h"
#include "support.h"

namespace {

const std::string kRulesPath = std::string(PLANWORK_SOURCE_DIR) + "/share/planwork/RULES.JSON";

Rules rules_with_stress(std::vector<Scenario> stress) {
  Rules r;
  std::string why;
  EXPECT_TRUE(load_rules(kRulesPath, r, why)) << why;
  r.stress = std::move(stress);
  return r;
}

const Scenario kSalesLower{"Sales 10% lower", -100'000, 0, 0, 0};
const Scenario kLate{"Sales 3 months late", 0, 0, 0, 3};

// Sales of `first` in month 1 alone, none in years two and three.
Assumptions one_sale(Cents first) {
  Assumptions a;
  a.start_year = 2027;
  RevenueStream s;
  s.months[0] = first;
  s.growth[0] = -1'000'000;
  a.revenue.push_back(s);
  return a;
}

// With a loan of 10,000.00 at no interest repaid in ten payments within
// year one: its coverage is the sales / 10,000.
Assumptions one_sale_and_a_loan(Cents first) {
  Assumptions a = one_sale(first);
  a.loans.push_back({"Bank", LoanProgram::other, -1, 1'000'000, 0, 10, 0, 1});
  return a;
}

// With rent of 1,000.00 a month: the lowest cash is the sales less
// 36,000.00, in month 36.
Assumptions one_sale_and_rent(Cents first) {
  Assumptions a = one_sale(first);
  a.expenses.push_back({"Rent", 100'000, 0});
  return a;
}

TEST(StressTest, CoverageAndCashAtAndAroundTheFloors) {
  Rules rules = rules_with_stress({kSalesLower});
  ASSERT_EQ(rules.dscr_floor, 115);
  struct Case {
    const char *name;
    Assumptions a;
    bool passes;
    std::string finding;
  } cases[] = {
      {"coverage 1.15 at the floor", one_sale_and_a_loan(1'277'778), true, ""},  // 0.9 x: 11,500.00
      {"coverage 1.16 over it", one_sale_and_a_loan(1'288'889), true, ""},
      {"coverage 1.14 under it", one_sale_and_a_loan(1'266'667), false,
       "warning: Stress 'Sales 10% lower': the first year's debt service coverage is 1.14, under the floor of 1.15; "
       "a test lenders commonly run (not an SBA rule): show how the payments are met all the same, with a "
       "reserve, lower payments or lower costs."},
      // Held on the exact value, and said with the digits that show it:
      // two decimals would make these 1.15, the floor they fail.
      {"coverage 1.145, a half under", one_sale_and_a_loan(1'272'222), false,
       "warning: Stress 'Sales 10% lower': the first year's debt service coverage is 1.145, under the floor of 1.15; "
       "a test lenders commonly run (not an SBA rule): show how the payments are met all the same, with a "
       "reserve, lower payments or lower costs."},
      {"coverage 1.149999, a cent under", one_sale_and_a_loan(1'277'777), false,
       "warning: Stress 'Sales 10% lower': the first year's debt service coverage is 1.149999, under the floor of "
       "1.15; a test lenders commonly run (not an SBA rule): show how the payments are met all the same, with a "
       "reserve, lower payments or lower costs."},
      {"coverage 1.150001, a cent over", one_sale_and_a_loan(1'277'779), true, ""},
      {"cash 0.00 at its floor", one_sale_and_rent(4'000'000), true, ""},
      {"cash a cent short", one_sale_and_rent(3'999'999), false,
       "warning: Stress 'Sales 10% lower': cash runs out: the lowest cash is -$0.01 in 2029-12; a test lenders "
       "commonly run (not an SBA rule): show how the payments are met all the same, with a reserve, lower "
       "payments or lower costs."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Sensitivity s = sensitivity_of(PlanRecord{}, c.a, rules);
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.rows[0].kind, SensitivityKind::planned);
    EXPECT_TRUE(s.rows[0].passes());
    EXPECT_EQ(s.rows[1].passes(), c.passes);
    std::vector<Finding> found = stress_findings(s, c.a);
    ASSERT_EQ(found.size(), c.passes ? 0u : 1u);
    if (!c.passes) { EXPECT_EQ(finding_line(found[0]), c.finding); }
    StressTally t = stress_tally(s);
    EXPECT_EQ(t.run, 1);
    EXPECT_EQ(t.passed, c.passes ? 1 : 0);
  }
}

TEST(StressTest, TheCheckCountsTheStressesPassed) {
  Rules rules = rules_with_stress({kSalesLower, kLate, {"Sales 20% lower", -200'000, 0, 0, 0}});
  Assumptions a = one_sale_and_a_loan(1'288'889);  // late sales still fall in year one
  a.scenarios.push_back({"Half the sales", -500'000, 0, 0, 0});
  Forecast f = compute_forecast(a, PlanRecord{});
  PlanRecord p{};
  std::vector<Finding> all = check_plan(p, &a, &f, rules);
  Sensitivity s = sensitivity_of(p, a, rules);
  // The plan's own scenarios are shown beside the stresses but not judged by the check.
  ASSERT_EQ(s.rows.size(), 5u);
  EXPECT_EQ(s.rows[4].kind, SensitivityKind::scenario);
  EXPECT_FALSE(s.rows[4].passes());
  for (const Finding &x : all) EXPECT_EQ(x.subject.find("Half"), std::string::npos);
  StressTally t = stress_tally(s);
  EXPECT_EQ(stress_tally(all, rules).passed, t.passed);
  std::string summary = findings_summary(all, rules, &t);
  EXPECT_NE(summary.find("; passes 2 of 3 stress cases; rules of SBA fiscal year 2026"), std::string::npos) << summary;
  Rules none = rules_with_stress({});
  StressTally zero = stress_tally(sensitivity_of(p, a, none));
  EXPECT_NE(findings_summary(all, none, &zero).find("; no stress cases in the rules; "), std::string::npos);
  EXPECT_EQ(findings_summary(all, rules).find("stress"), std::string::npos);
}

TEST(StressTest, WhatItWouldTakeIsFoundToATenthOfAPercent) {
  // 1,266,667 of sales 9.2% lower is 1,150,134: coverage 1.150134; 9.3% lower
  // is 1,148,867, under 1.15 though two decimals round it to 1.15.
  Assumptions a = one_sale_and_a_loan(1'266'667);
  EXPECT_EQ(revenue_change_to_pass(PlanRecord{}, a, kSalesLower, 115), std::optional<Millionths>(-92'000));
  // A floor above what the sales give: 2.7% more sales give 1,300,867,
  // coverage 1.300867 (2.6% more: 1,299,600, under 1.30).
  EXPECT_EQ(revenue_change_to_pass(PlanRecord{}, a, kSalesLower, 130), std::optional<Millionths>(27'000));
  // Sales against stock: coverage wants more sales, the stock they tie up
  // (a year's direct costs) wants less: the plan passes only between. The
  // first step up that passes is the answer, not sales doubled (which fail).
  Assumptions stock = one_sale(0);
  stock.revenue[0] = stream({200'000, 200'000, 200'000, 200'000, 200'000, 200'000, 200'000, 200'000, 200'000, 200'000,
                             200'000, 200'000},
                            500'000);
  stock.working_capital.inventory_days = 365;
  stock.opening.cash = 200'000;
  stock.loans.push_back({"Bank", LoanProgram::other, -1, 1'000'000, 0, 10, 0, 1});
  EXPECT_EQ(revenue_change_to_pass(PlanRecord{}, stock, kSalesLower, 115), std::optional<Millionths>(-41'000));
  EXPECT_FALSE(sensitivity_row(PlanRecord{}, stock, SensitivityKind::stress, {"Doubled", 1'000'000, 0, 0, 0}, 115).passes());
  // Three months without sales against rent: no sales are enough.
  Assumptions rent = one_sale_and_rent(10'000'000);
  EXPECT_EQ(revenue_change_to_pass(PlanRecord{}, rent, kLate, 115), std::nullopt);

  Rules rules = rules_with_stress({kSalesLower, kLate});
  struct Case {
    Assumptions a;
    std::string sentence;
  } cases[] = {
      {a,
       "Sales 10% lower: the first year's debt service coverage is 1.14, under the floor of 1.15. The plan passes "
       "this stress with sales down to 9.2% below the forecast, no lower."},
      {rent,
       "Sales 3 months late: cash runs out: the lowest cash is -$3,000 in 2027-03. No sales up to twice the "
       "forecast make the plan pass this stress."},
  };
  for (const Case &c : cases) {
    Sensitivity s = sensitivity_of(PlanRecord{}, c.a, rules);
    const SensitivityRow *failing = nullptr;
    for (const SensitivityRow &r : s.rows)
      if (!r.passes()) failing = &r;
    ASSERT_TRUE(failing);
    EXPECT_EQ(stress_sentence(PlanRecord{}, c.a, s, *failing), c.sentence);
  }
}

TEST(StressTest, RulesListTheLendersStressesAndRefuseBadOnes) {
  Rules shipped = rules_with_stress({});
  std::string why;
  ASSERT_TRUE(load_rules(kRulesPath, shipped, why));
  ASSERT_EQ(shipped.stress.size(), 5u);
  const Scenario want[] = {{"Sales 10% lower", -100'000, 0, 0, 0},
                           {"Sales 20% lower", -200'000, 0, 0, 0},
                           {"Costs 10% higher", 0, 100'000, 0, 0},
                           {"Rates 2 points higher", 0, 0, 20'000, 0},
                           {"Sales 3 months late", 0, 0, 0, 3}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(shipped.stress[i].name, want[i].name);
    EXPECT_EQ(shipped.stress[i].revenue_change, want[i].revenue_change);
    EXPECT_EQ(shipped.stress[i].cost_change, want[i].cost_change);
    EXPECT_EQ(shipped.stress[i].rate_change, want[i].rate_change);
    EXPECT_EQ(shipped.stress[i].revenue_delay_months, want[i].revenue_delay_months);
  }
  using nlohmann::json;
  json good = json::parse(read_file(kRulesPath));
  const std::pair<std::function<void(json &)>, std::string> cases[] = {
      {[](json &j) { j.erase("stress"); }, "stress: missing"},
      {[](json &j) { j["stress"] = json::object(); }, "stress: not a list"},
      {[](json &j) { j["stress"][3]["rate_change"] = 2; }, "stress[3].rate_change: not from -1 to 1"},
      {[](json &j) { j["stress"][1]["name"] = "Sales 10% lower"; },
       "stress[1].name: the name of another scenario (names are unique)"},
      {[](json &j) { j["stress"][0].erase("name"); }, "stress[0].name: missing (it must be given)"},
      {[](json &j) { j["stress"][4]["revenue_delay_months"] = 13; }, "stress[4].revenue_delay_months: not from 0 to 12"},
  };
  for (const auto &[change, refusal] : cases) {
    json j = good;
    change(j);
    Rules r;
    EXPECT_FALSE(parse_rules(j.dump(), r, why));
    EXPECT_EQ(why, refusal);
  }
}

}  // namespace

TEST(StressTest, AStressPastWhatTheForecastHoldsPassesNothing) {
  // A hundred expenses that each follow all the sales of fifty streams at
  // the limits: the plan itself fits, costs eleven times higher do not. The
  // stress is then short and said to be past the forecast, never judged on
  // figures that are not there.
  RevenueStream big;
  std::fill(std::begin(big.months), std::end(big.months), money_max);
  big.growth[0] = big.growth[1] = growth_max;
  Assumptions a;
  a.start_year = 2027;
  a.revenue.assign(revenue_streams_max, big);
  a.expenses.assign(expenses_max, Expense{"All of it", 0, 0, 1'000'000});
  PlanRecord p{};
  ASSERT_EQ(forecast_problem(a, p), "");
  Rules rules = rules_with_stress({{"Everything dearer", growth_max, growth_max, 0, 0}, kSalesLower});
  Sensitivity s = sensitivity_of(p, a, rules);
  ASSERT_EQ(s.rows.size(), 3u);
  EXPECT_FALSE(s.rows[0].beyond());
  EXPECT_TRUE(s.rows[1].beyond());
  EXPECT_FALSE(s.rows[1].passes());
  EXPECT_FALSE(s.rows[2].beyond());  // short too, on its figures: the costs run far past the sales
  std::vector<Finding> found = stress_findings(s, a);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(finding_line(found[1]).find("cash runs out"), std::string::npos) << finding_line(found[1]);
  EXPECT_EQ(finding_line(found[0]).rfind("warning: Stress 'Everything dearer': under it the forecast's pnl.expenses of "
                                         "year 3 goes past what the forecast holds, so the plan cannot be judged under it",
                                         0),
            0u)
      << finding_line(found[0]);
}
