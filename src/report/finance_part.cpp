// The financial plan's parts of the typeset document, made from the forecast.
#include "report/finance_part.h"

#include <algorithm>
#include <array>

#include "check/check_text.h"
#include "finance/lending.h"
#include "finance/statement_rows.h"
#include "money/decimal.h"
#include "report/figures.h"
#include "report/finance_words.h"

namespace {

// Turns the assumptions and the forecast made from them into headings, sentences, tables and
// charts, appended to the document in reading order. Figures become text here, through
// money_figure in tables and dollars in sentences, while their placing on pages is left to the
// layout. The code dereferences in.assumptions and in.forecast without testing them, so
// in.finance() must hold before a call. in.rules may be null: the coverage figures then use fixed
// levels and the note on coverage leaves out the lenders' floors.
constexpr uint32_t kRevenueColor = 0x1F5FA8, kCostColor = 0xC0392B, kCashColor = 0x1E8449;

void add(ReportDocument &doc, BlockKind kind, const std::string &text, int level = 1) { add_text(doc, kind, text, level); }

// One statement as a table: a column a month (or year), the rows as printed,
// their signs applied, the totals in bold; kept on one page.
Table statement(const ReportInputs &in, StatementKind kind, const std::vector<std::string> &titles,
                const std::vector<int> &columns, bool years) {
  Table t;
  t.keep_together = true;
  t.columns.push_back({""});
  // The headers come from titles and the cells from columns, so the two lists must be equally
  // long; the empty first header stands over the row titles.
  for (const std::string &c : titles) t.columns.push_back({c, Align::right});
  for (const StatementRow &r : statement_rows(kind)) {
    std::vector<std::string> cells{r.title};
    for (size_t c = 0; c < columns.size(); ++c) {
      // The last column of the second half of year one is the year.
      bool year = years || columns[c] < 0;
      // An entry of columns is a year number when years is set, else a month, with a negative
      // entry standing for year one. The second half of year one passes 7 to 12 and -1: six
      // figures from row_month, then one from row_year.
      Cents v = year ? row_year(*in.forecast, kind, r, years ? columns[c] : 1)
                     : row_month(*in.forecast, kind, r, columns[c]);
      cells.push_back(money_figure(v));
    }
    t.add(std::move(cells), r.total);
  }
  return t;
}

void by_year(const ReportInputs &in, ReportDocument &doc, const std::string &title, StatementKind kind) {
  add(doc, BlockKind::heading, title, 2);
  std::vector<std::string> titles;
  for (int y = 1; y <= forecast_years; ++y) titles.push_back(year_heading(*in.assumptions, y));
  // The list {1, 2, 3} has to name as many years as the loop above gives titles, so it changes
  // together with forecast_years.
  add_table(doc, statement(in, kind, titles, {1, 2, 3}, true));
}

// Year one month by month, in two tables of six months, the second with
// the year's figure.
void year_one(const ReportInputs &in, ReportDocument &doc, const std::string &title, StatementKind kind) {
  add(doc, BlockKind::heading, title, 2);
  for (int half = 0; half < 2; ++half) {
    std::vector<std::string> titles;
    std::vector<int> months;
    // Half 0 covers months 1 to 6, half 1 months 7 to 12.
    for (int m = half * 6 + 1; m <= half * 6 + 6; ++m) {
      titles.push_back(month_label(*in.assumptions, m));
      months.push_back(m);
    }
    // The -1 is the mark statement() reads as the whole year; the title and the mark go in
    // together to keep both lists the same length.
    if (half == 1) {
      titles.push_back("Year 1");
      months.push_back(-1);
    }
    add_table(doc, statement(in, kind, titles, months, false));
  }
}

// The payments of a loan in each year of its term, counted in forecast years.
struct ScheduleYear {
  // Counted from 1: year 1 is forecast months 1 to 12, and a long loan runs on past the forecast's
  // own years.
  int year;
  LoanYear figures;
};

// Goes through the payments once, with next keeping its place from year to year, which relies on
// the schedule being in order of month.
std::vector<ScheduleYear> schedule_years(const LoanSchedule &loan) {
  std::vector<ScheduleYear> years;
  int last_month = loan.schedule.empty() ? loan.proceeds_month : loan.schedule.back().month;
  Cents balance = 0;
  size_t next = 0;
  // Runs through the year that holds the last month. A last payment in month 84 stops after year
  // 7, since 7 * 12 is not below 84; one in month 85 adds year 8.
  for (int y = 1; (y - 1) * 12 < last_month; ++y) {
    LoanYear ly;
    // The balance starts at the principal in the year the proceeds arrive: month 14 falls in year
    // 2 (above 12, up to 24). This comes before the payments are read, so a year without payments
    // ends owing the whole principal, and otherwise the last payment's balance replaces it.
    if (loan.proceeds_month <= 12 * y && loan.proceeds_month > 12 * (y - 1)) balance = loan.principal;
    for (; next < loan.schedule.size() && loan.schedule[next].month <= 12 * y; ++next) {
      const LoanPayment &p = loan.schedule[next];
      ly.payments += p.payment;
      ly.interest += p.interest;
      ly.principal += p.principal;
      balance = p.balance;
    }
    ly.ending_balance = balance;
    // Years that end before the proceeds arrive get no row; with proceeds in month 14 the table
    // starts at year 2.
    if (loan.proceeds_month <= 12 * y) years.push_back({y, ly});
  }
  return years;
}

// The index i picks the loan from both the assumptions and the forecast, so the two lists must
// hold the loans in the same order.
std::string loan_sentence(const ReportInputs &in, size_t i) {
  const Assumptions &a = *in.assumptions;
  const Loan &l = a.loans[i];
  const LoanSchedule &s = in.forecast->loans[i];
  std::string text = loan_name(a, i) + ": " + dollars(s.principal, true);
  // A loan whose name already contains the program, such as "SBA 7(a) loan", does not get it a
  // second time in parentheses.
  if (std::string p = program_text(l.program); !p.empty() && loan_name(a, i).find(p) == std::string::npos)
    text += " (" + p + ")";
  text += " at " + percent(l.annual_rate) + " a year for " + term_text(l.term_months);
  if (l.interest_only_months > 0) text += ", the first " + std::to_string(l.interest_only_months) + " payments interest only";
  text += "; proceeds in " + month_label(a, s.proceeds_month) + ", then " + dollars(s.payment, true) + " a month";
  if (!s.schedule.empty()) text += "; it matures in " + month_label(a, s.schedule.back().month) + ", the last payment";
  return text + ".";
}

// Coverage with the digits that show it against the rules' floors (the
// usual 1.00, 1.15 and 1.25 without the rules, as the printout holds it).
std::string year_coverage_text(const ReportInputs &in, int year) {
  Coverage c = year_coverage(*in.forecast, year);
  std::array<int64_t, 3> levels = in.rules ? coverage_levels(*in.rules) : std::to_array(kCoverageLevels);
  return money::parenthesized(coverage_text(c, levels));
}

// Hundredths have the same scale as cents, so a ratio of 125 goes through money_figure and comes
// out as "1.25". An absent ratio reads "none".
std::string hundredths_text(const std::optional<int64_t> &hundredths) {
  return hundredths ? money_figure(*hundredths, true) : std::string("none");
}

}  // namespace

