// The financial plan's parts of the typeset document, made from the forecast.
#include "report/finance_part.h"

#include <algorithm>

#include "report/figures.h"

namespace {

constexpr uint32_t kRevenueColor = 0x1F5FA8, kCostColor = 0xC0392B, kCashColor = 0x1E8449;

void add(ReportDocument &doc, BlockKind kind, const std::string &text, int level = 1) { add_text(doc, kind, text, level); }

std::string dollars(Cents c) { return "$" + money_figure(c); }

// Forecast month 1.. as "Apr 2027".
std::string month_label(const Assumptions &a, int month) {
  static const char *const names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int index = a.start_month - 1 + month - 1;
  return std::string(names[index % 12]) + " " + std::to_string(a.start_year + index / 12);
}

std::string year_title(int year) { return "Year " + std::to_string(year); }

// A loan's term: "7 years", "30 months".
std::string term_text(int months) {
  return months % 12 == 0 ? std::to_string(months / 12) + (months == 12 ? " year" : " years")
                          : std::to_string(months) + " months";
}

std::string percent(Millionths f) { return fraction_text(f * 100) + "%"; }

std::string program_text(LoanProgram p) {
  switch (p) {
    case LoanProgram::sba_7a: return "SBA 7(a)";
    case LoanProgram::sba_504: return "SBA 504";
    case LoanProgram::micro: return "SBA microloan";
    case LoanProgram::other: break;
  }
  return {};
}

// One statement's lines as a table: the line's title and its figure in each
// column, the lines in `totals` in bold.
template <size_t Lines>
Table statement(const char *const (&titles)[Lines], const std::vector<std::string> &columns,
                const std::vector<const Cents *> &figures, std::initializer_list<int> totals) {
  Table t;
  t.columns.push_back({""});
  for (const std::string &c : columns) t.columns.push_back({c, Align::right});
  for (size_t line = 0; line < Lines; ++line) {
    std::vector<std::string> row{titles[line]};
    for (const Cents *column : figures) row.push_back(money_figure(column[line]));
    t.add(std::move(row), std::find(totals.begin(), totals.end(), static_cast<int>(line)) != totals.end());
  }
  return t;
}

const std::initializer_list<int> kPnlTotals = {pnl_gross_margin, pnl_ebitda, pnl_net_income};
const std::initializer_list<int> kCashTotals = {cash_net_cash_flow, cash_ending_cash};
const std::initializer_list<int> kBalanceTotals = {bal_total_assets, bal_total_liabilities, bal_total_equity};

// The figures of one month (or year) of a statement, line by line.
template <size_t Lines, size_t Columns>
std::vector<Cents> column_of(const Cents (&table)[Lines][Columns], int index) {
  std::vector<Cents> out(Lines);
  for (size_t line = 0; line < Lines; ++line) out[line] = table[line][index];
  return out;
}

template <size_t Lines>
void by_year(ReportDocument &doc, const std::string &title, const char *const (&titles)[Lines],
             const Cents (&years)[Lines][forecast_years], std::initializer_list<int> totals) {
  add(doc, BlockKind::heading, title, 2);
  std::vector<std::vector<Cents>> cols;
  for (int y = 0; y < forecast_years; ++y) cols.push_back(column_of(years, y));
  std::vector<const Cents *> figures;
  for (const auto &c : cols) figures.push_back(c.data());
  add_table(doc, statement(titles, {year_title(1), year_title(2), year_title(3)}, figures, totals));
}

// Year one month by month, in two tables of six months, the second with
// the year's figure.
template <size_t Lines>
void year_one(ReportDocument &doc, const Assumptions &a, const std::string &title, const char *const (&titles)[Lines],
              const Cents (&months)[Lines][forecast_months], const Cents (&years)[Lines][forecast_years],
              std::initializer_list<int> totals) {
  add(doc, BlockKind::heading, title, 2);
  for (int half = 0; half < 2; ++half) {
    std::vector<std::vector<Cents>> cols;
    std::vector<std::string> names;
    for (int m = half * 6; m < half * 6 + 6; ++m) {
      cols.push_back(column_of(months, m));
      names.push_back(month_label(a, m + 1));
    }
    if (half == 1) {
      cols.push_back(column_of(years, 0));
      names.push_back(year_title(1));
    }
    std::vector<const Cents *> figures;
    for (const auto &c : cols) figures.push_back(c.data());
    add_table(doc, statement(titles, names, figures, totals));
  }
}

// The payments of a loan in each year of its term, counted in forecast years.
struct ScheduleYear {
  int year;
  LoanYear figures;
};

std::vector<ScheduleYear> schedule_years(const LoanSchedule &loan) {
  std::vector<ScheduleYear> years;
  int last_month = loan.schedule.empty() ? loan.proceeds_month : loan.schedule.back().month;
  Cents balance = 0;
  size_t next = 0;
  for (int y = 1; (y - 1) * 12 < last_month; ++y) {
    LoanYear ly;
    if (loan.proceeds_month <= 12 * y && loan.proceeds_month > 12 * (y - 1)) balance = loan.principal;
    for (; next < loan.schedule.size() && loan.schedule[next].month <= 12 * y; ++next) {
      const LoanPayment &p = loan.schedule[next];
      ly.payments += p.payment;
      ly.interest += p.interest;
      ly.principal += p.principal;
      balance = p.balance;
    }
    ly.ending_balance = balance;
    if (loan.proceeds_month <= 12 * y) years.push_back({y, ly});
  }
  return years;
}

const Loan *loan_terms(const Assumptions &a, size_t i) { return i < a.loans.size() ? &a.loans[i] : nullptr; }

std::string loan_sentence(const Assumptions &a, size_t i, const LoanSchedule &s) {
  std::string text = s.name.empty() ? "Loan " + std::to_string(i + 1) : s.name;
  text += ": $" + money_figure(s.principal, true);
  if (const Loan *l = loan_terms(a, i)) {
    if (std::string p = program_text(l->program); !p.empty() && s.name.find(p) == std::string::npos) text += " (" + p + ")";
    text += " at " + percent(l->annual_rate) + " a year for " + term_text(l->term_months);
    if (l->interest_only_months > 0) text += ", the first " + std::to_string(l->interest_only_months) + " payments interest only";
  }
  text += "; proceeds in " + month_label(a, s.proceeds_month) + ", then " + "$" + money_figure(s.payment, true) + " a month";
  return text + ".";
}

std::string ratio_text(const std::optional<int64_t> &hundredths) {
  if (!hundredths) return "none";
  return money_figure(*hundredths, true);
}

// Liabilities against equity at the end of year 0..2.
std::optional<int64_t> debt_to_equity(const Forecast &f, int year) { return liabilities_to_equity(f, year + 1); }

}  // namespace

