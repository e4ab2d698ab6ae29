// The workbook's views of the forecast: the statements, the loan schedules,
// the ratios and sources and uses, the stress test, and the statements of a
// what-if.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "check/stress.h"
#include "finance/statement_rows.h"
#include "money/money.h"
#include "platform/keys.h"
#include "plan/plan_record.h"
#include "workbook/sheets.h"
#include "workbook/workbook.h"
#include "workbook/workbook_help.h"

namespace {

const Forecast &f() { return workbook_forecast; }
const Assumptions &a() { return workbook_assumptions; }

constexpr int kYearOneMonths = 12;

// "2027-04 to 2028-03": the months of year 1..3.
std::string year_months(int year) {
  return workbook_month_name(12 * year - 11) + " to " + workbook_month_name(12 * year);
}

// A year's heading, with its months: "Year 1\n2027-04 to 2028-03".
std::string year_heading(int col) {
  return col < 0 ? "" : "Year " + std::to_string(col + 1) + "\n" + year_months(col + 1);
}

// "year 1 (2027-04 to 2028-03)"
std::string year_words(int year) { return "year " + std::to_string(year) + " (" + year_months(year) + ")"; }

// A year's column: its months and two blanks, so that two years' headings
// stand apart.
constexpr int kYearWidth = 20;

// Columns of a monthly view: the twelve months of year one, then the years,
// wider to hold their months.
std::string months_and_years_heading(int col) {
  if (col < 0) return "";
  if (col < kYearOneMonths) return workbook_month_name(col + 1);
  return year_heading(col - kYearOneMonths);
}

int months_and_years_width(int col) { return col < kYearOneMonths ? 10 : kYearWidth; }

Cell figure(Cents v) { return {CellKind::money, false, false, v, {}}; }

std::string what_column(int col) {
  return col < kYearOneMonths ? workbook_month_name(col + 1) : year_words(col - kYearOneMonths + 1);
}

// ---- The statements: the rows a lender adds up, as the report and the
// printout print them (statement_rows.h), each figure with the sign it has
// in its total: a cost or cash paid out in parentheses. The columns are the
// months of year one, then the years; or the three years alone. ---------------

template <StatementKind K>
const StatementRow &row_of(int line) {
  return statement_rows(K)[static_cast<size_t>(line)];
}

template <StatementKind K>
int statement_lines() {
  return static_cast<int>(statement_rows(K).size());
}

template <StatementKind K>
std::string statement_label(int line) {
  return row_of<K>(line).title;
}

// Column `col` of a view of the months and the years.
template <StatementKind K>
Cell month_or_year_cell(int line, int col) {
  const StatementRow &r = row_of<K>(line);
  return figure(col < kYearOneMonths ? row_month(f(), K, r, col + 1) : row_year(f(), K, r, col - kYearOneMonths + 1));
}

template <StatementKind K>
Cell year_cell(int line, int col) {
  return figure(row_year(f(), K, row_of<K>(line), col + 1));
}

// "Change in inventory, 2027-04"; a balance is at the end of its month or year.
template <StatementKind K>
std::string month_or_year_describe(int line, int col) {
  return std::string(row_of<K>(line).title) + (K == StatementKind::balance ? ", end of " : ", ") + what_column(col);
}

template <StatementKind K>
std::string year_describe(int line, int col) {
  return std::string(row_of<K>(line).title) + ", " + year_words(col + 1);
}

int pnl_month_columns() { return kYearOneMonths + 1; }
int three_columns() { return 3; }
int months_and_three_years() { return kYearOneMonths + 3; }

std::string net_income_footer() {
  return "Net income: " + compact_dollars(f().pnl_years[pnl_net_income][0]) + " / " +
         compact_dollars(f().pnl_years[pnl_net_income][1]) + " / " + compact_dollars(f().pnl_years[pnl_net_income][2]);
}

std::string lowest_cash_footer() {
  return "Lowest cash: " + compact_dollars(f().lowest_cash) + " in " + workbook_month_name(f().lowest_cash_month);
}

std::string balance_footer() {
  const Cents(&b)[bal_lines][forecast_months] = f().balance;
  int last = forecast_months - 1;
  return "End of year 3: assets " + compact_dollars(b[bal_total_assets][last]) + " = liabilities " +
         compact_dollars(b[bal_total_liabilities][last]) + " + equity " + compact_dollars(b[bal_total_equity][last]);
}

// ---- Loan schedules: for each loan a heading line, its three years, then
// its payments -------------------------------------------------------------------

struct ScheduleLine {
  int loan;
  int kind;  // -1 heading, 0..2 a year, 3 a payment
  int index;
};

std::vector<ScheduleLine> schedule_lines() {
  std::vector<ScheduleLine> out;
  for (int l = 0; l < static_cast<int>(f().loans.size()); ++l) {
    out.push_back({l, -1, 0});
    for (int y = 0; y < forecast_years; ++y) out.push_back({l, y, 0});
    for (int p = 0; p < static_cast<int>(f().loans[l].schedule.size()); ++p) out.push_back({l, 3, p});
  }
  return out;
}

int schedules_count() { return static_cast<int>(schedule_lines().size()); }
int four_columns() { return 4; }

std::string schedules_heading(int col) {
  const char *const h[] = {"Payment", "Interest", "Principal", "Balance"};
  return col < 0 ? "Month" : h[col];
}

std::string schedules_label(int line) {
  ScheduleLine s = schedule_lines()[line];
  const LoanSchedule &l = f().loans[s.loan];
  if (s.kind < 0) return screen_text(l.name);
  if (s.kind < 3) return "  Year " + std::to_string(s.kind + 1);
  return "  " + workbook_month_name(l.schedule[s.index].month);
}

Cell schedules_cell(int line, int col) {
  ScheduleLine s = schedule_lines()[line];
  const LoanSchedule &l = f().loans[s.loan];
  if (s.kind < 0) {
    if (col == 0) return figure(l.payment);
    if (col == 3) return figure(l.principal);
    return Cell{};
  }
  if (s.kind < 3) {
    LoanYear y = loan_year(l, s.kind + 1);
    Cents v[] = {y.payments, y.interest, y.principal, y.ending_balance};
    return figure(v[col]);
  }
  const LoanPayment &p = l.schedule[s.index];
  Cents v[] = {p.payment, p.interest, p.principal, p.balance};
  return figure(v[col]);
}

std::string schedules_describe(int line, int col) {
  ScheduleLine s = schedule_lines()[line];
  const LoanSchedule &l = f().loans[s.loan];
  std::string name = screen_text(l.name);
  const char *const what[] = {"payment", "interest", "principal", "balance"};
  if (s.kind < 0) {
    std::string of = col == 0 ? ", the payment" : col == 3 ? ", the principal" : "";
    return name + ": " + compact_dollars(l.principal) + " in " + workbook_month_name(l.proceeds_month) + ", " +
           std::to_string(l.schedule.size()) + " payments" + of;
  }
  if (s.kind < 3) return name + ", " + year_words(s.kind + 1) + ", " + what[col];
  return name + ", " + what[col] + " of " + workbook_month_name(l.schedule[s.index].month);
}

std::string schedules_footer() {
  if (f().loans.empty()) return "No loans: add them on the Loans sheet";
  return "Interest over the 3 years: " + compact_dollars(f().pnl_years[pnl_interest][0] + f().pnl_years[pnl_interest][1] +
                                                    f().pnl_years[pnl_interest][2]);
}

// ---- Pages of figures ----------------------------------------------------------

std::string pad(std::string s, size_t width, bool right) {
  if (s.size() >= width) return s.substr(0, width);
  return right ? std::string(width - s.size(), ' ') + s : s + std::string(width - s.size(), ' ');
}

// A line of a label and three figures, aligned in columns of 12.
std::string three_figures(const std::string &label, const std::string (&v)[3]) {
  return pad(label, 34, false) + pad(v[0], 12, true) + pad(v[1], 12, true) + pad(v[2], 12, true);
}

// Money in a column of 12: a blank, then the figure in 11.
std::string column_money(Cents c) { return fitted_dollars(c, 11); }

// The three years' headings, and the months each ends.
void year_headings(std::vector<std::string> &l, const std::string &title) {
  std::string years[3] = {"Year 1 ", "Year 2 ", "Year 3 "}, ends[3];
  for (int y = 0; y < 3; ++y) ends[y] = "to " + workbook_month_name(12 * y + 12) + " ";
  l.push_back("# " + three_figures(title, years));
  l.push_back(three_figures("", ends));
}

// An amount the plan holds as typed text, as the figures beside it are
// shown; text that is no amount as it stands.
std::string plan_money(std::string_view typed) {
  money::Reading r = money::read(typed);
  if (r.ok()) return fitted_dollars(r.cents, 15);
  std::string t(typed);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t + " ";
}

// Shows the pages; F1 opens the help, then the pages again.
void figures_pages(const char *title, int help, const std::vector<std::string> &lines) {
  while (show_text_pages(title, lines) == key::f1) show_workbook_help(help);
}

}  // namespace