void finance_profit_beside_plan(const ReportInputs &in, ReportDocument &doc) {
  static const char *const years[3] = {"First year", "Second year", "Third year"};
  Table t;
  t.columns = {{"Year"},
               {"Typed in the plan, $", Align::right},
               {"Financial plan's net income, $", Align::right},
               {"Difference, $", Align::right}};
  bool differ = false;
  for (int y = 0; y < 3; ++y) {
    std::string typed = plan_money(field_text(in.plan.profit[y]));
    // The forecast is brought to whole dollars before comparing: 1,234,567 cents become 1,234,600.
    // A profit typed to the dollar would otherwise differ by the cents.
    Cents net = round_div(in.forecast->pnl_years[pnl_net_income][y], 100) * 100;
    std::string difference;
    if (!typed.empty()) {
      // Typed less forecast: 50,000 typed against 62,000 gives "(12,000)", so parentheses mean the
      // plan promises less than the statements.
      Cents d = plan_money_cents(field_text(in.plan.profit[y])) - net;
      difference = d == 0 ? "none" : money_figure(d);
      differ = differ || d != 0;
    } else {
      // A year with no readable amount has nothing to subtract; its difference stays blank, and
      // the sentence below the table must not claim that the figures agree.
      differ = true;
    }
    t.add({years[y], typed.empty() ? "not typed" : typed, money_figure(net), difference});
  }
  add_table(doc, std::move(t));
  add(doc, BlockKind::paragraph,
      differ ? "The figures typed in the plan differ from the financial plan's net income, as the difference shows; "
               "the financial plan's figures are the ones its statements carry."
             : "The figures typed in the plan are the financial plan's net income, to the dollar.");
}