void finance_cover_loan(ReportDocument &doc, const Assumptions &a, const Forecast &f) {
  Cents loans = f.sources_loans;
  if (!f.loans.empty()) {
    std::string names;
    for (size_t i = 0; i < f.loans.size(); ++i) {
      const LoanSchedule &s = f.loans[i];
      std::string one = s.name;
      if (const Loan *l = loan_terms(a, i))
        one += (one.empty() ? "" : ", ") + term_text(l->term_months) + " at " + percent(l->annual_rate);
      if (f.loans.size() > 1) one = "$" + money_figure(s.principal) + " " + one;
      names += (names.empty() ? "" : "; ") + one;
    }
    add_text(doc, BlockKind::cover_line, dollars(loans) + " (" + names + ")", 1, "Loan requested");
  }
  add_text(doc, BlockKind::cover_line,
           "Equipment, " + dollars(f.uses_capital) + "; working capital and reserve, " + dollars(f.uses_working_capital),
           1, "To be used for");
}

namespace {
// "net income of $24,441" or "a net loss of $19,053".
std::string net_income_words(Cents c) {
  return c < 0 ? "a net loss of $" + money_figure(-c) : "net income of $" + money_figure(c);
}
}  // namespace

void finance_profit_sentence(ReportDocument &doc, const Forecast &f) {
  const Cents *net = f.pnl_years[pnl_net_income];
  add(doc, BlockKind::paragraph,
      "The financial plan forecasts " + net_income_words(net[0]) + " in the first year, " + net_income_words(net[1]) +
          " in the second and " + net_income_words(net[2]) + " in the third.");
}

void finance_statements(ReportDocument &doc, const Assumptions &a, const Forecast &f) {
  add(doc, BlockKind::paragraph,
      "The forecast runs 36 months from " + month_label(a, 1) + " to " + month_label(a, 36) +
          ". Figures are dollars, each rounded to the dollar; figures in parentheses are below zero. "
          "A change in receivables or inventory is the growth of that balance, which uses cash.");
  by_year(doc, "Profit and loss by year", PnlLineTitles, f.pnl_years, kPnlTotals);
  by_year(doc, "Cash flow by year", CashLineTitles, f.cash_flow_years, kCashTotals);
  by_year(doc, "Balance sheet at the end of each year", BalanceLineTitles, f.balance_years, kBalanceTotals);
  year_one(doc, a, "Profit and loss, year one by month", PnlLineTitles, f.pnl, f.pnl_years, kPnlTotals);
  year_one(doc, a, "Cash flow, year one by month", CashLineTitles, f.cash_flow, f.cash_flow_years, kCashTotals);
  year_one(doc, a, "Balance sheet, year one by month", BalanceLineTitles, f.balance, f.balance_years, kBalanceTotals);
}

