// The forecast written as JSON and as CSV.
#include "finance/report.h"

#include <nlohmann/json.hpp>

namespace {

std::string quoted(const std::string &s) {
  // With nlohmann's default strict handler, a name holding a broken UTF-8 sequence would throw and
  // lose the whole report; replace puts U+FFFD in its place. The false leaves non-ASCII letters
  // unescaped, and -1 keeps the text on one line.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A month's name, which needs no escapes.
std::string month(const Assumptions &a, int m) { return "\"" + forecast_month_name(a, m) + "\""; }

// [figures] appended to o: a report holds thousands, so none is a string
// of its own beyond its digits.
void put_figures(std::string &o, const Cents *v, int n) {
  o += '[';
  for (int i = 0; i < n; ++i) {
    // The separator goes before a figure, not after it, so nothing trails and n = 0 gives a plain
    // [].
    if (i) o += ", ";
    // The text goes in without quotes, so it has to be a valid JSON number: a "$", a thousands
    // comma or parentheses here would break the array.
    o += dollars_text(v[i]);
  }
  o += ']';
}

std::string figures(const Cents *v, int n) {
  std::string o;
  put_figures(o, v, n);
  return o;
}

// One statement: {"line": [figures], ...}, a line each.
template <size_t Lines, size_t N>
std::string statement(const char *const (&codes)[Lines], const Cents (&lines)[Lines][N], const char *indent) {
  std::string o = "{";
  // An estimate to spare regrowth: 11 characters a figure with its ", " and 40 for the code and
  // the indent, so 36 months take 436 a line. Longer text still fits, as the string grows.
  o.reserve(Lines * (N * 11 + 40));
  for (size_t l = 0; l < Lines; ++l) {
    if (l) {
      o += ",\n";
      // The first line gets no indent because the caller has already written the text before the
      // brace. The indent must be as wide as that text and the brace: 9 spaces for the "pnl"
      // statement of the months.
      o += indent;
    }
    o += quoted(codes[l]);
    o += ": ";
    put_figures(o, lines[l], N);
  }
  o += '}';
  return o;
}

// null keeps a figure that does not exist apart from a true zero.
std::string optional_figure(const std::optional<int64_t> &v) { return v ? dollars_text(*v) : "null"; }

}  // namespace

std::string forecast_json(const Assumptions &a, const Forecast &f, const std::vector<ScenarioFigures> &scenarios) {
  std::string o;
  o.reserve(32768);
  o += "{\"months\": [";
  // The inner parentheses are needed: + binds tighter than ?:, so without them the month would be
  // joined to the empty branch alone.
  for (int m = 1; m <= forecast_months; ++m) o += (m > 1 ? ", " : "") + month(a, m);
  o += "],\n \"pnl\": " + statement(PnlLineCodes, f.pnl, "         ");
  o += ",\n \"cash_flow\": " + statement(CashLineCodes, f.cash_flow, "               ");
  o += ",\n \"balance\": " + statement(BalanceLineCodes, f.balance, "             ");
  // The "years" object opened here stays open over three statements and is closed by the first
  // brace written before "ratios".
  o += ",\n \"years\": {\"pnl\": " + statement(PnlLineCodes, f.pnl_years, "                   ");
  o += ",\n           \"cash_flow\": " + statement(CashLineCodes, f.cash_flow_years, "                         ");
  o += ",\n           \"balance\": " + statement(BalanceLineCodes, f.balance_years, "                       ");
  // The three years are written out by index here and in the scenarios below, so a change of
  // forecast_years has to be carried into both by hand.
  o += "},\n \"ratios\": {\"dscr\": [" + optional_figure(f.dscr[0]) + ", " + optional_figure(f.dscr[1]) + ", " +
       optional_figure(f.dscr[2]) + "], \"break_even_monthly_revenue\": " +
       optional_figure(f.break_even_monthly_revenue) + ",\n            \"lowest_cash\": " +
       dollars_text(f.lowest_cash) + ", \"lowest_cash_month\": " + month(a, f.lowest_cash_month) +
       "},\n \"scenarios\": [";
  for (size_t i = 0; i < scenarios.size(); ++i) {
    const ScenarioFigures &s = scenarios[i];
    // The std::string around the separator makes the + a string concatenation; two character
    // pointers cannot be added.
    o += std::string(i ? ",\n               " : "") + "{\"name\": " + quoted(s.name) + ", \"net_income\": " +
         figures(s.net_income, forecast_years) + ", \"dscr\": [" + optional_figure(s.dscr[0]) + ", " +
         optional_figure(s.dscr[1]) + ", " + optional_figure(s.dscr[2]) +
         "],\n                \"break_even_monthly_revenue\": " + optional_figure(s.break_even_monthly_revenue) +
         ", \"lowest_cash\": " + dollars_text(s.lowest_cash) + ", \"lowest_cash_month\": " +
         month(a, s.lowest_cash_month) + "}";
  }
  o += "],\n \"loans\": [";
  for (size_t i = 0; i < f.loans.size(); ++i) {
    const LoanSchedule &s = f.loans[i];
    o += std::string(i ? ",\n           " : "") + "{\"name\": " + quoted(s.name) + ", \"payment\": " +
         dollars_text(s.payment) + ",\n            \"schedule\": [";
    for (size_t p = 0; p < s.schedule.size(); ++p) {
      const LoanPayment &x = s.schedule[p];
      o += std::string(p ? ",\n                         " : "") + "{\"month\": " +
           month(a, x.month) + ", \"payment\": " + dollars_text(x.payment) +
           ", \"interest\": " + dollars_text(x.interest) + ", \"principal\": " + dollars_text(x.principal) +
           ", \"balance\": " + dollars_text(x.balance) + "}";
    }
    o += "]}";
  }
  // The totals come from the forecast's own fields and are not added up here. The two braces at
  // the end close "uses" and then the whole document.
  o += "],\n \"sources\": {\"loans\": " + dollars_text(f.sources_loans) + ", \"equity\": " +
       dollars_text(f.sources_equity) + ", \"total\": " + dollars_text(f.sources_total) + "},\n \"uses\": {\"capital\": " +
       dollars_text(f.uses_capital) + ", \"working_capital\": " + dollars_text(f.uses_working_capital) +
       ", \"total\": " + dollars_text(f.uses_total) + "}}\n";
  return o;
}

namespace {

template <size_t Lines>
void csv_rows(std::string &o, const char *name, const char *const (&codes)[Lines],
              const Cents (&lines)[Lines][forecast_months]) {
  for (size_t l = 0; l < Lines; ++l) {
    // Neither the statement's name nor the line's code is quoted, so both must stay free of
    // commas, quotes and line breaks.
    o += std::string(name) + "," + codes[l];
    for (int m = 0; m < forecast_months; ++m) o += "," + dollars_text(lines[l][m]);
    o += "\n";
  }
}

}  // namespace

std::string forecast_csv(const Assumptions &a, const Forecast &f) {
  std::string o = "statement,line";
  // Two leading columns and one for each month, 38 for 36 months, which must match what csv_rows
  // writes in a row.
  for (int m = 1; m <= forecast_months; ++m) o += "," + forecast_month_name(a, m);
  o += "\n";
  csv_rows(o, "pnl", PnlLineCodes, f.pnl);
  csv_rows(o, "cash_flow", CashLineCodes, f.cash_flow);
  csv_rows(o, "balance", BalanceLineCodes, f.balance);
  return o;
}
