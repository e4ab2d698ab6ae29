// Companion text: exact reading of money and fractions, every refusal named
// by field and rule, and writing back what was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "finance/forecast.h"

#include "finance/companion.h"
#include "finance_generated.h"

namespace {

// Builds the plan that the companion texts refer to by slot. Its sizes are fixed by the refusals
// expected later: three jobs give "slots 0 to 2", four pieces of equipment give "slots 0 to 3".
// PlanRecord p{} zeroes the rest, so a list filled further here changes which slot numbers are
// refused.
PlanRecord plan_with_lists() {
  PlanRecord p{};
  for (int j = 0; j < 3; ++j) p.jobs[j] = {"Job", 2000, 1};
  for (int i = 0; i < 4; ++i) p.equipment[i] = {1, "Item", 100.0f};
  store_text(p.funds[0].source, "Owners");
  store_text(p.funds[1].source, "Bank");
  // A lone blank instead of a zero byte: the case with "fund_slot": 2 expects this source to be
  // refused as empty, so blanks must count as no text.
  p.funds[2].source[0] = ' ';
  return p;
}

// Reads a companion text against the shared plan. 2030 and 7 are the year and month that stand in
// when the text gives no "start"; the first test sees them again as "2030-07".
bool parse(const std::string &text, Assumptions &a, std::string &error) {
  // Built on the first call and then kept. It is const because the tests that go through this
  // helper share it; a test that needs to alter a plan makes its own copy.
  static const PlanRecord plan = plan_with_lists();
  return parse_companion(text, plan, 2030, 7, a, error);
}

// One text that uses the sections of the file together, followed by checks on the stored integers.
// Money is kept in cents and fractions in millionths, so the expected values are whole numbers and
// are compared with no tolerance.
TEST(Companion, ReadsMoneyAndFractionsExactly) {
  Assumptions a;
  std::string error;
  // ASSERT, not EXPECT: the checks below index into the lists that were read, and after a refusal
  // those lists might be empty.
  ASSERT_TRUE(parse(R"({"planwork_finance": 1,
    "opening": {"cash": 1234.56, "payables": 0.1, "other_debt": 1e3, "inventory": 12.50},
    "revenue": [{"name": "Shop", "months": [0.07, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999999999.99],
                 "growth": [-1, 0.000001], "direct_cost": 0.4}],
    "payroll": {"burden": 0.0765, "growth": -0.05, "jobs": [{"slot": 2, "start_month": 36}],
                "staff": [{"name": "Owners", "monthly": 4500.5, "count": 2, "start_month": 4, "growth": 0.03},
                          {"monthly": 999999999.99}]},
    "expenses": [{"name": "Card fees", "percent_of_revenue": 0.0275}, {"monthly": 1}],
    "capital": {"items": [{"slot": 3, "life_years": 40}]},
    "loans": [{"principal": 150000, "annual_rate": 0.1, "term_months": 120, "fund_slot": 1, "program": "504"}],
    "equity": [{"amount": 0.01, "month": 2}],
    "tax_rate": 2.5e-1, "new_business": true,
    "working_capital": {"receivable_days": 365, "payable_days": 30.0},
    "scenarios": [{"name": "Slow", "revenue_change": -0.15, "revenue_delay_months": 2},
                  {"name": "Dear", "cost_change": 1e-1, "rate_change": -0.005}]})", a, error))
      << error;
  // 1234.56 becomes 123456 cents. Amounts such as 0.1 and 0.07 have no exact binary form, so these
  // equalities also show that no cent is lost on the way, and 1e3 shows that an exponent is
  // accepted.
  EXPECT_EQ(a.opening.cash, 123456);
  EXPECT_EQ(a.opening.payables, 10);
  EXPECT_EQ(a.opening.other_debt, 100000);
  EXPECT_EQ(a.opening.inventory, 1250);
  EXPECT_EQ(a.revenue[0].months[0], 7);
  // 999999999.99 is the largest amount allowed, 99,999,999,999 cents, which is already more than
  // 32 bits hold.
  EXPECT_EQ(a.revenue[0].months[11], money_max);
  // -1 is the lowest growth allowed and 0.000001 the smallest step: they become -1,000,000 and 1
  // millionths. A seventh decimal could not be stored, which is why such a fraction is refused in
  // the next test.
  EXPECT_EQ(a.revenue[0].growth[0], -1'000'000);
  EXPECT_EQ(a.revenue[0].growth[1], 1);
  EXPECT_EQ(a.payroll.burden, 76'500);
  EXPECT_EQ(a.payroll.jobs[0].slot, 2);
  EXPECT_EQ(a.payroll.growth, -50'000);
  ASSERT_EQ(a.payroll.staff.size(), 2u);
  EXPECT_EQ(a.payroll.staff[0].name, "Owners");
  EXPECT_EQ(a.payroll.staff[0].monthly, 450'050);
  EXPECT_EQ(a.payroll.staff[0].count, 2);
  EXPECT_EQ(a.payroll.staff[0].start_month, 4);
  EXPECT_EQ(a.payroll.staff[0].growth, 30'000);
  // Absent: a count of 1 from month 1, no raises.
  EXPECT_EQ(a.payroll.staff[1].count, 1);
  EXPECT_EQ(a.payroll.staff[1].start_month, 1);
  EXPECT_EQ(a.payroll.staff[1].growth, 0);
  EXPECT_EQ(a.expenses[0].percent_of_revenue, 27'500);
  // An expense may give a share of revenue, a monthly amount or both; the one left out reads as 0,
  // as the two entries here show from either side.
  EXPECT_EQ(a.expenses[0].monthly, 0);
  EXPECT_EQ(a.expenses[1].percent_of_revenue, 0);
  // The text gives capital only a list of items, so month 1 and a life of 5 years are the
  // defaults.
  EXPECT_EQ(a.capital.month, 1);
  EXPECT_EQ(a.capital.life_years, 5);
  // An item without a month of its own keeps 0 and is not filled in from capital.month, which is 1
  // here. Code that uses an item must tell the two apart.
  EXPECT_EQ(a.capital.items[0].month, 0);
  EXPECT_EQ(a.loans[0].program, LoanProgram::sba_504);
  EXPECT_EQ(a.loans[0].month, 1);
  EXPECT_EQ(a.tax_rate, 250'000);
  // Written as 30.0 in the text: a whole number may carry a decimal point as long as nothing
  // follows it but zeros. The next test has 1.5 and 2.5 refused.
  EXPECT_EQ(a.working_capital.payable_days, 30);
  ASSERT_EQ(a.scenarios.size(), 2u);
  EXPECT_EQ(a.scenarios[0].name, "Slow");
  EXPECT_EQ(a.scenarios[0].revenue_change, -150'000);
  EXPECT_EQ(a.scenarios[0].cost_change, 0);
  EXPECT_EQ(a.scenarios[0].revenue_delay_months, 2);
  EXPECT_EQ(a.scenarios[1].cost_change, 100'000);
  EXPECT_EQ(a.scenarios[1].rate_change, -5'000);
  // No start: the month given as today's next.
  EXPECT_FALSE(a.start_given);
  // Forecast months count from 1, so month 1 is the start itself. Month 36 lies 35 months later:
  // July to December 2030 are months 1 to 6, 2031 and 2032 take months 7 to 30, and June 2033 is
  // month 36.
  EXPECT_EQ(forecast_month_name(a, 1), "2030-07");
  EXPECT_EQ(forecast_month_name(a, 36), "2033-06");
}

// Pairs of a faulty text and the complete message it must give. A message is the path of the
// field, a colon and the rule; list positions in the path count from 0, so revenue[0].months[1] is
// the second amount of the first stream. Errors in the JSON itself have no field and start with
// the fault.
TEST(Companion, RefusesWithFieldAndRule) {
  // Ends after a comma, so a case adds its keys and the closing brace. Its length matters to the
  // malformed case: these 24 characters and the 11 of "opening": with its blank make 35, so the
  // text ends where column 36 is reported.
  const std::string head = R"({"planwork_finance": 1, )";
  // A valid list of twelve amounts. Months are required in a revenue stream, so cases about
  // another key add this to keep the missing list from being the fault reported.
  const std::string months = R"("months": [1,2,3,4,5,6,7,8,9,10,11,12])";
  // Some pairs rest on less obvious rules. A job entry without a slot means slot 0, so {"slot": 0}
  // followed by {"start_month": 3} lists job 0 twice. Interest-only months must stay below the
  // term, so a term of 12 allows 0 to 11. A monthly wage of 500000000 is in range by itself, but
  // with a count of 2 it makes 1000000000, above the limit of 999999999.99.
  struct Case {
    std::string text, error;
  } cases[] = {
      {"[1]", "the companion: the JSON text is not an object holding a financial plan"},
      {"{}", "planwork_finance: missing (it must be given)"},
      {R"({"planwork_finance": 2})", "planwork_finance: not 1, the format this program reads"},
      {R"({"planwork_finance": 1, "planwork_finance": 1})", "planwork_finance: the key is given twice"},
      {head + R"("colour": 1})", "colour: not a key of the companion file here"},
      {head + R"("opening": {"ca\u0000sh": 1}})", R"(opening.ca\u0000sh: not a key of the companion file here)"},
      {head + R"("revenue": [{"name": "a\u0000b", )" + months + "}]}", "revenue[0].name: holds the control character U+0000"},
      {head + R"("opening": {"cash": 1.234}})", "opening.cash: money has at most two decimals"},
      {head + R"("opening": {"cash": -1}})", "opening.cash: must not be below 0"},
      {head + R"("opening": {"cash": "12"}})", "opening.cash: not a number"},
      {head + R"("opening": {"cash": 1000000000}})", "opening.cash: above 999999999.99, the most the forecast holds"},
      {head + R"("opening": {"cash": 1e400}})", "opening.cash: too large"},
      {head + R"("revenue": [{"months": [1, 2e999]}]})", "revenue[0].months[1]: too large"},
      {head + R"("opening": {"cash": 1e20}})", "opening.cash: too large"},
      {head + R"("opening": {"cash": 1, "cash": 2}})", "opening.cash: the key is given twice"},
      {head + R"("opening": []})", "opening: not an object"},
      {head + R"("start": "2027-13"})", "start: not a month as \"YYYY-MM\""},
      {head + R"("start": "2027-1"})", "start: not a month as \"YYYY-MM\""},
      {head + R"("revenue": [{"name": "x"}]})", "revenue[0].months: missing (it must be given)"},
      {head + R"("revenue": [{"months": [1,2]}]})", "revenue[0].months: not a list of 12 amounts"},
      {head + R"("revenue": [{)" + months + R"(, "direct_cost": 1.5}]})", "revenue[0].direct_cost: not from 0 to 1"},
      {head + R"("revenue": [{)" + months + R"(, "direct_cost": 0.1234567}]})",
       "revenue[0].direct_cost: a fraction has at most six decimals"},
      {head + R"("revenue": [{)" + months + R"(, "growth": [-1.5, 0]}]})", "revenue[0].growth[0]: not from -1 to 10"},
      {head + R"("revenue": [{)" + months + R"(, "growth": [0]}]})",
       "revenue[0].growth: not a list of 2 fractions (years 2 and 3)"},
      {head + R"("revenue": [{)" + months + R"(, "name": "12345678901234567890123456789012345678901"}]})",
       "revenue[0].name: longer than 40 characters"},
      {head + R"("revenue": [{)" + months + R"(, "name": "a\tb"}]})", "revenue[0].name: holds the control character U+0009"},
      {head + R"("revenue": {}})", "revenue: not a list"},
      {head + R"("payroll": {"burden": -0.1}})", "payroll.burden: not from 0 to 10"},
      {head + R"("payroll": {"jobs": [{"slot": 1}, {"slot": 1}]}})", "payroll.jobs[1].slot: job 1 is listed twice"},
      {head + R"("payroll": {"jobs": [{"slot": 0}, {"start_month": 3}]}})", "payroll.jobs[1].slot: job 0 is listed twice"},
      {head + R"("capital": {"items": [{"slot": 2}, {"slot": 2, "month": 3}]}})",
       "capital.items[1].slot: equipment 2 is listed twice"},
      {head + R"("payroll": {"jobs": [{"slot": 3}]}})",
       "payroll.jobs[0].slot: not a job of the plan (the plan's jobs list holds slots 0 to 2)"},
      {head + R"("payroll": {"jobs": [{"slot": 1, "start_month": 37}]}})", "payroll.jobs[0].start_month: not from 1 to 36"},
      {head + R"("expenses": [{"monthly": 10.005}]})", "expenses[0].monthly: money has at most two decimals"},
      {head + R"("expenses": [{"percent_of_revenue": 1.01}]})", "expenses[0].percent_of_revenue: not from 0 to 1"},
      {head + R"("expenses": [{"percent_of_revenue": -0.01}]})", "expenses[0].percent_of_revenue: not from 0 to 1"},
      {head + R"("expenses": [{"percent": 0.1}]})", "expenses[0].percent: not a key of the companion file here"},
      {head + R"("payroll": {"growth": -1.000001}})", "payroll.growth: not from -1 to 10"},
      {head + R"("payroll": {"growth": 0.1, "growth": 0.2}})", "payroll.growth: the key is given twice"},
      {head + R"("payroll": {"staff": {}}})", "payroll.staff: not a list"},
      {head + R"("payroll": {"staff": [{"monthly": -1}]}})", "payroll.staff[0].monthly: must not be below 0"},
      {head + R"("payroll": {"staff": [{"count": 0}]}})", "payroll.staff[0].count: not from 1 to 999"},
      {head + R"("payroll": {"staff": [{"count": 1000}]}})", "payroll.staff[0].count: not from 1 to 999"},
      {head + R"("payroll": {"staff": [{"count": 2.5}]}})", "payroll.staff[0].count: not a whole number"},
      {head + R"("payroll": {"staff": [{"start_month": 0}]}})", "payroll.staff[0].start_month: not from 1 to 36"},
      {head + R"("payroll": {"staff": [{"growth": 10.5}]}})", "payroll.staff[0].growth: not from -1 to 10"},
      {head + R"("payroll": {"staff": [{"wage": 10}]}})", "payroll.staff[0].wage: not a key of the companion file here"},
      {head + R"("payroll": {"staff": [{"name": 7}]}})", "payroll.staff[0].name: not a text"},
      {head + R"("payroll": {"staff": [{"monthly": 500000000, "count": 2}]}})",
       "payroll.staff[0].count: monthly x count above 999999999.99, the most the forecast holds"},
      {head + R"("payroll": {"staff": [)" + [] {
         std::string many;
         // 51 entries, one more than the 50 allowed. The comma goes before an entry and is left
         // out for the first, since JSON permits no trailing comma.
         for (int i = 0; i < 51; ++i) many += std::string(i ? "," : "") + "{}";
         return many;
       }() + "]}}",
       "payroll.staff: more than 50 entries"},
      {head + R"("revenue": [)" + [&] {
         // Captures months because a stream without them would be faulty in itself; with them, the
         // number of entries is the only thing wrong.
         std::string many;
         for (int i = 0; i < 51; ++i) many += std::string(i ? "," : "") + "{" + months + "}";
         return many;
       }() + "]}",
       "revenue: more than 50 entries"},
      {head + R"("capital": {"life_years": 41}})", "capital.life_years: not from 1 to 40"},
      {head + R"("capital": {"month": 1.5}})", "capital.month: not a whole number"},
      {head + R"("capital": {"items": [{"slot": 4}]}})",
       "capital.items[0].slot: not equipment of the plan (the plan's equipment list holds slots 0 to 3)"},
      {head + R"("loans": [{"term_months": 12}]})", "loans[0].principal: missing (it must be given)"},
      {head + R"("loans": [{"principal": 0, "term_months": 12}]})", "loans[0].principal: must be above 0"},
      {head + R"("loans": [{"principal": 10}]})", "loans[0].term_months: missing (it must be given)"},
      {head + R"("loans": [{"principal": 10, "term_months": 481}]})", "loans[0].term_months: not from 1 to 480"},
      {head + R"("loans": [{"principal": 10, "term_months": 12, "interest_only_months": 12}]})",
       "loans[0].interest_only_months: not from 0 to 11 (below the term)"},
      {head + R"("loans": [{"principal": 10, "term_months": 12, "program": "SBA"}]})",
       "loans[0].program: not \"7a\", \"504\", \"micro\" or \"other\""},
      {head + R"("loans": [{"principal": 10, "term_months": 12, "annual_rate": 1.01}]})",
       "loans[0].annual_rate: not from 0 to 1"},
      {head + R"("loans": [{"principal": 10, "term_months": 12, "fund_slot": 2}]})",
       "loans[0].fund_slot: the plan's funds source 2 is empty"},
      {head + R"("loans": [{"principal": 10, "term_months": 12, "fund_slot": 4}]})", "loans[0].fund_slot: not from 0 to 3"},
      {head + R"("equity": [{"month": 3}]})", "equity[0].amount: missing (it must be given)"},
      {head + R"("tax_rate": null})", "tax_rate: not a number"},
      {head + R"("new_business": 1})", "new_business: not true or false"},
      {head + R"("working_capital": {"inventory_days": 366}})", "working_capital.inventory_days: not from 0 to 365"},
      {head + R"("scenarios": [{"revenue_change": -0.1}]})", "scenarios[0].name: missing (it must be given)"},
      {head + R"("scenarios": [{"name": "Slow"}, {"name": "Slow", "cost_change": 0.1}]})",
       "scenarios[1].name: the name of another scenario (names are unique)"},
      {head + R"("scenarios": [{"name": "A", "revenue_change": -1.01}]})", "scenarios[0].revenue_change: not from -1 to 10"},
      {head + R"("scenarios": [{"name": "A", "cost_change": 10.5}]})", "scenarios[0].cost_change: not from -1 to 10"},
      {head + R"("scenarios": [{"name": "A", "rate_change": 1.02}]})", "scenarios[0].rate_change: not from -1 to 1"},
      {head + R"("scenarios": [{"name": "A", "rate_change": 0.0000001}]})",
       "scenarios[0].rate_change: a fraction has at most six decimals"},
      {head + R"("scenarios": [{"name": "A", "revenue_delay_months": 13}]})",
       "scenarios[0].revenue_delay_months: not from 0 to 12"},
      {head + R"("scenarios": [{"name": "A", "revenue_delay_months": 1.5}]})",
       "scenarios[0].revenue_delay_months: not a whole number"},
      {head + R"("scenarios": [{"name": "A", "sales_change": 0.1}]})",
       "scenarios[0].sales_change: not a key of the companion file here"},
      {head + R"("scenarios": [{"name": "1"}, {"name": "2"}, {"name": "3"}, {"name": "4"}, {"name": "5"}, {"name": "6"},
                                 {"name": "7"}, {"name": "8"}, {"name": "9"}, {"name": "10"}, {"name": "11"}]})",
       "scenarios: more than 10 entries"},
      {head + R"("opening": )", "malformed JSON: parse error at line 1, column 36: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {std::string(100, '[') + std::string(100, ']'), "nested deeper than the file's layout"},
  };
  // Assumptions and message are new for a case, so nothing left by one refusal can satisfy or
  // upset the next. EXPECT lets the rest of the table run after a mismatch, and the text is
  // printed because the cases have no names.
  for (const Case &c : cases) {
    Assumptions a;
    std::string error;
    EXPECT_FALSE(parse(c.text, a, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Every whole-number key with numbers past what 32 and 64 bits hold, and
// every kind of number at a double's extremes: refused, never narrowed into
// a value in range (4294967301 months is not 5).
TEST(Companion, NumbersPastEveryWidthAreRefused) {
  // The two keys a loan must have, both valid, so that the number put into a third key is the only
  // fault.
  const std::string loan = R"("principal": 10, "term_months": 12)";
  // A text is built as before, the number, after and a last brace for the outer object. The field
  // is the path the refusal must start with.
  struct Key {
    std::string before, after, field;
  } keys[] = {
      {R"("payroll": {"jobs": [{"slot": )", "}]}", "payroll.jobs[0].slot"},
      {R"("payroll": {"jobs": [{"slot": 0, "start_month": )", "}]}", "payroll.jobs[0].start_month"},
      {R"("payroll": {"staff": [{"count": )", "}]}", "payroll.staff[0].count"},
      {R"("payroll": {"staff": [{"start_month": )", "}]}", "payroll.staff[0].start_month"},
      {R"("capital": {"month": )", "}", "capital.month"},
      {R"("capital": {"life_years": )", "}", "capital.life_years"},
      {R"("capital": {"items": [{"slot": )", "}]}", "capital.items[0].slot"},
      {R"("capital": {"items": [{"slot": 0, "month": )", "}]}", "capital.items[0].month"},
      {R"("capital": {"items": [{"slot": 0, "life_years": )", "}]}", "capital.items[0].life_years"},
      {R"("loans": [{)" + loan + R"(, "fund_slot": )", "}]", "loans[0].fund_slot"},
      {R"("loans": [{"principal": 10, "term_months": )", "}]", "loans[0].term_months"},
      {R"("loans": [{)" + loan + R"(, "interest_only_months": )", "}]", "loans[0].interest_only_months"},
      {R"("loans": [{)" + loan + R"(, "month": )", "}]", "loans[0].month"},
      {R"("equity": [{"amount": 1, "month": )", "}]", "equity[0].month"},
      {R"("working_capital": {"receivable_days": )", "}", "working_capital.receivable_days"},
      {R"("working_capital": {"payable_days": )", "}", "working_capital.payable_days"},
      {R"("working_capital": {"inventory_days": )", "}", "working_capital.inventory_days"},
      {R"("scenarios": [{"name": "A", "revenue_delay_months": )", "}]", "scenarios[0].revenue_delay_months"},
      {R"("opening": {"cash": )", "}", "opening.cash"},
      {R"("expenses": [{"monthly": )", "}]", "expenses[0].monthly"},
      {R"("tax_rate": )", "", "tax_rate"},
      {R"("payroll": {"burden": )", "}", "payroll.burden"},
      {R"("loans": [{)" + loan + R"(, "annual_rate": )", "}]", "loans[0].annual_rate"},
  };
  // Chosen by what narrowing would turn them into: 4294967301 is 2^32 + 5 and 18446744073709551621
  // is 2^64 + 5, both 5 if the high bits were dropped, and -2147483649 would wrap to 2147483647.
  // 1e400 is past a double. The last two are above 0 but smaller than a cent or a millionth, so
  // rounding them to an allowed 0 would hide them.
  const char *const numbers[] = {"2147483648",           "4294967301",  "-2147483649",
                                 "9223372036854775808",  "-9223372036854775809", "18446744073709551621",
                                 "1.7976931348623157e308", "-1.7976931348623157e308", "1e400",
                                 "4.9406564584124654e-324", "1e-7"};
  for (const Key &k : keys) {
    for (const char *n : numbers) {
      std::string text = R"({"planwork_finance": 1, )" + k.before + n + k.after + "}";
      Assumptions a;
      std::string error;
      EXPECT_FALSE(parse(text, a, error)) << text;
      // rfind with position 0 tests for a prefix. Only the path is compared, because the rule that
      // refuses depends on the number: too large, out of range, not whole or too many decimals.
      EXPECT_EQ(error.rfind(k.field + ": ", 0), 0u) << text << "\n" << error;
    }
  }
  Assumptions a;
  std::string error;
  EXPECT_FALSE(parse(R"({"planwork_finance": 1, "loans": [{)" + loan + R"(, "interest_only_months": 4294967301}]})", a,
                     error));
  // The upper bound in the message comes from the loan's own term of 12, even for a number that
  // would be 5 in 32 bits and so pass.
  EXPECT_EQ(error, "loans[0].interest_only_months: not from 0 to 11 (below the term)");
  // At the edges that are allowed, the values are taken as they stand.
  ASSERT_TRUE(parse(R"({"planwork_finance": 1, "opening": {"cash": 999999999.99, "payables": -0.0},
                        "loans": [{"principal": 999999999.99, "term_months": 480, "interest_only_months": 479}]})",
                    a, error))
      << error;
  // The same text holds payables of -0.0, which must pass the rule against amounts below 0, since
  // negative zero equals zero.
  EXPECT_EQ(a.opening.cash, money_max);
  // The longest term is 480 months, so 479 is the highest interest-only period there can be.
  EXPECT_EQ(a.loans[0].interest_only_months, 479);
  std::string fifty;
  // Exactly as many streams as allowed, the counterpart of the refused list of 51.
  for (int i = 0; i < revenue_streams_max; ++i) fifty += std::string(i ? "," : "") + R"({"months": [1,2,3,4,5,6,7,8,9,10,11,12]})";
  ASSERT_TRUE(parse(R"({"planwork_finance": 1, "revenue": [)" + fifty + "]}", a, error)) << error;
  EXPECT_EQ(a.revenue.size(), size_t{revenue_streams_max});
}

// A plan's equipment whose price the forecast cannot hold exactly, and a
// forecast with a figure past 64 bits of cents, refuse the financial plan
// in one line that names the entry or the figure.
TEST(Companion, AForecastPastWhatItHoldsIsRefused) {
  // The largest signed 64-bit number, 9223372036854775807, read as cents.
  const std::string most = "92233720368547758.07, the most the forecast holds";
  PlanRecord plan = plan_with_lists();
  Assumptions a;
  // An empty string means no problem. Checking the untouched plan first ties the refusals below to
  // what is changed afterwards.
  EXPECT_EQ(forecast_problem(a, plan), "");
  // With a quantity of 1 the price itself is at fault and the message names unit_price; with
  // 32767, the most an int16_t holds, it names the product. The limit divided by 32767 is about
  // 2.814835669e12 dollars. Floats of that size are 262144 apart, so 2.81483543e12 falls just
  // below it and its neighbour 2.81483569e12 just above.
  struct Case {
    int16_t quantity;
    float price;
    const char *problem;  // "" for none
  } prices[] = {
      {75, 8529.64f, ""},
      {32767, 2.81483543e12f, ""},  // the largest price of a line that 64 bits of cents hold
      {32767, 2.81483569e12f, "the plan's equipment[2]: quantity x unit_price beyond "},  // the next float
      {1, 1e30f, "the plan's equipment[2].unit_price: beyond "},
      {1, -1e30f, "the plan's equipment[2].unit_price: beyond "},
      {1, std::numeric_limits<float>::infinity(), "the plan's equipment[2].unit_price: beyond "},
      {1, std::numeric_limits<float>::quiet_NaN(), "the plan's equipment[2].unit_price: not a number"},
  };
  for (const Case &c : prices) {
    plan.equipment[2] = {c.quantity, "Item", c.price};
    std::string problem = forecast_problem(a, plan);
    // The case without a problem needs its own comparison: an empty prefix matches at position 0
    // of whatever message comes back, so the test below would pass even on a refusal.
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "") << c.price;
    } else {
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.price << ": " << problem;
    }
  }
  // The loop leaves its last price, not a number, in equipment[2]. Without a new plan that would
  // be a problem in the forecasts that follow.
  plan = plan_with_lists();

  // One stream of revenue and a hundred expenses that each follow all of it,
  // under a scenario that raises both elevenfold: year 3's expenses pass
  // 2^63 cents while each month's still fits.
  RevenueStream big;
  std::fill(std::begin(big.months), std::end(big.months), money_max);
  big.growth[0] = big.growth[1] = growth_max;
  // In cents, 50 streams bring 5e12 a month in year 1 and, growing elevenfold twice, 6.05e14 in
  // year 3. A hundred expenses of all of it come to 6.05e16 a month and 7.26e17 a year, well below
  // 2^63, about 9.22e18.
  a.revenue.assign(revenue_streams_max, big);
  a.expenses.assign(expenses_max, Expense{"All of it", 0, 0, 1'000'000});
  EXPECT_EQ(forecast_problem(a, plan), "");
  // Elevenfold revenue and elevenfold costs multiply the expenses by 121: 7.3e18 a month in year 3
  // still fits, twelve of them make 8.8e19 and do not. Year 2 reaches about 8e18 and fits, so year
  // 3 is the one named.
  a.scenarios.push_back({"Boom", growth_max, growth_max, 0, 0});
  EXPECT_EQ(forecast_problem(a, plan), "scenarios[0]: the forecast's pnl.expenses of year 3: beyond " + most);

  // A gross margin of a thousand dollars a month against the largest costs:
  // the break-even revenue passes 2^63 cents.
  Assumptions thin;
  thin.revenue.push_back(big);
  // Changes the copy held by thin; big keeps its growth. Level revenue leaves the margin and the
  // costs the same from year to year.
  thin.revenue[0].growth[0] = thin.revenue[0].growth[1] = 0;
  // Leaves a margin of one millionth: of 1e11 cents a month about 100,000 remain. The hundred
  // rents below cost 1e13 cents a month, and covering them at that margin takes 1e19 cents of
  // revenue, past 9.22e18.
  thin.revenue[0].direct_cost = 999'999;
  thin.expenses.assign(expenses_max, Expense{"Rent", money_max, 0, 0});
  Forecast f = compute_forecast(thin, plan);
  // compute_forecast records just the name of the figure; forecast_problem puts the sentence
  // around it.
  EXPECT_EQ(f.beyond, "break_even_monthly_revenue");
  EXPECT_EQ(forecast_problem(thin, plan), "the forecast's break_even_monthly_revenue: beyond " + most);
  // Written out before the call below, which takes thin as the place for its result.
  std::string text = companion_text(thin), error;
  // The fields in this text are within their own ranges. The refusal comes from the forecast they
  // lead to, so reading a companion also checks that, and passes on the message of
  // forecast_problem unchanged.
  EXPECT_FALSE(parse_companion(text, plan, 2030, 7, thin, error));
  EXPECT_EQ(error, "the forecast's break_even_monthly_revenue: beyond " + most);
}

TEST(Companion, WrittenTextReadsBackTheSame) {
  // A fixed seed, so that a failing run can be repeated.
  std::mt19937 rng(42);
  PlanRecord plan;
  for (int run = 0; run < 300; ++run) {
    Assumptions a = generated_assumptions(rng, plan);
    // A loan tied to a fund with an empty source is refused on reading, as the fund_slot 2 case
    // shows, so such a loan is untied with -1. The test for 0 or more comes first because -1 must
    // not be used as an index.
    for (Loan &l : a.loans)
      if (l.fund_slot >= 0 && slot_empty(plan.funds[l.fund_slot].source)) l.fund_slot = -1;
    std::string text = companion_text(a);
    Assumptions b;
    std::string error;
    ASSERT_TRUE(parse_companion(text, plan, 1999, 1, b, error)) << error << "\n" << text;
    // Compares the two texts instead of the structures: a cent or a millionth lost in either
    // direction shows up as a difference in the second writing.
    EXPECT_EQ(companion_text(b), text);
    // Without a start of its own the text cannot carry one, so b must take the 1999 and 1 passed
    // to parse_companion. A start that was given is covered by comparing the texts.
    if (!a.start_given) { EXPECT_EQ(forecast_month_name(b, 1), "1999-01"); }
  }
}

}  // namespace