void finance_sources_uses(ReportDocument &doc, const Assumptions &a, const Forecast &f) {
  Table sources;
  sources.columns = {{"Sources"}, {"Month", Align::right}, {"Amount, $", Align::right}};
  for (const Loan &l : a.loans) sources.add({l.name, month_label(a, l.month), money_figure(l.principal)});
  for (const Equity &e : a.equity) sources.add({e.name, month_label(a, e.month), money_figure(e.amount)});
  sources.add({"Total sources", "", money_figure(f.sources_total)}, true);
  add_table(doc, std::move(sources));
  Table uses;
  uses.columns = {{"Uses"}, {"Amount, $", Align::right}};
  uses.add({"Equipment and other capital purchases", money_figure(f.uses_capital)});
  uses.add({"Working capital and reserve", money_figure(f.uses_working_capital)});
  uses.add({"Total uses", money_figure(f.uses_total)}, true);
  add_table(doc, std::move(uses));
}

void finance_projections(ReportDocument &doc, const Assumptions &a, const Forecast &f) {
  if (!f.loans.empty()) {
    add(doc, BlockKind::heading, "Loan schedules by year", 2);
    for (size_t i = 0; i < f.loans.size(); ++i) {
      const LoanSchedule &s = f.loans[i];
      add(doc, BlockKind::paragraph, loan_sentence(a, i, s));
      Table t;
      t.columns = {{"Year"}, {"Payments, $", Align::right}, {"Interest, $", Align::right},
                   {"Principal, $", Align::right}, {"Balance at year end, $", Align::right}};
      ScheduleYear total{0, {}};
      for (const ScheduleYear &y : schedule_years(s)) {
        t.add({year_title(y.year), money_figure(y.figures.payments, true), money_figure(y.figures.interest, true),
               money_figure(y.figures.principal, true), money_figure(y.figures.ending_balance, true)});
        total.figures.payments += y.figures.payments;
        total.figures.interest += y.figures.interest;
        total.figures.principal += y.figures.principal;
      }
      t.add({"Whole term", money_figure(total.figures.payments, true), money_figure(total.figures.interest, true),
             money_figure(total.figures.principal, true), ""},
            true);
      add_table(doc, std::move(t));
    }
  }

  add(doc, BlockKind::heading, "Ratios", 2);
  Table r;
  r.columns = {{"Ratio"}, {year_title(1), Align::right}, {year_title(2), Align::right}, {year_title(3), Align::right}};
  r.add({"Debt service coverage", ratio_text(f.dscr[0]), ratio_text(f.dscr[1]), ratio_text(f.dscr[2])});
  r.add({"Liabilities to equity", ratio_text(debt_to_equity(f, 0)), ratio_text(debt_to_equity(f, 1)), ratio_text(debt_to_equity(f, 2))});
  r.add({"Break-even monthly revenue",
         f.break_even_monthly_revenue ? dollars(*f.break_even_monthly_revenue) : std::string("none"), "", ""});
  r.add({"Lowest cash balance", dollars(f.lowest_cash) + " (" + month_label(a, f.lowest_cash_month) + ")", "", ""});
  add_table(doc, std::move(r));
  add(doc, BlockKind::bullet,
      "Debt service coverage: what the business earns before interest and depreciation against what it pays on its "
      "loans (interest and principal) in the year. Lenders look for 1.25 or more; below 1.00 the loans are not paid "
      "from earnings. \"none\": nothing is paid on debt in the year.");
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
  for (int m = 0; m < forecast_months; ++m) {
    revenue.chart.labels.push_back(month_label(a, m + 1));
    income.values.push_back(static_cast<double>(f.pnl[pnl_revenue][m]) / 100.0);
    costs.values.push_back(static_cast<double>(f.pnl[pnl_revenue][m] - f.pnl[pnl_pretax][m]) / 100.0);
  }
  revenue.chart.series = {income, costs};
  Block cash = revenue;
  cash.chart.title = "Cash balance at the end of each month";
  ChartSeries ending{"Ending cash", {}, kCashColor, false};
  for (int m = 0; m < forecast_months; ++m) ending.values.push_back(static_cast<double>(f.cash_flow[cash_ending_cash][m]) / 100.0);
  cash.chart.series = {ending};
  doc.blocks.push_back(std::move(revenue));
  doc.blocks.push_back(std::move(cash));
}
