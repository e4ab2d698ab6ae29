// The workbook's sheets to edit: the assumptions of the financial plan, with
// the plan's own jobs, equipment and funds sources where they belong.
#include "workbook/sheets.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

#include "money/money.h"
#include "plan/plan_record.h"
#include "workbook/workbook.h"
#include "workbook/workbook_help.h"

namespace {

// The sheets write through a() and read the worked-out figures through f(). The forecast is const
// here: a store changes the assumptions, and the totals follow once the forecast is worked out
// again.
Assumptions &a() { return workbook_assumptions; }
const Forecast &f() { return workbook_forecast; }

// Where the pop-up menus open; the one for funds sources starts 8 columns further left, as its
// items carry a name and an amount.
constexpr int kPopupCol = 22, kPopupRow = 5;

// Refusals name the figure and its rule, as the companion file's do.
std::string money_rule(std::string_view what, bool positive) {
  return std::string(what) + (positive ? ": an amount above 0, in dollars and cents"
                                       : ": an amount of 0 or more, in dollars and cents");
}

// Exactly one of `out` and `error` is written, so a refused figure leaves the old one standing.
// `positive` makes 1 cent the least amount: a loan's principal of 0 is refused, a stream's month
// of 0 is taken. `v` is read only after parse_money has set it.
bool store_money(std::string_view typed, Cents &out, bool positive, std::string_view what, std::string &error) {
  int64_t v;
  if (!parse_money(typed, v) || v < (positive ? 1 : 0) || v > money_max) {
    error = money_rule(what, positive);
    return false;
  }
  out = v;
  return true;
}

// Both limits are included and count in millionths: 8.25 typed is 82,500, and a high end of
// 1,000,000 is 100%. The refusal writes the same limits, so rule and words cannot drift apart.
bool store_percent(std::string_view typed, Millionths &out, Millionths lo, Millionths hi, std::string_view what,
                   std::string &error) {
  int64_t v;
  if (!parse_percent(typed, v) || v < lo || v > hi) {
    error = std::string(what) + ": a percentage from " + percent_text(lo) + " to " + percent_text(hi);
    return false;
  }
  out = v;
  return true;
}

// A month 1-36, typed as the number or as its YYYY-MM.
bool parse_month(std::string_view typed, int lo, int &out) {
  // A plain number is tried first and settles the matter: 40 is refused here and not looked up as
  // a month's name. `out` is left alone on a refusal.
  int64_t v;
  if (parse_whole(typed, v)) {
    if (v < lo || v > forecast_months) return false;
    out = static_cast<int>(v);
    return true;
  }
  // The text is compared with the name of each forecast month, so the answer depends on the
  // forecast's start: when that is 2027-01, typing 2027-03 gives 3.
  for (int m = 1; m <= forecast_months; ++m)
    if (workbook_month_name(m) == typed) {
      out = m;
      return true;
    }
  return false;
}

// `lo` is 1 for most figures. The equipment lines pass 0, by which an item follows the first
// line's month, and the refusal then mentions the 0 too.
bool store_month(std::string_view typed, int &out, std::string_view what, std::string &error, int lo = 1) {
  if (!parse_month(typed, lo, out)) {
    error = std::string(what) + ": a month of the forecast, " + (lo == 0 ? "0 (the first line's) or " : "") +
            "1 to 36 or " + workbook_month_name(1) + " to " + workbook_month_name(forecast_months);
    return false;
  }
  return true;
}

// The test runs on the 64-bit value, before the cast: once it lies between two int limits, nothing
// can be lost in the conversion.
bool store_whole(std::string_view typed, int &out, int lo, int hi, std::string_view what, std::string &error) {
  int64_t v;
  if (!parse_whole(typed, v) || v < lo || v > hi) {
    error = std::string(what) + ": a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

// The limit counts the bytes typed, one a character in CP437; the stored UTF-8 name may be longer.
// The cells turn it back with screen_text.
bool store_name(std::string_view typed, std::string &out, std::string &error) {
  if (typed.size() > static_cast<size_t>(name_max)) {
    error = "Name: at most 40 characters";
    return false;
  }
  std::string_view t = typed;
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  out = stored_text(t);
  return true;
}

// These small makers keep the order of Cell's fields in one place. `fixed` matters for a cell that
// is not editable; left null, the grid gives its usual words for a worked-out figure.
Cell money_cell(Cents v, bool editable, const char *fixed = nullptr) { return {CellKind::money, editable, false, v, {}, fixed}; }
Cell percent_cell(Millionths v) { return {CellKind::percent, true, false, v, {}}; }
Cell month_cell(int m, bool editable = true) { return {CellKind::month, editable, false, m, {}}; }
Cell number_cell(int64_t v, bool editable, const char *fixed = nullptr) {
  return {CellKind::number, editable, false, v, {}, fixed};
}
Cell text_cell(std::string t, bool editable = true, const char *fixed = nullptr) {
  return {CellKind::text, editable, false, 0, std::move(t), fixed};
}

// Where the plan's own lists are changed, for the figures the workbook
// shows from them.
constexpr const char *kJobsOfThePlan = "A job of the plan: change it in Rewrite An Existing Plan, subject 14 (Jobs)";
constexpr const char *kEquipmentOfThePlan =
    "Equipment of the plan: change it in Rewrite An Existing Plan, subject 13";
// The text is just what the screen shows. The value behind it is changed by the sheet's pick
// function, which is why start_store and loans_store have no case for their choice cells.
Cell choice_cell(std::string t) { return {CellKind::choice, true, false, 0, std::move(t)}; }

std::string numbered(const char *stem, size_t n) { return std::string(stem) + " " + std::to_string(n); }

// The plan's funds source of a slot as the screen shows it.
std::string fund_name(int slot) {
  // The range is tested before the plan is indexed, as a loan without a source holds -1. A slot
  // whose source has since been emptied in the plan reads "None" as well.
  if (slot < 0 || slot >= fund_slots || slot_empty(plan.funds[slot].source)) return "None";
  std::string s(field_text(plan.funds[slot].source));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// ---- Start, tax and working capital -------------------------------------------

const char *const kStartLabels[] = {"First month (YYYY-MM)", "New business",  "Income tax rate",
                                    "Receivable days",       "Payable days", "Inventory days"};

// The labels' count is the sheet's length. start_cell, start_describe and start_store go by the
// same line numbers, so a new label needs its place in each of them.
int start_lines() { return static_cast<int>(std::size(kStartLabels)); }
int one_column() { return 1; }
std::string value_heading(int col) { return col < 0 ? "" : "Value"; }
std::string start_label(int line) { return kStartLabels[line]; }

// The first line shows the month the forecast itself begins with, in the YYYY-MM form that
// start_store reads back.
Cell start_cell(int line, int) {
  const WorkingCapital &w = a().working_capital;
  switch (line) {
    case 0: return text_cell(workbook_month_name(1));
    case 1: return choice_cell(a().new_business ? "Yes" : "No");
    case 2: return percent_cell(a().tax_rate);
    case 3: return number_cell(w.receivable_days, true);
    case 4: return number_cell(w.payable_days, true);
    default: return number_cell(w.inventory_days, true);
  }
}

std::string start_describe(int line, int) {
  const char *const what[] = {"First month of the forecast", "A start-up or a change of ownership",
                              "Income tax on the profit", "Days customers take to pay",
                              "Days to pay suppliers", "Days stock is held"};
  return what[line];
}

// A helper fills `error` only when it refuses, so returning it unchanged, empty, tells the grid
// that the value was taken.
std::string start_store(int line, int, std::string_view typed) {
  std::string error;
  WorkingCapital &w = a().working_capital;
  switch (line) {
    case 0: {
      std::string_view t = typed;
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      // Seven characters with a dash in the fifth place and digits elsewhere. This must come
      // before std::stoi, which throws on text that does not begin with a number.
      bool shape = t.size() == 7 && t[4] == '-';
      for (size_t i = 0; shape && i < 7; ++i)
        if (i != 4 && !std::isdigit(static_cast<unsigned char>(t[i]))) shape = false;
      // 2027-03 gives year 2027 and month 3. A wrong shape gives zeros, which the next test turns
      // away together with a month such as 13.
      int year = shape ? std::stoi(std::string(t.substr(0, 4))) : 0;
      int month = shape ? std::stoi(std::string(t.substr(5, 2))) : 0;
      if (!shape || year < 1900 || month < 1 || month > 12) return "First month: a month as YYYY-MM, such as 2027-01";
      // The three fields change together, and only after the tests, so a refusal cannot leave a
      // new year beside the old month. start_given records that the month was set by hand.
      a().start_year = year;
      a().start_month = month;
      a().start_given = true;
      return "";
    }
    case 2: store_percent(typed, a().tax_rate, 0, 1'000'000, "Income tax rate", error); return error;
    case 3: store_whole(typed, w.receivable_days, 0, 365, "Receivable days", error); return error;
    case 4: store_whole(typed, w.payable_days, 0, 365, "Payable days", error); return error;
    case 5: store_whole(typed, w.inventory_days, 0, 365, "Inventory days", error); return error;
  }
  return "";
}

// Item 0 is Yes and item 1 No. Esc, or the answer already held, returns false, so the grid does
// not take it for a change.
bool start_pick(int, int) {
  int c = pick_menu(" NEW BUSINESS ", {"  Y. Yes: a start-up or a change of ownership", "  N. No: an existing business"},
                    kPopupCol, kPopupRow);
  if (c < 0 || a().new_business == (c == 0)) return false;
  a().new_business = c == 0;
  return true;
}

std::string start_footer() { return "Forecast " + workbook_month_name(1) + " to " + workbook_month_name(forecast_months); }

// ---- Opening balance ---------------------------------------------------------

const char *const kOpeningLabels[] = {"Cash",     "Receivables", "Inventory", "Fixed assets",
                                      "Accumulated depreciation", "Payables", "Other debt"};

// The order must be that of kOpeningLabels, since the line is the index of both. The pointer leads
// into the shared assumptions: opening_cell reads through it and opening_store writes through it.
Cents *opening_value(int line) {
  OpeningBalance &o = a().opening;
  Cents *v[] = {&o.cash, &o.receivables, &o.inventory, &o.fixed_assets, &o.accumulated_depreciation,
                &o.payables, &o.other_debt};
  return v[line];
}

int opening_lines() { return static_cast<int>(std::size(kOpeningLabels)); }
std::string opening_label(int line) { return kOpeningLabels[line]; }
Cell opening_cell(int line, int) { return money_cell(*opening_value(line), true); }
std::string opening_describe(int line, int) { return std::string("Opening ") + kOpeningLabels[line]; }

// A negative amount is refused on each line. Accumulated depreciation, payables and other debt are
// therefore typed as plain amounts, and the footer subtracts them.
std::string opening_store(int line, int, std::string_view typed) {
  std::string error;
  store_money(typed, *opening_value(line), false, kOpeningLabels[line], error);
  return error;
}

std::string opening_footer() {
  const OpeningBalance &o = a().opening;
  // What is left for the owners is worked out, not typed. Cash of 50,000 and fixed assets of
  // 20,000, less depreciation of 5,000 and payables of 10,000, leave 55,000. It is negative when
  // the debts are larger than the assets.
  Cents equity = o.cash + o.receivables + o.inventory + o.fixed_assets - o.accumulated_depreciation - o.payables -
                 o.other_debt;
  return "Owners' equity at the start: " + compact_dollars(equity);
}

// ---- Revenue streams ---------------------------------------------------------

constexpr int kRevGrowth2 = 12, kRevGrowth3 = 13, kRevDirect = 14;  // months 0-11, then the year

int revenue_lines() { return static_cast<int>(a().revenue.size()); }
// Twelve months, the growth of years 2 and 3, the direct cost, and the total of year 1.
int revenue_columns() { return 16; }

// Columns 0-11 take their names from the forecast, so they move with its first month. The others
// are counted from column 12: column 14 gives rest[2], the direct cost.
std::string revenue_heading(int col) {
  if (col < 0) return "Stream";
  if (col < kRevGrowth2) return workbook_month_name(col + 1);
  const char *const rest[] = {"Growth\nyear 2", "Growth\nyear 3", "Direct\ncost", "Revenue\nyear 1"};
  return rest[col - kRevGrowth2];
}

std::string revenue_label(int line) { return screen_text(a().revenue[line].name); }

Cell revenue_cell(int line, int col) {
  const RevenueStream &s = a().revenue[line];
  if (col < 0) return text_cell(screen_text(s.name));
  if (col < kRevGrowth2) return money_cell(s.months[col], true);
  // Column 12 is growth[0], for year 2, and column 13 growth[1], for year 3. revenue_store uses
  // the same shift.
  if (col == kRevGrowth2 || col == kRevGrowth3) return percent_cell(s.growth[col - kRevGrowth2]);
  if (col == kRevDirect) return percent_cell(s.direct_cost);
  // Added up from the typed months of this stream alone, so the cell does not wait for the
  // forecast.
  Cents year = 0;
  for (Cents m : s.months) year += m;
  return money_cell(year, false);
}

std::string revenue_describe(int line, int col) {
  std::string name = screen_text(a().revenue[line].name);
  if (col < 0) return "Name of the stream";
  if (col < kRevGrowth2) return name + ", revenue of " + workbook_month_name(col + 1);
  if (col == kRevGrowth2) return name + ", growth in year 2";
  if (col == kRevGrowth3) return name + ", growth in year 3";
  if (col == kRevDirect) return name + ", direct cost of its revenue";
  return name + ", revenue of year 1";
}

// The total in the last column matches no branch and stores nothing. Growth may go down to -100%,
// which ends a stream, while the direct cost is a part of revenue and stays from 0 to 100%.
std::string revenue_store(int line, int col, std::string_view typed) {
  RevenueStream &s = a().revenue[line];
  std::string error;
  if (col < 0) store_name(typed, s.name, error);
  else if (col < kRevGrowth2) store_money(typed, s.months[col], false, "Revenue", error);
  else if (col == kRevGrowth2 || col == kRevGrowth3)
    store_percent(typed, s.growth[col - kRevGrowth2], -1'000'000, growth_max, "Growth", error);
  else if (col == kRevDirect) store_percent(typed, s.direct_cost, 0, 1'000'000, "Direct cost", error);
  return error;
}

// The name takes the next number: with two streams held it is "Stream 3". When the list is full,
// insert_after leaves it alone and sets `why`.
int revenue_insert(int line, std::string &why) {
  RevenueStream s;
  s.name = numbered("Stream", a().revenue.size() + 1);
  return insert_after(a().revenue, line, revenue_streams_max, "revenue streams", s, why);
}

void revenue_remove(int line) { a().revenue.erase(a().revenue.begin() + line); }

std::string revenue_footer() {
  // Both totals cover the whole plan, from the forecast's yearly lines, where index 0 is year 1.
  return "Revenue, year 1: " + compact_dollars(f().pnl_years[pnl_revenue][0]) +
         "   Gross margin: " + compact_dollars(f().pnl_years[pnl_gross_margin][0]);
}

// ---- Payroll: the burden and the raises, the plan's jobs, the staff lines --

// Its lines: the burden, the raises on the plan's jobs, each job of the
// plan, then each staff line.
constexpr int kBurdenLine = 0, kRaisesLine = 1, kFirstJobLine = 2;
// These numbers also index the widths, the headings and, moved up by one for the name, the
// descriptions; a new column has to be added in each.
constexpr int kPayStart = 0, kPayWage = 1, kPayNumber = 2, kPayRaises = 3, kPayCost = 4;

int first_staff_line() { return kFirstJobLine + jobs_in_use(); }
// The staff line's index, or -1 for the other lines.
int staff_index(int line) { return line >= first_staff_line() ? line - first_staff_line() : -1; }
bool job_line(int line) { return line >= kFirstJobLine && line < first_staff_line(); }

// Null means that no start was stored for the job, and payroll_cell then shows month 1. The
// pointer goes into the vector and must not be kept past a push_back.
JobStart *job_start(int slot) {
  for (JobStart &j : a().payroll.jobs)
    if (j.slot == slot) return &j;
  return nullptr;
}

// Asked for columns 0-4 only: the names' column has its width from label_width. The five come to
// 45 cells.
int payroll_width(int col) {
  const int widths[] = {9, 10, 8, 8, 10};
  return widths[col];
}

int payroll_lines() { return first_staff_line() + static_cast<int>(a().payroll.staff.size()); }
int payroll_columns() { return 5; }

std::string payroll_heading(int col) {
  const char *const h[] = {"Starts", "Wage a\nmonth", "Number", "Raises\na year", "Cost a\nmonth"};
  return col < 0 ? "Job, or people the\nplan's jobs do not hold" : h[col];
}

std::string job_name(int slot) {
  std::string s(field_text(plan.jobs[slot].description));
  // A job without a description still needs something to be called by, so slot 0 reads "Job 1".
  return s.empty() ? numbered("Job", slot + 1) : s;
}

std::string payroll_label(int line) {
  if (line == kBurdenLine) return "Burden on wages";
  if (line == kRaisesLine) return "Raises on the plan's jobs";
  if (job_line(line)) return job_name(line - kFirstJobLine);
  return screen_text(a().payroll.staff[staff_index(line)].name);
}

// Three sorts of line share these columns. The burden and the raises use one cell each, and their
// other cells are blank, so the cursor passes over them. The plan's jobs show their own figures
// read-only, apart from the starting month.
Cell payroll_cell(int line, int col) {
  const Payroll &p = a().payroll;
  if (line == kBurdenLine || line == kRaisesLine) {
    if (col < 0) return text_cell(payroll_label(line), false, "This line is the payroll's own; its name stays");
    if (line == kBurdenLine && col == kPayStart) return percent_cell(p.burden);
    if (line == kRaisesLine && col == kPayRaises) return percent_cell(p.growth);
    return Cell{};
  }
  if (job_line(line)) {
    int slot = line - kFirstJobLine;
    const JobEntry &j = plan.jobs[slot];
    switch (col) {
      case -1: return text_cell(job_name(slot), false, kJobsOfThePlan);
      case kPayStart: {
        const JobStart *s = job_start(slot);
        // The month can be typed although the job is the plan's, because it is kept with the
        // assumptions and not in the plan.
        return month_cell(s ? s->start_month : 1);
      }
      // The plan holds the wage in whole dollars and the cell wants cents: 2,500 becomes 250,000.
      // Cents{} comes first so that the product is worked out in that wider type.
      case kPayWage: return money_cell(Cents{j.monthly_wage} * 100, false, kJobsOfThePlan);
      case kPayNumber: return number_cell(j.number_required, false, kJobsOfThePlan);
      case kPayRaises: {
        // percent_cell makes a cell that can be typed into. Here it is closed again and says where
        // the shared figure is changed, since typing on one job would alter the raises of the
        // others.
        Cell c = percent_cell(p.growth);
        c.editable = false;
        c.fixed = "The plan's jobs share the raises typed on the line Raises on the plan's jobs";
        return c;
      }
      default: return money_cell(job_monthly_cost(j, p, 1), false);
    }
  }
  const StaffLine &st = p.staff[staff_index(line)];
  switch (col) {
    case -1: return text_cell(screen_text(st.name));
    case kPayStart: return month_cell(st.start_month);
    case kPayWage: return money_cell(st.monthly, true);
    case kPayNumber: return number_cell(st.count, true);
    case kPayRaises: return percent_cell(st.growth);
    default: return money_cell(staff_monthly_cost(st, p.burden, 1), false);
  }
}

// The name is column -1, so the lists begin with it and are read at col + 1. The jobs have words
// of their own that say which figures come from the plan.
std::string payroll_describe(int line, int col) {
  if (line == kBurdenLine) return col == kPayStart ? "Taxes and benefits on wages" : "Burden on wages";
  if (line == kRaisesLine) return col == kPayRaises ? "Raises a year on the plan's jobs, from year 2" : "Raises on the plan's jobs";
  const char *const what[] = {"name", "month it starts", "wage a month", "number of people", "raises a year, from year 2",
                              "cost a month in year 1, with the burden"};
  const char *const job_what[] = {"name (from the plan)", "month it starts", "wage a month (from the plan)",
                                  "number required (from the plan)", "raises a year (all the plan's jobs)",
                                  "cost a month in year 1, with the burden"};
  return payroll_label(line) + ", " + (job_line(line) ? job_what : what)[col + 1];
}

// The first two lines have one open cell each, so their column need not be looked at. The other
// lines are sorted as in payroll_cell, jobs before staff.
std::string payroll_store(int line, int col, std::string_view typed) {
  std::string error;
  Payroll &p = a().payroll;
  if (line == kBurdenLine) {
    store_percent(typed, p.burden, 0, burden_max, "Burden", error);
    return error;
  }
  if (line == kRaisesLine) {
    store_percent(typed, p.growth, -1'000'000, growth_max, "Raises", error);
    return error;
  }
  if (job_line(line)) {
    int slot = line - kFirstJobLine, month;
    // Two cases leave here: a column that is the plan's, with `error` still empty, and a month
    // refused, with its reason.
    if (col != kPayStart || !store_month(typed, month, "Start", error)) return error;
    // The job's entry is changed when there is one and added when there is none, so a slot does
    // not gain a second entry here, which job_start would not find.
    if (JobStart *s = job_start(slot)) s->start_month = month;
    else p.jobs.push_back({slot, month});
    return "";
  }
  StaffLine &st = p.staff[staff_index(line)];
  switch (col) {
    case -1: store_name(typed, st.name, error); break;
    case kPayStart: store_month(typed, st.start_month, "Start", error); break;
    case kPayWage: {
      // Held apart until the product is known to fit, so a refused wage leaves the old one. With 2
      // people 499,999,999.99 is taken, while 500,000,000.00 makes 1,000,000,000.00 and is
      // refused.
      Cents wage;
      if (!store_money(typed, wage, false, "Wage", error)) break;
      if (wage * st.count > money_max) error = "Wage: the wage times the number at most 999,999,999.99";
      else st.monthly = wage;
      break;
    }
    case kPayNumber: {
      // The same limit seen from the other side: more people can break it as well as a higher
      // wage, so both cells must test the product. The least number is 1.
      int count;
      if (!store_whole(typed, count, 1, staff_count_max, "Number", error)) break;
      if (st.monthly * count > money_max) error = "Number: the wage times the number at most 999,999,999.99";
      else st.count = count;
      break;
    }
    case kPayRaises: store_percent(typed, st.growth, -1'000'000, growth_max, "Raises", error); break;
  }
  return error;
}

// A staff line goes after the cursor's staff line, or first among them.
int payroll_insert(int line, std::string &why) {
  int at = std::max(staff_index(line), -1);
  StaffLine st;
  st.name = numbered("Staff", a().payroll.staff.size() + 1);
  int added = insert_after(a().payroll.staff, at, staff_max, "staff lines", st, why);
  return added < 0 ? -1 : first_staff_line() + added;
}

// Meant for staff lines alone. For the others staff_index gives -1, which erase cannot take, and
// payroll_kept is what holds those lines back.
void payroll_remove(int line) { a().payroll.staff.erase(a().payroll.staff.begin() + staff_index(line)); }

// The jobs are tested first, because staff_index gives -1 for them too. After that, -1 can only
// mean the burden or the raises.
std::string payroll_kept(int line) {
  if (job_line(line)) return "A job of the plan: remove it in Rewrite An Existing Plan, subject 14 (Jobs)";
  if (staff_index(line) < 0) return "This line is the payroll's own; it cannot be removed";
  return "";
}

std::string payroll_footer() {
  // The forecast's payroll for year 1, the plan's jobs with the staff lines. Without staff lines
  // the footer adds how to enter the owners' pay.
  std::string total = "Payroll, year 1: " + compact_dollars(f().pnl_years[pnl_payroll][0]);
  if (a().payroll.staff.empty()) return total + "   No owners' pay yet: + adds a line";
  return total;
}

// ---- Expenses ----------------------------------------------------------------

constexpr int kExpMonthly = 0, kExpGrowth = 1, kExpShare = 2, kExpYear = 3;

int expenses_lines() { return static_cast<int>(a().expenses.size()); }
int expenses_columns() { return 4; }

std::string expenses_heading(int col) {
  const char *const h[] = {"A month\nin year 1", "Growth\na year", "Part of\nrevenue", "Year 1"};
  return col < 0 ? "Expense" : h[col];
}

std::string expenses_label(int line) { return screen_text(a().expenses[line].name); }

// What an expense line costs in year one: its monthly amount and its part
// of each month's revenue.
Cents expense_year_one(const Expense &e) {
  // The fixed part is one month's cost in year 1 taken twelve times; the part of revenue is worked
  // out month by month, as revenue may differ. At 1,000 a month and 3% of a steady 20,000, that is
  // 12,000 + 12 x 600 = 19,200.
  Cents sum = 12 * expense_fixed_cost(e, 1);
  for (int m = 0; m < 12; ++m) sum += apply_fraction(f().pnl[pnl_revenue][m], e.percent_of_revenue);
  return sum;
}

// The last column depends on the forecast's revenue as well as on this line, so it changes when a
// stream does.
Cell expenses_cell(int line, int col) {
  const Expense &e = a().expenses[line];
  switch (col) {
    case -1: return text_cell(screen_text(e.name));
    case kExpMonthly: return money_cell(e.monthly, true);
    case kExpGrowth: return percent_cell(e.growth);
    case kExpShare: return percent_cell(e.percent_of_revenue);
    default: return money_cell(expense_year_one(e), false);
  }
}

std::string expenses_describe(int line, int col) {
  const char *const what[] = {"name", "a month of year 1", "growth a year",
                              "part of each month's revenue (card fees, royalties)", "cost in year 1"};
  return screen_text(a().expenses[line].name) + ", " + what[col + 1];
}

// Growth may be negative, down to -100%, while the part of revenue stays from 0 to 100%. The total
// of year 1 has no branch and so cannot be stored.
std::string expenses_store(int line, int col, std::string_view typed) {
  Expense &e = a().expenses[line];
  std::string error;
  if (col < 0) store_name(typed, e.name, error);
  else if (col == kExpMonthly) store_money(typed, e.monthly, false, "Monthly", error);
  else if (col == kExpGrowth) store_percent(typed, e.growth, -1'000'000, growth_max, "Growth", error);
  else if (col == kExpShare) store_percent(typed, e.percent_of_revenue, 0, 1'000'000, "Part of revenue", error);
  return error;
}

int expenses_insert(int line, std::string &why) {
  Expense e;
  e.name = numbered("Expense", a().expenses.size() + 1);
  return insert_after(a().expenses, line, expenses_max, "expenses", e, why);
}

void expenses_remove(int line) { a().expenses.erase(a().expenses.begin() + line); }

std::string expenses_footer() {
  return "Expenses, year 1: " + compact_dollars(f().pnl_years[pnl_expenses][0]) + "   Year 3: " +
         compact_dollars(f().pnl_years[pnl_expenses][2]);
}

// ---- Capital: the plan's equipment -------------------------------------------

constexpr int kCapMonth = 0, kCapLife = 1, kCapQuantity = 2, kCapPrice = 3, kCapCost = 4;

// Null when the item has no settings of its own. In an entry that does exist, a month or a life of
// 0 means the same for that one figure: use the first line's.
CapitalItem *capital_item(int slot) {
  for (CapitalItem &i : a().capital.items)
    if (i.slot == slot) return &i;
  return nullptr;
}

// For writing: adds an entry when there is none, with 0 for both figures, so that setting the
// month leaves the life following the first line. Adding may move the vector, so pointers from
// capital_item are no longer good after this call.
CapitalItem &capital_item_made(int slot) {
  if (CapitalItem *i = capital_item(slot)) return *i;
  a().capital.items.push_back({slot, 0, 0});
  return a().capital.items.back();
}

int capital_width(int col) {
  const int widths[] = {9, 9, 9, 10, 10};
  return widths[col];
}

// The first line holds what applies to equipment without settings of its own. Line n after it is
// the plan's equipment slot n - 1.
int capital_lines() { return 1 + equipment_in_use(); }
int capital_columns() { return 5; }

std::string capital_heading(int col) {
  const char *const h[] = {"Month\nbought", "Life in\nyears", "Quantity", "Unit\nprice", "Cost"};
  return col < 0 ? "Equipment" : h[col];
}

std::string item_name(int slot) {
  std::string s(field_text(plan.equipment[slot].item));
  return s.empty() ? numbered("Item", slot + 1) : s;
}

std::string capital_label(int line) { return line == 0 ? "Unless set below" : item_name(line - 1); }

Cell capital_cell(int line, int col) {
  const Capital &c = a().capital;
  // The month and the life are the two figures that can be set for the whole list; the other cells
  // of this line are blank.
  if (line == 0) {
    if (col == kCapMonth) return month_cell(c.month);
    if (col == kCapLife) return number_cell(c.life_years, true);
    return Cell{};
  }
  int slot = line - 1;
  const CapitalItem *i = capital_item(slot);
  switch (col) {
    // Shows the month in effect, not the stored 0. With 3 on the first line, an item without a
    // month shows 3, and shows 4 as soon as the first line is changed to 4. The life works the
    // same way.
    case kCapMonth: return month_cell(i && i->month ? i->month : c.month);
    case kCapLife: return number_cell(i && i->life_years ? i->life_years : c.life_years, true);
    case kCapQuantity: return number_cell(plan.equipment[slot].quantity, false, kEquipmentOfThePlan);
    case kCapPrice: {
      // The plan's price may not be readable as an amount. The cell then says "n/a" through
      // `none`, so that the 0 put in its place is not taken for a price. The kind is changed to
      // show the cents.
      std::optional<Cents> price = money::price_cents(plan.equipment[slot].unit_price);
      Cell p = money_cell(price.value_or(0), false, kEquipmentOfThePlan);
      p.kind = CellKind::money_cents;
      p.none = !price;
      return p;
    }
    default: {
      // A cost that cannot be worked out is "n/a" too, for the same reason as the price.
      std::optional<Cents> cost = equipment_cost(plan.equipment[slot]);
      Cell c = money_cell(cost.value_or(0), false, kEquipmentOfThePlan);
      c.none = !cost;
      return c;
    }
  }
}

// The first line describes its two figures and gives no words for its blank cells. The equipment's
// name is answered apart, so the list below needs no entry for column -1.
std::string capital_describe(int line, int col) {
  if (line == 0) return col == kCapMonth ? "Month equipment is bought" : col == kCapLife ? "Years it is written off over" : "";
  if (col < 0) return item_name(line - 1) + " (from the plan)";
  const char *const what[] = {"month bought (0: the first line's)", "life in years (0: the first line's)",
                              "quantity (from the plan)", "unit price (from the plan)", "cost (from the plan)"};
  return item_name(line - 1) + ", " + what[col];
}

std::string capital_store(int line, int col, std::string_view typed) {
  std::string error;
  Capital &c = a().capital;
  if (line == 0) {
    // The lowest value is 1 for both figures here: the other lines fall back on this one, so a 0
    // would leave them with nothing to use.
    if (col == kCapMonth) store_month(typed, c.month, "Month", error);
    else if (col == kCapLife) store_whole(typed, c.life_years, 1, 40, "Life", error);
    return error;
  }
  int value;
  // The order of the && matters: capital_item_made runs only after the value is accepted, so a
  // refused one adds no empty entry. A 0 is allowed and makes the item follow the first line
  // again.
  if (col == kCapMonth && store_month(typed, value, "Month", error, 0)) capital_item_made(line - 1).month = value;
  else if (col == kCapLife && store_whole(typed, value, 0, 40, "Life (0: the first line's)", error))
    capital_item_made(line - 1).life_years = value;
  return error;
}

std::string capital_footer() {
  // Without equipment only the first line is left, so the footer tells where to add some, in place
  // of two totals.
  if (equipment_in_use() == 0) return "No equipment in the plan: add it with Rewrite An Existing Plan";
  return "Capital purchases: " + compact_dollars(f().uses_capital) + "   Depreciation, year 1: " +
         compact_dollars(f().pnl_years[pnl_depreciation][0]);
}

// ---- Loans -------------------------------------------------------------------

constexpr int kLoanName = -1, kLoanProgram = 0, kLoanFund = 1, kLoanPrincipal = 2, kLoanRate = 3, kLoanTerm = 4,
              kLoanInterestOnly = 5, kLoanMonth = 6;  // then the payment

// Read with the loan's program as the index, so the order must be that of LoanProgram. The menu in
// loans_pick depends on the same order.
const char *const kProgramNames[] = {"SBA 7(a)", "SBA 504", "Microloan", "Other"};

int loans_lines() { return static_cast<int>(a().loans.size()); }
int loans_columns() { return 8; }

std::string loans_heading(int col) {
  const char *const h[] = {"Program",      "Funds\nsource",  "Principal",        "Rate a\nyear",
                           "Term in\nmonths", "Interest\nonly", "Money\narrives", "Payment\na month"};
  return col < 0 ? "Loan" : h[col];
}

std::string loans_label(int line) { return screen_text(a().loans[line].name); }

Cell loans_cell(int line, int col) {
  const Loan &l = a().loans[line];
  switch (col) {
    case kLoanName: return text_cell(screen_text(l.name));
    case kLoanProgram: return choice_cell(kProgramNames[static_cast<int>(l.program)]);
    case kLoanFund: return choice_cell(fund_name(l.fund_slot));
    case kLoanPrincipal: return money_cell(l.principal, true);
    case kLoanRate: return percent_cell(l.annual_rate);
    case kLoanTerm: return number_cell(l.term_months, true);
    case kLoanInterestOnly: return number_cell(l.interest_only_months, true);
    case kLoanMonth: return month_cell(l.month);
    default: {
      // The payment comes from the forecast's schedules, matched by position. A loan without a
      // schedule there shows 0, where reading past the end of the list would be undefined.
      const std::vector<LoanSchedule> &s = f().loans;
      return money_cell(line < static_cast<int>(s.size()) ? s[line].payment : 0, false);
    }
  }
}

std::string loans_describe(int line, int col) {
  const char *const what[] = {"name", "SBA program", "the plan's funds source it finances", "principal",
                              "yearly interest rate", "term in months", "interest-only months",
                              "month the money arrives", "monthly payment once it amortizes"};
  return screen_text(a().loans[line].name) + ", " + what[col + 1];
}

// The program and the funds source are left out, as loans_pick sets them, and so is the payment,
// which is worked out. A principal has to be above 0.
std::string loans_store(int line, int col, std::string_view typed) {
  Loan &l = a().loans[line];
  std::string error;
  switch (col) {
    case kLoanName: store_name(typed, l.name, error); break;
    case kLoanPrincipal: store_money(typed, l.principal, true, "Principal", error); break;
    case kLoanRate: store_percent(typed, l.annual_rate, 0, 1'000'000, "Rate", error); break;
    case kLoanTerm: {
      // Read apart, because a term must also be longer than the interest-only months. With 6 of
      // those a term of 6 is refused and 7 is taken, and a refusal leaves the old term.
      int term;
      if (store_whole(typed, term, 1, 480, "Months", error)) {
        if (l.interest_only_months >= term) return "Months: more than the " + std::to_string(l.interest_only_months) + " interest-only months";
        l.term_months = term;
      }
      break;
    }
    // The other half of that rule: at most one month less than the term, so a loan of 120 months
    // can have 119. Whichever of the two is typed last, at least one month is left to repay the
    // principal.
    case kLoanInterestOnly: store_whole(typed, l.interest_only_months, 0, l.term_months - 1, "Interest-only months", error); break;
    case kLoanMonth: store_month(typed, l.month, "Arrives", error); break;
  }
  return error;
}

bool loans_pick(int line, int col) {
  Loan &l = a().loans[line];
  // The menu's number becomes the program directly. Esc and the program already held count as no
  // change.
  if (col == kLoanProgram) {
    int c = pick_menu(" LOAN PROGRAM ", {"  1. SBA 7(a)", "  2. SBA 504", "  3. SBA Microloan", "  4. Other, not SBA"},
                      kPopupCol, kPopupRow);
    if (c < 0 || l.program == static_cast<LoanProgram>(c)) return false;
    l.program = static_cast<LoanProgram>(c);
    return true;
  }
  std::vector<std::string> items;
  // Runs beside `items` and gives each menu entry its slot, since empty slots are skipped. With
  // slots 0 and 2 in use it holds 0, 2 and -1, and the third entry, None, stores -1.
  std::vector<int> slots;
  for (int s = 0; s < fund_slots; ++s) {
    if (slot_empty(plan.funds[s].source)) continue;
    items.push_back("  " + std::to_string(items.size() + 1) + ". " + fund_name(s) + "  " +
                    std::string(field_text(plan.funds[s].amount)));
    slots.push_back(s);
  }
  items.push_back("  " + std::to_string(items.size() + 1) + ". None");
  slots.push_back(-1);
  int c = pick_menu(" FUNDS SOURCE OF THE PLAN ", items, kPopupCol - 8, kPopupRow);
  // Esc has to be tested first, as its -1 must not be used as an index.
  if (c < 0 || l.fund_slot == slots[c]) return false;
  l.fund_slot = slots[c];
  return true;
}

// The plan's typed amount of a funds source, in cents; 0 when it holds none.
Cents fund_amount(int slot) {
  // The amount is text in the plan, so the digits are picked out of it: "$125,000" gives 125000
  // and then 12,500,000 cents. No digits, or more than nine, counts as no amount, which also keeps
  // std::stoll within its range.
  std::string digits;
  for (char ch : field_text(plan.funds[slot].amount))
    if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
  return digits.empty() || digits.size() > 9 ? 0 : std::stoll(digits) * 100;
}

int loans_insert(int line, std::string &why) {
  Loan l;
  l.name = numbered("Loan", a().loans.size() + 1);
  // A first term that the user can change, within the 1 to 480 months that loans_store accepts.
  l.term_months = 120;
  // A funds source of the plan that no loan finances yet gives the name and
  // the amount; otherwise the purchases the sources do not yet cover.
  for (int s = 0; s < fund_slots; ++s) {
    if (slot_empty(plan.funds[s].source)) continue;
    // A source is taken when a loan already points to its slot, whatever the loan is called. The
    // first free one in slot order is used, and the loop ends there.
    bool taken = std::any_of(a().loans.begin(), a().loans.end(), [s](const Loan &x) { return x.fund_slot == s; });
    if (taken) continue;
    l.fund_slot = s;
    // Cut while the name is still in the screen's CP437, one byte a character. A cut after the
    // conversion could fall in the middle of a UTF-8 character.
    l.name = stored_text(fund_name(s).substr(0, name_max));
    l.principal = fund_amount(s);
    break;
  }
  // Also reached when the source found has no readable amount. The least is 10,000.00: with 80,000
  // of purchases and 75,000 of sources the gap is 5,000, and the loan starts at 10,000. The
  // principal is thus above 0, as loans_store demands.
  if (l.principal <= 0) l.principal = std::max<Cents>(f().uses_capital - f().sources_total, 1'000'000);
  return insert_after(a().loans, line, loans_max, "loans", l, why);
}

void loans_remove(int line) { a().loans.erase(a().loans.begin() + line); }

std::string loans_footer() {
  return "Loans: " + compact_dollars(f().sources_loans) + "   Interest, year 1: " +
         compact_dollars(f().pnl_years[pnl_interest][0]);
}

// ---- Equity ------------------------------------------------------------------

int equity_lines() { return static_cast<int>(a().equity.size()); }
int equity_columns() { return 2; }

std::string equity_heading(int col) {
  const char *const h[] = {"Amount", "Month\nit comes"};
  return col < 0 ? "Equity" : h[col];
}

std::string equity_label(int line) { return screen_text(a().equity[line].name); }

// The name, the amount and the month are the line's only figures, all typed, so nothing here is
// read from the forecast.
Cell equity_cell(int line, int col) {
  const Equity &e = a().equity[line];
  if (col < 0) return text_cell(screen_text(e.name));
  if (col == 0) return money_cell(e.amount, true);
  return month_cell(e.month);
}

std::string equity_describe(int line, int col) {
  const char *const what[] = {"name", "amount put in", "month it comes in"};
  return screen_text(a().equity[line].name) + ", " + what[col + 1];
}

// The amount must be at least a cent, as for a loan's principal, and the month is one from 1 to
// 36.
std::string equity_store(int line, int col, std::string_view typed) {
  Equity &e = a().equity[line];
  std::string error;
  if (col < 0) store_name(typed, e.name, error);
  else if (col == 0) store_money(typed, e.amount, true, "Amount", error);
  else store_month(typed, e.month, "Month", error);
  return error;
}

int equity_insert(int line, std::string &why) {
  // A funds source of the plan that no loan finances and no equity line
  // names yet gives the name and the amount; otherwise a first figure to
  // change: the owners' tenth of the purchases, as a lender asks of a new
  // business.
  Equity e{"Owners' equity", std::max<Cents>(f().uses_capital / 10, 100), 1};
  // `e` already holds the figure to fall back on: 200,000 of purchases give 20,000, and the least
  // is 1.00, so the amount is above 0. The loop replaces the name and the amount when it finds a
  // source, and the month stays 1.
  for (int s = 0; s < fund_slots; ++s) {
    // A source without a readable amount is passed over here, while loans_insert takes one and
    // fills in the amount itself.
    if (slot_empty(plan.funds[s].source) || fund_amount(s) <= 0) continue;
    // An equity line keeps no slot, so its name is the one link to the source. It has to be in
    // stored form to match. After the user renames the line, the source counts as unused again.
    std::string name = stored_text(fund_name(s).substr(0, name_max));
    bool loan = std::any_of(a().loans.begin(), a().loans.end(), [s](const Loan &x) { return x.fund_slot == s; });
    bool named = std::any_of(a().equity.begin(), a().equity.end(), [&](const Equity &x) { return x.name == name; });
    if (loan || named) continue;
    e.name = name;
    e.amount = fund_amount(s);
    break;
  }
  // At the limit the list stays as it was, and the prepared line is dropped.
  return insert_after(a().equity, line, equity_max, "equity lines", e, why);
}

void equity_remove(int line) { a().equity.erase(a().equity.begin() + line); }

std::string equity_footer() {
  return "Equity: " + compact_dollars(f().sources_equity) + " of sources " + compact_dollars(f().sources_total);
}

}  // namespace

// The lines are fixed, so there is no insert or remove, and the labels cannot be typed over.
// `pick` serves the one choice cell, New business.
const SheetDef start_sheet = {.title = "START, TAX AND WORKING CAPITAL", .help = help_start, .label_width = 24,
                              .cell_width = 12, .lines = start_lines, .columns = one_column,
                              .heading = value_heading, .label = start_label, .cell = start_cell,
                              .describe = start_describe, .store = start_store, .pick = start_pick,
                              .footer = start_footer};
const SheetDef opening_sheet = {.title = "OPENING BALANCE", .help = help_opening, .label_width = 26, .cell_width = 14,
                                .lines = opening_lines, .columns = one_column, .heading = value_heading,
                                .label = opening_label, .cell = opening_cell, .describe = opening_describe,
                                .store = opening_store, .footer = opening_footer};
const SheetDef revenue_sheet = {.title = "REVENUE STREAMS", .help = help_revenue, .label_width = 24, .cell_width = 10,
                                .lines = revenue_lines, .columns = revenue_columns, .heading = revenue_heading,
                                .label = revenue_label, .cell = revenue_cell, .describe = revenue_describe,
                                .store = revenue_store, .insert = revenue_insert, .remove = revenue_remove,
                                .footer = revenue_footer, .label_editable = true};
// The one sheet here with `kept`, since it mixes lines that can be removed with lines that cannot.
// label_editable holds for the sheet as a whole; on the burden, raises and job lines, payroll_cell
// closes the name itself.
const SheetDef payroll_sheet = {.title = "PAYROLL", .help = help_payroll, .label_width = 26, .cell_width = 10,
                                .lines = payroll_lines, .columns = payroll_columns, .heading = payroll_heading,
                                .label = payroll_label, .cell = payroll_cell, .describe = payroll_describe,
                                .store = payroll_store, .insert = payroll_insert, .remove = payroll_remove,
                                .kept = payroll_kept, .footer = payroll_footer, .label_editable = true,
                                .column_width = payroll_width};
const SheetDef expenses_sheet = {.title = "EXPENSES", .help = help_expenses, .label_width = 24, .cell_width = 11,
                                 .lines = expenses_lines, .columns = expenses_columns, .heading = expenses_heading,
                                 .label = expenses_label, .cell = expenses_cell, .describe = expenses_describe,
                                 .store = expenses_store, .insert = expenses_insert, .remove = expenses_remove,
                                 .footer = expenses_footer, .label_editable = true};
// Equipment is added and removed in the plan, so there is no insert, remove or typed label; what
// is stored here is when an item is bought and how long it lasts.
const SheetDef capital_sheet = {.title = "CAPITAL PURCHASES", .help = help_capital, .label_width = 24,
                                .cell_width = 10, .lines = capital_lines, .columns = capital_columns,
                                .heading = capital_heading, .label = capital_label, .cell = capital_cell,
                                .describe = capital_describe, .store = capital_store, .footer = capital_footer,
                                .column_width = capital_width};
// Both `store` and `pick` are given: the program and the funds source are chosen from menus, the
// other open cells are typed.
const SheetDef loans_sheet = {.title = "LOANS", .help = help_loans, .label_width = 20, .cell_width = 10,
                              .lines = loans_lines, .columns = loans_columns, .heading = loans_heading,
                              .label = loans_label, .cell = loans_cell, .describe = loans_describe,
                              .store = loans_store, .pick = loans_pick, .insert = loans_insert,
                              .remove = loans_remove, .footer = loans_footer, .label_editable = true};
const SheetDef equity_sheet = {.title = "EQUITY", .help = help_equity, .label_width = 24, .cell_width = 12,
                               .lines = equity_lines, .columns = equity_columns, .heading = equity_heading,
                               .label = equity_label, .cell = equity_cell, .describe = equity_describe,
                               .store = equity_store, .insert = equity_insert, .remove = equity_remove,
                               .footer = equity_footer, .label_editable = true};