void show_ratios() {
  std::vector<std::string> l;
  year_headings(l, "Debt service coverage");
  std::string cash[3], paid[3], dscr[3];
  for (int y = 0; y < 3; ++y) {
    Coverage c = year_coverage(f(), y + 1);
    cash[y] = column_money(c.earned);
    paid[y] = column_money(c.debt_service);
    dscr[y] = fitted_coverage(c, kCoverageLevels, 11);
  }
  l.push_back(three_figures("Cash for the loans", cash));
  l.push_back(three_figures("Loan payments", paid));
  l.push_back(three_figures("Coverage", dscr));
  // Each year held against the levels on its exact value: 1.145 is below 1.15.
  for (int y = 0; y < 3; ++y) {
    Coverage c = year_coverage(f(), y + 1);
    if (c.debt_service <= 0) continue;
    const char *verdict = coverage_below(c, kCoverageLevels[0])   ? "below 1.00: the business cannot pay its loans"
                          : coverage_below(c, kCoverageLevels[1]) ? "below the SBA's floor of 1.15"
                          : coverage_below(c, kCoverageLevels[2]) ? "above the SBA's 1.15, below the 1.25 many lenders want"
                                                                  : "at or above the 1.25 many lenders want";
    l.push_back("- Year " + std::to_string(y + 1) + ": " + verdict);
  }
  if (!f().dscr[0] && !f().dscr[1] && !f().dscr[2]) l.push_back("- Nothing is paid on loans in the forecast.");
  l.push_back("");
  year_headings(l, "Liabilities to equity");
  std::string owed[3], owned[3], ratio[3];
  for (int y = 0; y < 3; ++y) {
    owed[y] = column_money(f().balance_years[bal_total_liabilities][y]);
    owned[y] = column_money(f().balance_years[bal_total_equity][y]);
    std::optional<int64_t> r = liabilities_to_equity(f(), y + 1);
    ratio[y] = r ? fitted_ratio(*r, 11) : std::string("none ");
  }
  l.push_back(three_figures("Total liabilities", owed));
  l.push_back(three_figures("Total equity", owned));
  l.push_back(three_figures("Liabilities to equity", ratio));
  l.push_back("- What the business owes against what its owners have in it, at the");
  l.push_back("  year's end: the lower, the more of the risk the owners carry; \"none\":");
  l.push_back("  the equity is not above zero.");
  l.push_back("");
  l.push_back("# Break-even");
  Cents average = f().pnl_years[pnl_revenue][0] / 12;
  if (f().break_even_monthly_revenue) {
    Cents be = *f().break_even_monthly_revenue;
    l.push_back(pad("Monthly revenue that covers year one's", 46, false) + pad(column_money(be), 12, true));
    l.push_back("  fixed costs at its gross margin");
    l.push_back(pad("Year one's average monthly revenue", 46, false) + pad(column_money(average), 12, true));
    if (be > 0) {
      long long percent = (average - be) * 100 / be;
      l.push_back(average >= be ? "- Forecast sales lie " + std::to_string(percent) + "% above the break-even."
                                : "- Forecast sales lie below the break-even.");
    }
  } else {
    l.push_back("- No break-even: year one has no revenue or no gross margin.");
  }
  l.push_back("");
  l.push_back("# Cash");
  l.push_back(pad("Lowest month-end cash, " + workbook_month_name(f().lowest_cash_month), 46, false) +
              pad(column_money(f().lowest_cash), 12, true));
  l.push_back(f().lowest_cash < 0 ? "- Cash runs out: the plan needs more money before that month."
                                  : "- Cash never runs out in the 36 months.");
  figures_pages("RATIOS", help_ratios, l);
}

