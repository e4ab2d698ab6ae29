// The workbook's Scenarios sheet: the financial plan's what-ifs added,
// changed and removed, each line with the figures of its own forecast, and
// any what-if's statements shown in the views, marked as that what-if's.
#include <algorithm>
#include <iterator>

#include "check/rules.h"
#include "finance/scenarios.h"
#include "plan/plan_record.h"
#include "workbook/sheets.h"
#include "workbook/workbook.h"
#include "workbook/workbook_help.h"

namespace {

// The shared assumptions themselves, not a copy: a store through this reference is at once what
// the other sheets see.
Assumptions &a() { return workbook_assumptions; }

// The order ties the sheet together: these values index kHeadings and kWhat, and kCover2 must
// follow kCover1 because scenario_cell subtracts to find the year. kColumns, last, is their count.
enum Column { kSales, kCosts, kRates, kLate, kCover1, kCover2, kLowCash, kNet1, kStatements, kColumns };

const char *const kHeadings[kColumns] = {"Sales\nchange", "Costs\nchange",   "Rates\n+ points", "Late\nmonths",
                                         "Coverage\nyear 1", "Coverage\nyear 2", "Lowest\ncash",    "Net inc.\nyear 1",
                                         "Views"};
const char *const kWhat[kColumns] = {"change of every stream's sales",
                                     "change of every payroll and expense line",
                                     "points added to every loan's rate",
                                     "months the sales come late (0 to 12)",
                                     "debt service coverage of year 1",
                                     "debt service coverage of year 2",
                                     "lowest cash of the 36 months",
                                     "net income of year 1",
                                     "Enter shows its statements in the views"};

int scenario_lines() { return static_cast<int>(a().scenarios.size()); }
int scenario_columns() { return kColumns; }
std::string scenario_heading(int col) { return col < 0 ? "What if" : kHeadings[col]; }
std::string scenario_label(int line) { return screen_text(a().scenarios[line].name); }

// The cells the user types or picks return from the switch. The four worked-out figures fall
// through it, so a forecast of the what-if is asked for only where one is shown.
Cell scenario_cell(int line, int col) {
  const Scenario &s = a().scenarios[line];
  switch (col) {
    case -1: return {CellKind::text, true, false, 0, screen_text(s.name)};
    case kSales: return {CellKind::percent, true, false, s.revenue_change, {}};
    case kCosts: return {CellKind::percent, true, false, s.cost_change, {}};
    case kRates: return {CellKind::percent, true, false, s.rate_change, {}};
    case kLate: return {CellKind::number, true, false, s.revenue_delay_months, {}};
    case kStatements: return {CellKind::choice, true, false, 0, "Show"};
    default: break;
  }
  ScenarioFigures f = scenario_figures(a(), plan, s);
  // The column picks the year: kCover1 gives entry 0, year 1, and kCover2 entry 1, year 2.
  if (col == kCover1 || col == kCover2) return coverage_cell(f.coverage[col - kCover1]);
  return {CellKind::money, false, false, col == kLowCash ? f.lowest_cash : f.net_income[0], {}};
}

std::string scenario_describe(int line, int col) {
  std::string name = screen_text(a().scenarios[line].name);
  return col < 0 ? "Name of the what-if" : name + ", " + kWhat[col];
}

// A percentage from `low` to `high` (millionths), refused with its rule.
std::string store_change(std::string_view typed, Millionths &out, Millionths low, Millionths high, const char *what) {
  // Both ends are allowed, and `out` changes only when the value is taken. Typing -10 gives
  // -100,000 millionths; -100 is the lowest that a low of -1,000,000 lets in.
  int64_t v;
  if (!parse_percent(typed, v) || v < low || v > high)
    return std::string(what) + ": a percentage from " + percent_text(low) + " to " + percent_text(high);
  out = v;
  return "";
}

// Returns "" when the value was stored, else the refusal to show. The worked-out columns and the
// Show column have no case, so they change nothing here.
std::string scenario_store(int line, int col, std::string_view typed) {
  Scenario &s = a().scenarios[line];
  switch (col) {
    case -1: {
      // Blanks are trimmed before both tests, so a name of blanks counts as empty and blanks at
      // the ends do not count towards the 40 characters. The length is measured on the screen's
      // text, one byte a character, since UTF-8 may take more.
      std::string_view t = typed;
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      if (t.empty()) return "Name: a what-if needs a name";
      if (t.size() > static_cast<size_t>(name_max)) return "Name: at most 40 characters";
      std::string name = stored_text(t);
      // Compared in the stored form, as the other names are held. The line itself is skipped, so
      // typing its own name again is accepted. The match is exact: "Slow year" and "slow year" are
      // two names.
      for (size_t i = 0; i < a().scenarios.size(); ++i)
        if (static_cast<int>(i) != line && a().scenarios[i].name == name) return "Name: another what-if has that name";
      s.name = name;
      return "";
    }
    case kSales: return store_change(typed, s.revenue_change, -1'000'000, growth_max, "Sales");
    case kCosts: return store_change(typed, s.cost_change, -1'000'000, growth_max, "Costs");
    case kRates: return store_change(typed, s.rate_change, -1'000'000, 1'000'000, "Rate points");
    case kLate: {
      int64_t v;
      if (!parse_whole(typed, v) || v < 0 || v > revenue_delay_max) return "Late: a whole number of months from 0 to 12";
      s.revenue_delay_months = static_cast<int>(v);
      return "";
    }
  }
  return "";
}

// The views that show a what-if's statements, as the menu names them.
struct ScenarioView {
  const char *item;
  const SheetDef *view;
};
// The position here is the number pick_menu gives back, so the words and the view of an entry must
// stay together.
const ScenarioView kViews[] = {
    {"  I. Profit And Loss By Month", &pnl_month_view}, {"  J. Profit And Loss By Year", &pnl_year_view},
    {"  K. Cash Flow", &cash_flow_view},                 {"  L. Balance Sheet", &balance_view},
    {"  M. Loan Schedules", &schedules_view},
};

// The sheet has one choice column, so the column is not looked at. The chosen view gets the
// what-if of this line; Esc gives -1 and shows nothing.
bool scenario_pick(int line, int) {
  std::vector<std::string> items;
  for (const ScenarioView &v : kViews) items.push_back(v.item);
  int c = pick_menu(" STATEMENTS OF THE WHAT-IF ", items, 30, 6);
  if (c >= 0) show_scenario_view(*kViews[c].view, a().scenarios[line]);
  return false;  // seeing changes nothing
}

// A name no what-if has: "What if 1", "What if 2", ...
std::string free_name() {
  // Counting starts one past the number of what-ifs, but a removal can leave that name in use.
  // With "What if 2" and "What if 3" left, the first try is 3, which is taken, and 4 is given. The
  // list is finite, so a free number is reached.
  for (size_t n = a().scenarios.size() + 1;; ++n) {
    std::string name = "What if " + std::to_string(n);
    if (std::none_of(a().scenarios.begin(), a().scenarios.end(), [&](const Scenario &s) { return s.name == name; }))
      return name;
  }
}

// The limit is tested in insert_after: with a full list nothing is added, `why` is set and -1
// returned. Otherwise the new what-if stands after `line`, or first for -1.
int scenario_insert(int line, std::string &why) {
  Scenario s;
  s.name = free_name();
  s.revenue_change = -100'000;  // a first figure to change: sales 10% lower
  return insert_after(a().scenarios, line, scenarios_max, "what-ifs", s, why);
}

// The line must be one of the list's: erase has no check of its own.
void scenario_remove(int line) { a().scenarios.erase(a().scenarios.begin() + line); }

std::string scenario_footer() {
  return "What-ifs: " + std::to_string(a().scenarios.size()) + " of " + std::to_string(scenarios_max) +
         "   Enter on Show: its statements in the views";
}

}  // namespace

// With label_editable the name is reached as column -1, which scenario_cell, scenario_describe and
// scenario_store each handle. No `kept` is given, so each line can be removed. Nine columns of 10
// beside the labels are wider than the screen and scroll.
const SheetDef scenarios_sheet = {.title = "SCENARIOS: WHAT IF ...", .help = help_scenarios, .label_width = 22,
                                  .cell_width = 10, .lines = scenario_lines, .columns = scenario_columns,
                                  .heading = scenario_heading, .label = scenario_label, .cell = scenario_cell,
                                  .describe = scenario_describe, .store = scenario_store, .pick = scenario_pick,
                                  .insert = scenario_insert, .remove = scenario_remove, .footer = scenario_footer,
                                  .label_editable = true};
