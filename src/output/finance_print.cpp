// The printed financial plan: its pages built line by line in 80 columns
// and written after the plan's own pages.
#include "output/finance_print.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "finance/lending.h"
#include "finance/statement_rows.h"
#include "money/decimal.h"
#include "money/money.h"
#include "platform/cp437.h"

namespace {

constexpr int kHeadingWidth = 71;  // title and blanks before the page mark, as the plan's headings
constexpr size_t kPageBody = 58;   // lines of a page after its heading
constexpr const char *kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

using Lines = std::vector<std::string>;

// UTF-8 text in the printer's character set, '?' for what it lacks.
std::string printable(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    std::optional<uint8_t> code = cp437::from_unicode(cp437::next_utf8(text));
    out += code && *code >= 0x20 ? static_cast<char>(*code) : '?';
  }
  return out;
}

// Cents as "1,234.56" (or whole dollars as "1,235"), below zero in
// parentheses, "(1,234.56)", right-aligned in `width` with a blank before;
// "#" across the width when it does not fit.
std::string figure(Cents c, int width, bool whole_dollars = false) {
  std::string text = money::text(c, {.decimals = whole_dollars ? money::Decimals::never : money::Decimals::always,
                                     .negative = money::Negative::parentheses});
  if (static_cast<int>(text.size()) >= width) return std::string(static_cast<size_t>(width), '#');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// A figure of a sentence: no blanks before it, a minus for a loss.
std::string amount(Cents c) {
  return money::text(c, {.decimals = money::Decimals::always, .negative = money::Negative::minus});
}

std::string padded(std::string text, size_t width) {
  if (text.size() > width) text.resize(width);
  return text + std::string(width - text.size(), ' ');
}

std::string month_title(const Assumptions &a, int month) {
  std::string ym = forecast_month_name(a, month);
  return std::string(kMonths[std::atoi(ym.c_str() + 5) - 1]) + " " + ym.substr(0, 4);
}

// The owners' share of all the sources in tenths of a percent, with more
// decimals where the tenths would show a share under the 10% lenders ask of
// a new business as 10.0%: 9.96% is "9.96%".
std::string equity_share_text(Cents equity, Cents total) {
  return money::exact_decimal(static_cast<__int128>(equity) * 100, total, 1, {10'000'000}) + "%";
}

// A year's coverage with the digits that show its side of 1.00, 1.15 and
// 1.25 (1.145, not 1.15), a negative in parentheses.
std::string coverage_shown(const Coverage &c) {
  if (c.debt_service <= 0) return "none due";
  return money::parenthesized(coverage_text(c, kCoverageLevels));
}

std::string percent(Millionths f) {
  std::string t = fraction_text(f * 100);  // millionths of a percent
  return t + "%";
}

std::string right(const std::string &text, size_t width) {
  return text.size() >= width ? text.substr(0, width) : std::string(width - text.size(), ' ') + text;
}

// "Apr 2027-Mar 2028": the months of year 1..3.
std::string year_months(const Assumptions &a, int year) {
  return month_title(a, 12 * year - 11) + "-" + month_title(a, 12 * year);
}

// One column of a printed statement: its title on two lines, and the
// forecast month (1..36) or year (1..3) whose figures it prints.
struct Column {
  std::string head[2];
  int month;  // 0 for `year`
  int year;
};

// A statement as printed: a label column of `label` characters after a
// blank, then the columns, each `width` wide; a title longer than the label
// goes on to a line of its own. Each printed total is the sum of its rows
// as printed (the rows' signs applied).
void statement_lines(Lines &out, const Forecast &f, StatementKind kind, const std::vector<Column> &columns,
                     size_t label, int width, bool whole_dollars) {
  for (int h = 0; h < 2; ++h) {
    std::string head = padded("", label + 1);
    for (const Column &c : columns) head += right(c.head[h], static_cast<size_t>(width));
    if (head.find_first_not_of(' ') != std::string::npos) out.push_back(head);
  }
  for (const StatementRow &r : statement_rows(kind)) {
    std::string title = r.title, rest;
    if (title.size() > label) {
      size_t cut = title.rfind(' ', label);
      if (cut == std::string::npos || cut == 0) cut = label;
      rest = title.substr(cut + (title[cut] == ' ' ? 1 : 0));
      title = title.substr(0, cut);
    }
    std::string row = " " + padded(title, label);
    for (const Column &c : columns)
      row += figure(c.month ? row_month(f, kind, r, c.month) : row_year(f, kind, r, c.year), width, whole_dollars);
    out.push_back(row);
    if (!rest.empty()) out.push_back("    " + rest);
  }
}

// A statement by year, in cents: a label of 25 and three columns of 18,
// each year with its months.
void by_year(Lines &out, const Assumptions &a, const Forecast &f, StatementKind kind) {
  std::vector<Column> columns;
  for (int y = 1; y <= forecast_years; ++y) columns.push_back({{"Year " + std::to_string(y), year_months(a, y)}, 0, y});
  statement_lines(out, f, kind, columns, 25, 18, false);
}

// Six months of the first year in whole dollars: a label of 19 and six
// columns of 10.
void by_month(Lines &out, const Assumptions &a, const Forecast &f, StatementKind kind, int first) {
  std::vector<Column> columns;
  for (int m = first; m < first + 6; ++m) columns.push_back({{"", month_title(a, m)}, m, 0});
  statement_lines(out, f, kind, columns, 19, 10, true);
}

void sources_and_uses(Lines &out, const Assumptions &a, const Forecast &f) {
  out.push_back(" Sources of the project");
  for (const Loan &l : a.loans) {
    std::string name = l.name.empty() ? std::string("Loan") : printable(l.name);
    out.push_back("    " + padded(name, 44) + figure(l.principal, 18));
  }
  for (const Equity &e : a.equity) {
    std::string name = e.name.empty() ? std::string("Equity") : printable(e.name);
    out.push_back("    " + padded(name, 44) + figure(e.amount, 18));
  }
  out.push_back("    " + padded("Total sources", 44) + figure(f.sources_total, 18));
  out.push_back("");
  out.push_back(" Uses of the project");
  out.push_back("    " + padded("Equipment bought in the 36 months", 44) + figure(f.uses_capital, 18));
  out.push_back("    " + padded("Working capital and reserve", 44) + figure(f.uses_working_capital, 18));
  out.push_back("    " + padded("Total uses", 44) + figure(f.uses_total, 18));
}

void loan_summary(Lines &out, const Assumptions &a, const Loan &l, const LoanSchedule &s) {
  static constexpr const char *programs[] = {"SBA 7(a) loan", "SBA 504 loan", "SBA microloan", "Loan"};
  out.push_back(" " + (l.name.empty() ? std::string("Loan") : printable(l.name)));
  std::string terms = "    " + std::string(programs[static_cast<int>(l.program)]) + " of " + amount(l.principal) +
                      " at " + percent(l.annual_rate) + " a year for " + std::to_string(l.term_months) + " months";
  out.push_back(terms.size() > 80 ? terms.substr(0, 80) : terms);
  std::string paid = "    proceeds in " + month_title(a, l.month);
  if (l.interest_only_months > 0) paid += ", interest only for " + std::to_string(l.interest_only_months) + " months";
  out.push_back(paid);
  if (!s.schedule.empty())
    out.push_back("    payments of " + amount(s.payment) + " a month; it matures in " +
                  month_title(a, s.schedule.back().month) + ", the last payment");
  out.push_back(padded("", 10) + "        Payments        Interest       Principal  Ending balance");
  for (int y = 1; y <= forecast_years; ++y) {
    LoanYear ly = loan_year(s, y);
    out.push_back("    Year " + std::to_string(y) + figure(ly.payments, 16) + figure(ly.interest, 16) +
                  figure(ly.principal, 16) + figure(ly.ending_balance, 16));
  }
  out.push_back("");
}

void ratios(Lines &out, const Assumptions &a, const Forecast &f) {
  out.push_back(" Debt service coverage: net income + depreciation + interest,");
  out.push_back(" over interest + principal paid on the loans in the year");
  // The years' columns as the statements print them: 18 wide after 26.
  std::string row = padded("", 26), years = row, months = row;
  for (int y = 0; y < forecast_years; ++y) {
    row += right(coverage_shown(year_coverage(f, y + 1)), 18);
    years += right("Year " + std::to_string(y + 1), 18);
    months += right(year_months(a, y + 1), 18);
  }
  out.push_back(years);
  out.push_back(months);
  out.push_back(row);
  out.push_back("");
  Cents average = f.pnl_years[pnl_revenue][0] / 12;
  if (f.break_even_monthly_revenue) {
    out.push_back(" " + padded("Break-even revenue a month (year one)", 47) + figure(*f.break_even_monthly_revenue, 18));
    out.push_back(" " + padded("Revenue in an average month of year one", 47) + figure(average, 18));
  } else {
    out.push_back(" Break-even revenue: none, as year one has no revenue or no gross margin");
  }
  out.push_back(" " + padded("Lowest cash, at the end of " + month_title(a, f.lowest_cash_month), 47) +
                figure(f.lowest_cash, 18));
  if (f.sources_total > 0) {
    std::string text = equity_share_text(f.sources_equity, f.sources_total);
    out.push_back(" " + padded(std::string("Equity put in, of all the sources") +
                                   (a.new_business ? " (a new business)" : ""), 55) +
                  std::string(10 - std::min<size_t>(text.size(), 10), ' ') + text);
  }
}

// The pages being written into the job: each opens with the heading and
// its page mark and is filled to the page length.
struct Pages {
  PrintJob &job;
  int length;  // lines a page, 0 or less for none

  void line(const std::string &text) {
    print_put(job, text);
    print_char(job, '\n');
  }
  void to_top() {
    if (length > 0)
      while (job.lines % length != 0) line("");
  }
  void page(const std::string &title, const Lines &body) {
    // A page begun with blank lines only is used from where it stands;
    // else the heading goes to the third line of the next page.
    if (length <= 0 || job.blank_lines < job.lines % length) to_top();
    for (int i = 0; i < 2 && (length <= 0 ? i < 2 : job.lines % length < 2); ++i) line("");
    int before = (kHeadingWidth - static_cast<int>(title.size())) / 2;
    char mark[16];
    std::snprintf(mark, sizeof mark, "Page %d", job.page_number++);
    line(std::string(static_cast<size_t>(before), ' ') + padded(title, static_cast<size_t>(kHeadingWidth - before)) + mark);
    line("");
    for (const std::string &l : body) line(l);
    to_top();
  }
  // Blocks kept whole, as many to a page as it holds; the pages after the
  // first carry the title with "(continued)".
  void pages(const std::string &title, const std::vector<Lines> &blocks) {
    Lines body;
    bool continued = false;
    for (const Lines &block : blocks) {
      if (!body.empty() && body.size() + block.size() > kPageBody) {
        page(continued ? title + " (continued)" : title, body);
        body.clear();
        continued = true;
      }
      body.insert(body.end(), block.begin(), block.end());
    }
    page(continued ? title + " (continued)" : title, body);
  }
};

// The profit or loss typed in the plan beside the forecast's net income by
// year, and what sets them apart.
void typed_profit(Lines &out, const PlanRecord &p, const Forecast &f) {
  std::string typed = " " + padded("Profit typed in the plan", 25), difference = " " + padded("Typed less net income", 25);
  bool differ = false;
  for (int y = 0; y < forecast_years; ++y) {
    money::Reading r = money::read(field_text(p.profit[y]));
    // A profit typed in whole dollars is held against the net income to the dollar.
    Cents net = f.pnl_years[pnl_net_income][y];
    Cents against = r.ok() && r.cents % 100 == 0 ? round_div(net, 100) * 100 : net;
    typed += r.ok() ? figure(r.cents, 18) : right("not typed", 18);
    difference += r.ok() ? figure(r.cents - against, 18) : right("", 18);
    differ = differ || !r.ok() || r.cents != against;
  }
  out.push_back("");
  out.push_back(typed);
  out.push_back(difference);
  out.push_back(differ ? " The typed figures differ from the net income, which the statements carry."
                       : " The plan's typed figures are the net income, to the dollar.");
}

// A statement's year one by month, six months and then the other six.
Lines year_one_by_month(const Assumptions &a, const Forecast &f, StatementKind kind) {
  Lines out;
  out.push_back(" Year one by month, in whole dollars (each figure rounded from cents)");
  out.push_back("");
  by_month(out, a, f, kind, 1);
  out.push_back("");
  out.push_back("");
  by_month(out, a, f, kind, 7);
  return out;
}

}  // namespace