void show_sources_uses() {
  std::vector<std::string> l;
  // A label in 56 characters, the figure in the 16 after it.
  auto line = [&](const std::string &label, Cents v) {
    l.push_back(pad(label, 56, false) + pad(fitted_dollars(v, 15), 16, true));
  };
  l.push_back("# Sources");
  for (const Loan &x : a().loans) line("  " + screen_text(x.name) + " (loan)", x.principal);
  for (const Equity &x : a().equity) line("  " + screen_text(x.name) + " (equity)", x.amount);
  line("Total sources", f().sources_total);
  l.push_back("");
  l.push_back("# Uses");
  line("  Capital purchases", f().uses_capital);
  line("  Working capital and reserve", f().uses_working_capital);
  line("Total uses", f().uses_total);
  l.push_back("");
  l.push_back("# The plan's funds");
  for (int s = 0; s < fund_slots; ++s) {
    if (slot_empty(plan.funds[s].source)) continue;
    std::string source(field_text(plan.funds[s].source));
    while (!source.empty() && source.back() == ' ') source.pop_back();
    l.push_back(pad("  " + source, 56, false) + pad(plan_money(field_text(plan.funds[s].amount)), 16, true));
    for (const Loan &x : a().loans)
      if (x.fund_slot == s) l.push_back("    financed by the loan " + screen_text(x.name));
  }
  l.push_back(pad("Total funding typed in the plan", 56, false) + pad(plan_money(field_text(plan.total_funding)), 16, true));
  if (f().uses_working_capital < 0) l.push_back("- The purchases exceed the sources: the plan is short of money.");
  figures_pages("SOURCES AND USES", help_sources_uses, l);
}

