// The forecast's assumptions page of the typeset document.
#include "report/assumptions_page.h"

#include <map>
#include <utility>

#include "report/figures.h"
#include "report/finance_words.h"

namespace {

// Writes the page on which a reader can see what the forecast rests on, as blocks appended to the
// report. finance_assumptions adds an opening paragraph and then calls one function per section;
// each reads the Assumptions, fills a Table of its own and moves it into the document. The
// sections share nothing but the document, so the order of the calls is simply the order on the
// page. Payroll, expenses and capital take the whole ReportInputs because they also need the plan
// or the forecast, and the pointers in it are used without a test, so they must be set.
void add(ReportDocument &doc, BlockKind kind, const std::string &text, int level = 1) { add_text(doc, kind, text, level); }

// One day is the single case with the singular: 1 gives "1 day of ...", while 0 and 30 give "0
// days of ..." and "30 days of ...".
std::string days(int n, const char *of) { return std::to_string(n) + (n == 1 ? " day of " : " days of ") + of; }

// The assumptions that are one figure each: a row of this table each, so a
// new one is a line here.
struct General {
  const char *label;
  // A plain function pointer, which the lambdas below convert to because they capture nothing. A
  // row can therefore draw on the Assumptions alone, not on the plan or the forecast.
  std::string (*text)(const Assumptions &);
};
const General kGeneral[] = {
    {"First month", [](const Assumptions &a) { return month_label(a, 1) + ", for 36 months"; }},
    {"A new business", [](const Assumptions &a) {
       return std::string(a.new_business ? "yes: a start-up or a change of ownership" : "no: an existing business");
     }},
    {"Income tax", [](const Assumptions &a) {
       return percent(a.tax_rate) + " of the pre-tax income, a loss carried forward against later income";
     }},
    {"Payroll burden", [](const Assumptions &a) { return percent(a.payroll.burden) + " on wages (taxes and benefits)"; }},
    {"Raises", [](const Assumptions &a) {
       return percent(a.payroll.growth) + " a year on the plan's jobs, from year two (staff lines: their own)";
     }},
    {"Receivables", [](const Assumptions &a) { return days(a.working_capital.receivable_days, "the month's revenue"); }},
    {"Inventory", [](const Assumptions &a) { return days(a.working_capital.inventory_days, "the month's direct costs"); }},
    {"Payables", [](const Assumptions &a) {
       return days(a.working_capital.payable_days, "the month's direct costs and expenses");
     }},
};

// Adds no heading of its own: the table stands directly under the part's main heading, and the
// sections after it open with level 2 headings.
void general(const Assumptions &a, ReportDocument &doc) {
  Table t;
  t.keep_together = true;
  t.columns = {{"Assumption"}, {"Value"}};
  for (const General &g : kGeneral) t.add({g.label, g.text(a)});
  add_table(doc, std::move(t));
}

void revenue(const Assumptions &a, ReportDocument &doc) {
  add(doc, BlockKind::heading, "Revenue", 2);
  if (a.revenue.empty()) {
    add(doc, BlockKind::paragraph, "The financial plan has no revenue stream.");
    return;
  }
  Table t;
  t.keep_together = true;
  t.columns = {{"Stream"},
               {"Year 1, $", Align::right},
               {"Growth, year 2", Align::right},
               {"Growth, year 3", Align::right},
               {"Direct cost", Align::right}};
  Cents total = 0;
  for (const RevenueStream &s : a.revenue) {
    // A stream's year one is the sum of its months in cents, so months of 100000 and 120000 with
    // the rest zero make 220000. The total adds these sums, not rounded figures from the table.
    Cents year = 0;
    for (Cents m : s.months) year += m;
    total += year;
    t.add({s.name, money_figure(year), percent(s.growth[0]), percent(s.growth[1]), percent(s.direct_cost) + " of revenue"});
  }
  // Growth and direct cost stay blank here because the percentages of separate streams do not add
  // up to one for the total.
  t.add({"Total revenue", money_figure(total), "", "", ""}, true);
  add_table(doc, std::move(t));
  add(doc, BlockKind::paragraph,
      "Year one's revenue is the months as given; a month of year two or three is the same month a year before "
      "with the stream's growth.");
}

// The plan's jobs and the staff lines the jobs list does not hold (the
// owners' pay), each with its wage, people, first month and raises.
void payroll(const ReportInputs &in, ReportDocument &doc) {
  const Assumptions &a = *in.assumptions;
  add(doc, BlockKind::heading, "Payroll", 2);
  int jobs = jobs_in_use(in.plan);
  // Either source alone is enough for a table: staff lines are shown even when the plan lists no
  // jobs.
  if (jobs == 0 && a.payroll.staff.empty()) {
    add(doc, BlockKind::paragraph, "The plan lists no jobs and the financial plan no staff, so the forecast has no payroll.");
    return;
  }
  // A job without an entry of its own starts in month 1. With three jobs and one entry for slot 1
  // starting in month 4, the months are 1, 4, 1. The slot test keeps the write inside the vector,
  // and of two entries for one slot the later wins.
  std::vector<int> start(static_cast<size_t>(jobs), 1);
  for (const JobStart &j : a.payroll.jobs)
    if (j.slot >= 0 && j.slot < jobs) start[static_cast<size_t>(j.slot)] = j.start_month;
  Table t;
  t.keep_together = true;
  t.columns = {{"Job or staff line"}, {"Monthly wage, $", Align::right}, {"People", Align::right},
               {"From", Align::right}, {"Raises a year", Align::right}};
  for (int j = 0; j < jobs; ++j) {
    const JobEntry &e = in.plan.jobs[j];
    // The plan's wage is in whole dollars and is widened before the multiplication, so 3000
    // becomes 300000 cents without overflowing a narrower type. A negative number of people is
    // shown as 0. The raises are the shared rate, as jobs have none of their own here.
    t.add({plan_text(e.description), money_figure(int64_t{e.monthly_wage} * 100),
           std::to_string(std::max<int16_t>(e.number_required, 0)), month_label(a, start[static_cast<size_t>(j)]),
           percent(a.payroll.growth)});
  }
  // Staff wages are already in cents, so they are not multiplied, and each line brings its own
  // first month and raises.
  for (const StaffLine &s : a.payroll.staff)
    t.add({s.name + " (staff)", money_figure(s.monthly, true), std::to_string(s.count), month_label(a, s.start_month),
           percent(s.growth)});
  add_table(doc, std::move(t));
  // Year one's payroll is read from the forecast, not added up from the rows, because the rows
  // leave out the burden and the months before a line starts.
  add(doc, BlockKind::paragraph,
      "Each line costs its wage times its people, with the burden of " + percent(a.payroll.burden) +
          ", every month from its first, and its raises from year two; year one's payroll is " +
          dollars(in.forecast->pnl_years[pnl_payroll][0]) + ".");
}

void expenses(const ReportInputs &in, ReportDocument &doc) {
  const Assumptions &a = *in.assumptions;
  add(doc, BlockKind::heading, "Expenses", 2);
  if (a.expenses.empty()) {
    add(doc, BlockKind::paragraph, "The financial plan has no expenses.");
    return;
  }
  Table t;
  t.keep_together = true;
  t.columns = {{"Expense"}, {"A month, year 1, $", Align::right}, {"Part of revenue", Align::right},
               {"Growth a year", Align::right}};
  // Adds the fixed monthly amounts alone. An expense that is purely a part of revenue adds 0 here,
  // which is why the total row leaves the revenue column blank.
  Cents month = 0;
  for (const Expense &e : a.expenses) {
    month += e.monthly;
    // A zero part of revenue gives an empty cell, so the column marks just the expenses that move
    // with revenue.
    t.add({e.name, money_figure(e.monthly, true), e.percent_of_revenue ? percent(e.percent_of_revenue) : "",
           percent(e.growth)});
  }
  t.add({"Total expenses", money_figure(month, true), "", ""}, true);
  add_table(doc, std::move(t));
  // The year's figure comes from the forecast, since twelve times the total above would miss the
  // parts of revenue.
  add(doc, BlockKind::paragraph,
      "An expense costs its amount a month, with its growth from year two, and its part of the month's revenue; "
      "year one's expenses are " + dollars(in.forecast->pnl_years[pnl_expenses][0]) + ".");
}

// The plan's equipment by the month it is bought and the years it is
// written off over.
void capital(const ReportInputs &in, ReportDocument &doc) {
  const Assumptions &a = *in.assumptions;
  add(doc, BlockKind::heading, "Capital and depreciation", 2);
  int items = equipment_in_use(in.plan);
  // Each equipment line starts with the plan-wide month and life, which its own entry may then
  // replace.
  std::vector<std::pair<int, int>> when(static_cast<size_t>(items), {a.capital.month, a.capital.life_years});
  for (const CapitalItem &c : a.capital.items) {
    if (c.slot < 0 || c.slot >= items) continue;
    // Month and life are replaced separately, and a value of 0 or less keeps the default. With a
    // default of month 1 and 7 years, an entry of month 6 and life 0 gives month 6 and 7 years.
    if (c.month > 0) when[static_cast<size_t>(c.slot)].first = c.month;
    if (c.life_years > 0) when[static_cast<size_t>(c.slot)].second = c.life_years;
  }
  // The map keeps its keys sorted, so the rows come out by month and then by life, and lines that
  // agree in both share one row.
  std::map<std::pair<int, int>, std::pair<int, Cents>> groups;  // (month, life) -> (lines, cost)
  for (int i = 0; i < items; ++i) {
    // A new key starts at zero lines and zero cost, so the first line of a group needs no special
    // case.
    auto &g = groups[when[static_cast<size_t>(i)]];
    ++g.first;
    g.second += equipment_cost(in.plan.equipment[i]).value_or(0);  // a financial plan has every line's cost
  }
  if (groups.empty()) {
    add(doc, BlockKind::paragraph, "The plan lists no equipment, so the forecast buys none.");
  } else {
    Table t;
    t.keep_together = true;
    t.columns = {{"Bought in"}, {"Written off over", Align::right}, {"Lines of equipment", Align::right}, {"Cost, $", Align::right}};
    Cents total = 0;
    for (const auto &[key, g] : groups) {
      // Lives are held in years and term_text is given months here: 7 years goes in as 84.
      t.add({month_label(a, key.first), term_text(key.second * 12), std::to_string(g.first), money_figure(g.second, true)});
      total += g.second;
    }
    t.add({"Total equipment", "", std::to_string(items), money_figure(total, true)}, true);
    add_table(doc, std::move(t));
    // By this rule 10000 cents over 3 years is 277 cents in each of 35 months and 305 in the last.
    add(doc, BlockKind::paragraph,
        "Each line is written off in equal months from the month it is bought, a cent rounded down each month and "
        "the rest in the last.");
  }
}

void financing(const Assumptions &a, ReportDocument &doc) {
  add(doc, BlockKind::heading, "Financing", 2);
  if (a.loans.empty() && a.equity.empty()) {
    add(doc, BlockKind::paragraph, "The financial plan holds no loan and no equity.");
    return;
  }
  Table t;
  t.keep_together = true;
  t.columns = {{"Source"}, {"Amount, $", Align::right}, {"Rate", Align::right}, {"Term", Align::right},
               {"Interest only", Align::right}, {"Money in", Align::right}};
  // Goes by index because loan_name takes the loan's place in the list.
  for (size_t i = 0; i < a.loans.size(); ++i) {
    const Loan &l = a.loans[i];
    std::string program = program_text(l.program);
    // The program is added after a comma unless it is empty or already part of the loan's name, so
    // it is not said twice.
    t.add({loan_name(a, i) + (program.empty() || loan_name(a, i).find(program) != std::string::npos ? "" : ", " + program),
           money_figure(l.principal), percent(l.annual_rate), term_text(l.term_months),
           l.interest_only_months ? term_text(l.interest_only_months) : "none", month_label(a, l.month)});
  }
  // Equity shares the loans' table, with rate, term and interest-only cells blank because they do
  // not apply.
  for (const Equity &e : a.equity) t.add({e.name, money_figure(e.amount), "", "", "", month_label(a, e.month)});
  add_table(doc, std::move(t));
}

void opening(const Assumptions &a, ReportDocument &doc) {
  const OpeningBalance &o = a.opening;
  // The order matters: the loops below print entries 0 to 4 as assets and 5 and 6 as liabilities.
  // A new line means changing those bounds and the sums as well. Depreciation is negated so that
  // the asset column adds up to its total.
  std::pair<const char *, Cents> lines[] = {
      {"Cash", o.cash},
      {"Receivables", o.receivables},
      {"Inventory", o.inventory},
      {"Fixed assets", o.fixed_assets},
      {"Less accumulated depreciation", -o.accumulated_depreciation},
      {"Payables", o.payables},
      {"Other debt", o.other_debt},
  };
  // Looks at each line and not at the sums, so amounts that cancel out, such as cash of 500 and
  // depreciation of 500, still bring up the section. With all lines zero even the heading is left
  // out.
  bool any = false;
  for (const auto &[name, c] : lines) any = any || c != 0;
  if (!any) return;
  add(doc, BlockKind::heading, "Opening balance sheet", 2);
  Cents assets = o.cash + o.receivables + o.inventory + o.fixed_assets - o.accumulated_depreciation;
  Cents liabilities = o.payables + o.other_debt;
  Table t;
  t.keep_together = true;
  t.columns = {{"The day before " + month_label(a, 1)}, {"Amount, $", Align::right}};
  for (int i = 0; i < 5; ++i) t.add({lines[i].first, money_figure(lines[i].second, true)});
  t.add({"Total assets", money_figure(assets, true)}, true);
  for (int i = 5; i < 7; ++i) t.add({lines[i].first, money_figure(lines[i].second, true)});
  t.add({"Total liabilities", money_figure(liabilities, true)}, true);
  // Equity is what remains, so the sheet balances by construction: assets of 80000 and liabilities
  // of 30000 give 50000. It is negative when liabilities are larger.
  t.add({"Opening equity", money_figure(assets - liabilities, true)}, true);
  add_table(doc, std::move(t));
}

}  // namespace

// build_document reaches this through its table of parts, under finance_held, and has already
// written the main heading by then.
void finance_assumptions(const ReportInputs &in, ReportDocument &doc) {
  const Assumptions &a = *in.assumptions;
  add(doc, BlockKind::paragraph,
      "The forecast follows from these assumptions and from the plan's own jobs and equipment; every figure of the "
      "statements can be worked from them.");
  general(a, doc);
  revenue(a, doc);
  payroll(in, doc);
  expenses(in, doc);
  capital(in, doc);
  financing(a, doc);
  opening(a, doc);
}