void print_financial_plan(PrintJob &job, const PlanRecord &p, const Assumptions &a, const Forecast &f) {
  Pages out{job, job.page_lines - 2};

  Lines first;
  first.push_back(" A forecast of three years, " + month_title(a, 1) + " to " + month_title(a, forecast_months) +
                  ", in dollars;");
  first.push_back(" a figure in parentheses is subtracted (a cost, cash paid out).");
  first.push_back("");
  sources_and_uses(first, a, f);
  first.push_back("");
  first.push_back("");
  first.push_back(" Projected profit and loss by year");
  first.push_back("");
  by_year(first, a, f, StatementKind::pnl);
  typed_profit(first, p, f);
  out.page("Financial Plan: Sources And Uses Of The Project", first);

  out.page("Profit And Loss, Year One", year_one_by_month(a, f, StatementKind::pnl));
  out.page("Cash Flow, Year One", year_one_by_month(a, f, StatementKind::cash_flow));

  Lines cash;
  cash.push_back(" Cash flow by year");
  cash.push_back("");
  by_year(cash, a, f, StatementKind::cash_flow);
  cash.push_back("");
  cash.push_back("");
  cash.push_back(" Balance sheet at the end of each year");
  cash.push_back("");
  by_year(cash, a, f, StatementKind::balance);
  out.page("Cash Flow And Balance Sheet", cash);

  if (!a.loans.empty()) {
    std::vector<Lines> loans(a.loans.size());
    for (size_t i = 0; i < a.loans.size(); ++i) loan_summary(loans[i], a, a.loans[i], f.loans[i]);
    out.pages("Loans", loans);
  }

  Lines r;
  ratios(r, a, f);
  out.page("Ratios", r);
}