constexpr StatementKind kPnl = StatementKind::pnl, kCash = StatementKind::cash_flow, kBalance = StatementKind::balance;

const SheetDef pnl_month_view = {.title = "PROFIT AND LOSS BY MONTH, YEAR 1", .help = help_pnl_month,
                                 .label_width = 22, .cell_width = 10, .lines = statement_lines<kPnl>,
                                 .columns = pnl_month_columns, .heading = months_and_years_heading,
                                 .label = statement_label<kPnl>, .cell = month_or_year_cell<kPnl>,
                                 .describe = month_or_year_describe<kPnl>, .footer = net_income_footer,
                                 .column_width = months_and_years_width};
// The labels and three years of 20: the whole view in the frame's 78 columns.
const SheetDef pnl_year_view = {.title = "PROFIT AND LOSS BY YEAR", .help = help_pnl_year, .label_width = 15,
                                .cell_width = kYearWidth, .lines = statement_lines<kPnl>, .columns = three_columns,
                                .heading = year_heading, .label = statement_label<kPnl>, .cell = year_cell<kPnl>,
                                .describe = year_describe<kPnl>, .footer = net_income_footer};
const SheetDef cash_flow_view = {.title = "CASH FLOW", .help = help_cash_flow, .label_width = 22, .cell_width = 10,
                                 .lines = statement_lines<kCash>, .columns = months_and_three_years,
                                 .heading = months_and_years_heading, .label = statement_label<kCash>,
                                 .cell = month_or_year_cell<kCash>, .describe = month_or_year_describe<kCash>,
                                 .footer = lowest_cash_footer, .column_width = months_and_years_width};