void finance_statements(const ReportInputs &in, ReportDocument &doc) {
  const Assumptions &a = *in.assumptions;
  // The 36 in the sentence and in the last month's label are literals that have to match
  // forecast_months, which the charts use.
  add(doc, BlockKind::paragraph,
      "The forecast runs 36 months from " + month_label(a, 1) + " to " + month_label(a, 36) +
          ". Figures are dollars, each rounded to the dollar. A figure in parentheses is subtracted: a cost, cash "
          "paid out, the growth of receivables or inventory; each total is the sum of the rows above it as "
          "printed, within a dollar a row for the rounding.");
  by_year(in, doc, "Profit and loss by year", StatementKind::pnl);
  by_year(in, doc, "Cash flow by year", StatementKind::cash_flow);
  by_year(in, doc, "Balance sheet at the end of each year", StatementKind::balance);
  year_one(in, doc, "Profit and loss, year one by month", StatementKind::pnl);
  year_one(in, doc, "Cash flow, year one by month", StatementKind::cash_flow);
  year_one(in, doc, "Balance sheet, year one by month", StatementKind::balance);
}

void finance_sources_uses(const ReportInputs &in, ReportDocument &doc) {
  const Assumptions &a = *in.assumptions;
  const Forecast &f = *in.forecast;
  LoanRequest request = loan_request(a);
  Table sources;
  sources.keep_together = true;
  sources.columns = {{"Sources"}, {"Month", Align::right}, {"Amount, $", Align::right}};
  for (size_t i = 0; i < a.loans.size(); ++i) {
    // request.other holds positions in a.loans, not loans, hence the search for i.
    bool other = std::find(request.other.begin(), request.other.end(), i) != request.other.end();
    sources.add({loan_name(a, i) + (other ? " (other financing)" : ""), month_label(a, a.loans[i].month),
                 money_figure(a.loans[i].principal)});
  }
  for (const Equity &e : a.equity) sources.add({e.name, month_label(a, e.month), money_figure(e.amount)});
  // The totals of both tables are taken from the forecast, not added up from the rows here, so a
  // new row needs the forecast's total to include it.
  sources.add({"Total sources", "", money_figure(f.sources_total)}, true);
  add_table(doc, std::move(sources));
  Table uses;
  uses.keep_together = true;
  uses.columns = {{"Uses"}, {"Amount, $", Align::right}};
  uses.add({"Equipment and other capital purchases", money_figure(f.uses_capital)});
  uses.add({"Working capital and reserve", money_figure(f.uses_working_capital)});
  uses.add({"Total uses", money_figure(f.uses_total)}, true);
  add_table(doc, std::move(uses));
}