const SheetDef balance_view = {.title = "BALANCE SHEET", .help = help_balance, .label_width = 24, .cell_width = 10,
                               .lines = statement_lines<kBalance>, .columns = months_and_three_years,
                               .heading = months_and_years_heading, .label = statement_label<kBalance>,
                               .cell = month_or_year_cell<kBalance>, .describe = month_or_year_describe<kBalance>,
                               .footer = balance_footer, .column_width = months_and_years_width};
const SheetDef schedules_view = {.title = "LOAN SCHEDULES", .help = help_schedules, .label_width = 22,
                                 .cell_width = 13, .lines = schedules_count, .columns = four_columns,
                                 .heading = schedules_heading, .label = schedules_label, .cell = schedules_cell,
                                 .describe = schedules_describe, .footer = schedules_footer};

namespace {

// A figure right-aligned in `width`, marked "*" when it is short of its
// floor; fitted so that a blank stays before it.
std::string marked(std::string figure, bool short_of_floor, size_t width) {
  if (!figure.empty() && figure.back() == ' ') figure.pop_back();
  return pad(figure + (short_of_floor ? "*" : " "), width, true);
}
std::string marked_money(Cents c, bool short_of_floor, size_t width) {
  return marked(fitted_dollars(c, width - 2), short_of_floor, width);
}

// The name column of the two tables: 24 characters after two blanks.
constexpr size_t kNameWidth = 26;
// The coverage table's other columns, in the page's 72 characters: a
// coverage has room for "1.14999" and its mark.
constexpr size_t kCoverWidth = 9, kCashWidth = 12, kResultWidth = 7;
// The net income table's columns.
constexpr size_t kNetWidth = 12;

// A row's name in the name column; a name longer than the column has a
// line of its own, the figures going on the next.
std::string name_column(const SensitivityRow &r) {
  std::string name = "  " + screen_text(r.changes.name);
  if (name.size() < kNameWidth) return pad(name, kNameWidth, false);
  return name + "\n" + std::string(kNameWidth, ' ');
}

// Each year's coverage with the digits that show its side of the floor
// (1.145 is short of 1.15), as the check says it.
std::string coverage_line(const Sensitivity &s, const SensitivityRow &r) {
  std::string l = name_column(r);
  if (r.beyond()) return l + pad("beyond what the forecast holds", 3 * kCoverWidth + kCashWidth, true) +
                         pad("short", kResultWidth, true);
  for (int y = 0; y < forecast_years; ++y)
    l += marked(fitted_coverage(r.figures.coverage[y], s.levels, kCoverWidth - 2), r.coverage_short[y], kCoverWidth);
  l += marked_money(r.figures.lowest_cash, r.cash_short, kCashWidth);
  return l + pad(r.passes() ? "passes" : "short", kResultWidth, true);
}

std::string net_income_line(const Sensitivity &, const SensitivityRow &r) {
  std::string l = name_column(r);
  if (r.beyond()) return l + pad("beyond what the forecast holds", 3 * kNetWidth, true);
  for (int y = 0; y < forecast_years; ++y)
    l += marked_money(r.figures.net_income[y], r.figures.net_income[y] < 0, kNetWidth);
  return l;
}

// A table's heading: its title in the name column, then "Year 1" to
// "Year 3" over columns of `width`, and `rest` after them; the line under
// it gives the month each year ends.
void years_heading(std::vector<std::string> &l, const char *title, size_t width, const std::string &rest) {
  std::string heading = pad(title, kNameWidth, false), ends = pad("  Years ending", kNameWidth, false);
  for (int y = 1; y <= forecast_years; ++y) {
    heading += pad("Year " + std::to_string(y) + " ", width, true);
    ends += pad(workbook_month_name(12 * y) + " ", width, true);
  }
  l.push_back("# " + heading + rest);
  l.push_back(ends);
}

// The rows of one kind under their words.
using TableLine = std::string (*)(const Sensitivity &, const SensitivityRow &);

void rows_of_kind(std::vector<std::string> &l, const Sensitivity &s, SensitivityKind kind, const char *words,
                  TableLine line) {
  bool any = false;
  for (const SensitivityRow &r : s.rows) {
    if (r.kind != kind) continue;
    if (!any && words) l.push_back(words);
    any = true;
    std::string text = line(s, r);
    size_t nl = text.find('\n');
    if (nl != std::string::npos) {
      l.push_back(text.substr(0, nl));
      text.erase(0, nl + 1);
    }
    l.push_back(text);
  }
}

void table(std::vector<std::string> &l, const Sensitivity &s, TableLine line) {
  rows_of_kind(l, s, SensitivityKind::planned, nullptr, line);
  rows_of_kind(l, s, SensitivityKind::stress, "Stress cases lenders commonly run:", line);
  rows_of_kind(l, s, SensitivityKind::scenario, "Your what-ifs (Scenarios):", line);
}

}  // namespace

void show_stress_test() {
  std::vector<std::string> l;
  Rules rules;
  std::string refusal;
  if (!load_rules("", rules, refusal)) {
    l.push_back("# The lending rules cannot be read");
    for (const std::string &w : wrap_words(screen_text(refusal), 72)) l.push_back(w);
    figures_pages("STRESS TEST", help_stress_test, l);
    return;
  }
  Sensitivity s = sensitivity_of(plan, a(), rules);
  for (const std::string &w :
       wrap_words("Floors: debt service coverage of " + ratio_text(s.floor) + " in years 1 and 2, and cash of 0 in "
                  "every month; * marks a figure short of its floor (a loss, for net income).",
                  72))
    l.push_back(w);
  years_heading(l, "Coverage and cash", kCoverWidth,
                pad("Lowest cash ", kCashWidth, true) + pad("Result", kResultWidth, true));
  table(l, s, coverage_line);
  l.push_back("");
  years_heading(l, "Net income", kNetWidth, "");
  table(l, s, net_income_line);
  bool heading = false;
  for (const SensitivityRow &r : s.rows) {
    if (r.kind != SensitivityKind::stress || r.passes()) continue;
    if (!heading) {
      l.push_back("");
      l.push_back("# What it would take");
      heading = true;
    }
    std::vector<std::string> words = wrap_words(screen_text(stress_sentence(plan, a(), s, r)), 68, "  ");
    l.push_back("- " + words[0]);
    l.insert(l.end(), words.begin() + 1, words.end());
  }
  figures_pages("STRESS TEST", help_stress_test, l);
}

void show_scenario_view(const SheetDef &view, const Scenario &s) {
  // The views read the workbook's forecast: it is the what-if's while the
  // view runs (nothing is typed in a view), and the plan's again after.
  Forecast planned;
  std::swap(planned, workbook_forecast);
  compute_forecast(workbook_assumptions, plan, workbook_forecast, s);
  std::string name = screen_text(s.name);
  std::string title = std::string(view.title);
  size_t room = 74 - std::min<size_t>(title.size(), 60) - 12;
  std::string marked_title = "WHAT IF '" + name.substr(0, room) + "': " + title;
  SheetDef shown = view;
  shown.title = marked_title.c_str();
  run_sheet(shown);
  std::swap(planned, workbook_forecast);
}