void finance_projections(const ReportInputs &in, ReportDocument &doc) {
  const Assumptions &a = *in.assumptions;
  const Forecast &f = *in.forecast;
  // Without loans the heading is left out as well, so no empty section stands before the ratios.
  if (!f.loans.empty()) {
    add(doc, BlockKind::heading, "Loan schedules by year", 2);
    for (size_t i = 0; i < f.loans.size(); ++i) {
      const LoanSchedule &s = f.loans[i];
      add(doc, BlockKind::paragraph, loan_sentence(in, i));
      Table t;
      t.keep_together = true;
      t.columns = {{"Year"}, {"Payments, $", Align::right}, {"Interest, $", Align::right},
                   {"Principal, $", Align::right}, {"Balance at year end, $", Align::right}};
      // Collects the payments, interest and principal of the years. The balance is left out, since
      // year-end balances do not add up to anything, and its cell in the last row is blank.
      LoanYear total;
      for (const ScheduleYear &y : schedule_years(s)) {
        t.add({year_title(a, y.year), money_figure(y.figures.payments, true), money_figure(y.figures.interest, true),
               money_figure(y.figures.principal, true), money_figure(y.figures.ending_balance, true)});
        total.payments += y.figures.payments;
        total.interest += y.figures.interest;
        total.principal += y.figures.principal;
      }
      t.add({"Whole term", money_figure(total.payments, true), money_figure(total.interest, true),
             money_figure(total.principal, true), ""},
            true);
      add_table(doc, std::move(t));
    }
  }

  add(doc, BlockKind::heading, "Ratios", 2);
  Table r;
  r.keep_together = true;
  r.columns = {{"Ratio"}};
  for (int y = 1; y <= forecast_years; ++y) r.columns.push_back({year_heading(a, y), Align::right});
  r.add({"Debt service coverage", year_coverage_text(in, 1), year_coverage_text(in, 2), year_coverage_text(in, 3)});
  r.add({"Liabilities to equity", hundredths_text(liabilities_to_equity(f, 1)),
         hundredths_text(liabilities_to_equity(f, 2)), hundredths_text(liabilities_to_equity(f, 3))});
  // This figure and the lowest cash are single values for the plan, not one a year; they stand in
  // the first year's column and the blanks fill the row.
  r.add({"Break-even monthly revenue", f.break_even_monthly_revenue ? dollars(*f.break_even_monthly_revenue) : std::string("none"),
         "", ""});
  r.add({"Lowest cash balance", dollars(f.lowest_cash) + " (" + month_label(a, f.lowest_cash_month) + ")", "", ""});
  add_table(doc, std::move(r));
  add(doc, BlockKind::bullet,
      "Debt service coverage: net income + depreciation + interest, over interest + principal paid on the loans in "
      "the year." +
          (in.rules ? " The SBA's floor is " + ratio_text(in.rules->dscr_floor) + " and many lenders want " +
                          ratio_text(in.rules->dscr_lender) + " or more; below " + ratio_text(in.rules->dscr_least) +
                          " the loans are not paid from earnings."
                    : std::string()) +
          " \"none\": nothing is paid on debt in the year.");
  add(doc, BlockKind::bullet,
      "Liabilities to equity: what the business owes against what its owners have in it, at the year's end. The lower, "
      "the more of the risk the owners carry; \"none\": the equity is not above zero.");
  add(doc, BlockKind::bullet,
      "Break-even monthly revenue: the revenue a month at which year one's gross margin pays its payroll, expenses, "
      "depreciation and interest.");
  add(doc, BlockKind::bullet,
      "Lowest cash balance: the least cash at the end of any of the 36 months, and the first month it occurs. Below "
      "zero, the plan needs more funding than it has.");

  add(doc, BlockKind::heading, "Charts", 2);
  Block revenue;
  revenue.kind = BlockKind::chart;
  revenue.chart.title = "Monthly revenue and total costs";
  ChartSeries income{"Revenue", {}, kRevenueColor, false}, costs{"Total costs", {}, kCostColor, true};
  // The forecast's arrays count months from 0 and month_label from 1, hence m + 1 for the label;
  // dividing by 100 turns cents into the chart's dollars.
  for (int m = 0; m < forecast_months; ++m) {
    revenue.chart.labels.push_back(month_label(a, m + 1));
    income.values.push_back(static_cast<double>(f.pnl[pnl_revenue][m]) / 100.0);
    // Total costs are whatever separates revenue from pre-tax profit: revenue of 10,000 with a
    // pre-tax loss of 2,000 gives costs of 12,000.
    costs.values.push_back(static_cast<double>(f.pnl[pnl_revenue][m] - f.pnl[pnl_pretax][m]) / 100.0);
  }
  revenue.chart.series = {income, costs};
  // The copy brings the 36 month labels along; title and series are then replaced. It has to be
  // made before revenue is moved into the document below.
  Block cash = revenue;
  cash.chart.title = "Cash balance at the end of each month";
  ChartSeries ending{"Ending cash", {}, kCashColor, false};
  for (int m = 0; m < forecast_months; ++m) ending.values.push_back(static_cast<double>(f.cash_flow[cash_ending_cash][m]) / 100.0);
  cash.chart.series = {ending};
  doc.blocks.push_back(std::move(revenue));
  doc.blocks.push_back(std::move(cash));
}
