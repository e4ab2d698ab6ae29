// The workbook's sheets to edit: the assumptions of the financial plan, with
// the plan's own jobs, equipment and funds sources where they belong.
#include "workbook/sheets.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "plan/plan_record.h"
#include "workbook/workbook.h"
#include "workbook/workbook_help.h"

namespace {

Assumptions &a() { return workbook_assumptions; }
const Forecast &f() { return workbook_forecast; }

constexpr int kPopupCol = 22, kPopupRow = 5;

// Refusals name the figure and its rule, as the companion file's do.
std::string money_rule(std::string_view what, bool positive) {
  return std::string(what) + (positive ? ": an amount above 0, in dollars and cents"
                                       : ": an amount of 0 or more, in dollars and cents");
}

bool store_money(std::string_view typed, Cents &out, bool positive, std::string_view what, std::string &error) {
  int64_t v;
  if (!parse_money(typed, v) || v < (positive ? 1 : 0) || v > money_max) {
    error = money_rule(what, positive);
    return false;
  }
  out = v;
  return true;
}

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
  int64_t v;
  if (parse_whole(typed, v)) {
    if (v < lo || v > forecast_months) return false;
    out = static_cast<int>(v);
    return true;
  }
  for (int m = 1; m <= forecast_months; ++m)
    if (workbook_month_name(m) == typed) {
      out = m;
      return true;
    }
  return false;
}

bool store_month(std::string_view typed, int &out, std::string_view what, std::string &error, int lo = 1) {
  if (!parse_month(typed, lo, out)) {
    error = std::string(what) + ": a month of the forecast, " + (lo == 0 ? "0 (the first line's) or " : "") +
            "1 to 36 or " + workbook_month_name(1) + " to " + workbook_month_name(forecast_months);
    return false;
  }
  return true;
}

bool store_whole(std::string_view typed, int &out, int lo, int hi, std::string_view what, std::string &error) {
  int64_t v;
  if (!parse_whole(typed, v) || v < lo || v > hi) {
    error = std::string(what) + ": a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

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

Cell money_cell(Cents v, bool editable) { return {CellKind::money, editable, false, v, {}}; }
Cell percent_cell(Millionths v) { return {CellKind::percent, true, false, v, {}}; }
Cell month_cell(int m, bool editable = true) { return {CellKind::month, editable, false, m, {}}; }
Cell number_cell(int64_t v, bool editable) { return {CellKind::number, editable, false, v, {}}; }
Cell text_cell(std::string t, bool editable = true) { return {CellKind::text, editable, false, 0, std::move(t)}; }
Cell choice_cell(std::string t) { return {CellKind::choice, true, false, 0, std::move(t)}; }

std::string numbered(const char *stem, size_t n) { return std::string(stem) + " " + std::to_string(n); }

// The plan's funds source of a slot as the screen shows it.
std::string fund_name(int slot) {
  if (slot < 0 || slot >= fund_slots || slot_empty(plan.funds[slot].source)) return "None";
  std::string s(field_text(plan.funds[slot].source));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// ---- Start, tax and working capital -------------------------------------------

const char *const kStartLabels[] = {"First month (YYYY-MM)", "New business",  "Income tax rate",
                                    "Receivable days",       "Payable days", "Inventory days"};

int start_lines() { return static_cast<int>(std::size(kStartLabels)); }
int one_column() { return 1; }
std::string value_heading(int col) { return col < 0 ? "" : "Value"; }
std::string start_label(int line) { return kStartLabels[line]; }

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

std::string start_store(int line, int, std::string_view typed) {
  std::string error;
  WorkingCapital &w = a().working_capital;
  switch (line) {
    case 0: {
      std::string_view t = typed;
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      bool shape = t.size() == 7 && t[4] == '-';
      for (size_t i = 0; shape && i < 7; ++i)
        if (i != 4 && !std::isdigit(static_cast<unsigned char>(t[i]))) shape = false;
      int year = shape ? std::stoi(std::string(t.substr(0, 4))) : 0;
      int month = shape ? std::stoi(std::string(t.substr(5, 2))) : 0;
      if (!shape || year < 1900 || month < 1 || month > 12) return "First month: a month as YYYY-MM, such as 2027-01";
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

std::string opening_store(int line, int, std::string_view typed) {
  std::string error;
  store_money(typed, *opening_value(line), false, kOpeningLabels[line], error);
  return error;
}

std::string opening_footer() {
  const OpeningBalance &o = a().opening;
  Cents equity = o.cash + o.receivables + o.inventory + o.fixed_assets - o.accumulated_depreciation - o.payables -
                 o.other_debt;
  return "Owners' equity at the start: " + whole_dollars_text(equity);
}

// ---- Revenue streams ---------------------------------------------------------

constexpr int kRevGrowth2 = 12, kRevGrowth3 = 13, kRevDirect = 14;  // months 0-11, then the year

int revenue_lines() { return static_cast<int>(a().revenue.size()); }
int revenue_columns() { return 16; }

std::string revenue_heading(int col) {
  if (col < 0) return "Stream";
  if (col < kRevGrowth2) return workbook_month_name(col + 1);
  const char *const rest[] = {"Growth Y2", "Growth Y3", "Direct %", "Year 1"};
  return rest[col - kRevGrowth2];
}

std::string revenue_label(int line) { return screen_text(a().revenue[line].name); }

Cell revenue_cell(int line, int col) {
  const RevenueStream &s = a().revenue[line];
  if (col < 0) return text_cell(screen_text(s.name));
  if (col < kRevGrowth2) return money_cell(s.months[col], true);
  if (col == kRevGrowth2 || col == kRevGrowth3) return percent_cell(s.growth[col - kRevGrowth2]);
  if (col == kRevDirect) return percent_cell(s.direct_cost);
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

bool revenue_insert(int line) {
  if (a().revenue.size() >= static_cast<size_t>(revenue_streams_max)) return false;
  RevenueStream s;
  s.name = numbered("Stream", a().revenue.size() + 1);
  a().revenue.insert(a().revenue.begin() + (line + 1), s);
  return true;
}

bool revenue_remove(int line) {
  a().revenue.erase(a().revenue.begin() + line);
  return true;
}

std::string revenue_footer() {
  return "Revenue, year 1: " + whole_dollars_text(f().pnl_years[pnl_revenue][0]) +
         "   Gross margin: " + whole_dollars_text(f().pnl_years[pnl_gross_margin][0]);
}

// ---- Payroll: the plan's jobs ------------------------------------------------

constexpr int kJobStart = 0, kJobWage = 1, kJobNumber = 2, kJobCost = 3;

JobStart *job_start(int slot) {
  for (JobStart &j : a().payroll.jobs)
    if (j.slot == slot) return &j;
  return nullptr;
}

int payroll_lines() { return 1 + jobs_in_use(); }
int payroll_columns() { return 4; }

std::string payroll_heading(int col) {
  const char *const h[] = {"Starts", "Wage", "Number", "Cost/month"};
  return col < 0 ? "Job" : h[col];
}

std::string job_name(int slot) {
  std::string s(field_text(plan.jobs[slot].description));
  return s.empty() ? numbered("Job", slot + 1) : s;
}

std::string payroll_label(int line) { return line == 0 ? "Burden on wages" : job_name(line - 1); }

Cell payroll_cell(int line, int col) {
  if (line == 0) return col == 0 ? percent_cell(a().payroll.burden) : Cell{};
  int slot = line - 1;
  const JobEntry &j = plan.jobs[slot];
  Cents base = Cents{j.monthly_wage} * j.number_required * 100;
  switch (col) {
    case kJobStart: {
      const JobStart *s = job_start(slot);
      return month_cell(s ? s->start_month : 1);
    }
    case kJobWage: return money_cell(Cents{j.monthly_wage} * 100, false);
    case kJobNumber: return number_cell(j.number_required, false);
    default: return money_cell(base + apply_fraction(base, a().payroll.burden), false);
  }
}

std::string payroll_describe(int line, int col) {
  if (line == 0) return "Taxes and benefits on wages";
  const char *const what[] = {"month it starts", "monthly wage (from the plan)", "number required (from the plan)",
                              "monthly cost with the burden"};
  return job_name(line - 1) + ", " + what[col];
}

std::string payroll_store(int line, int col, std::string_view typed) {
  std::string error;
  if (line == 0) {
    store_percent(typed, a().payroll.burden, 0, burden_max, "Burden", error);
    return error;
  }
  if (col != kJobStart) return "";
  int month;
  if (!store_month(typed, month, "Start", error)) return error;
  if (JobStart *s = job_start(line - 1)) s->start_month = month;
  else a().payroll.jobs.push_back({line - 1, month});
  return "";
}

std::string payroll_footer() {
  if (jobs_in_use() == 0) return "No jobs in the plan: add them with Rewrite An Existing Plan";
  return "Payroll, year 1: " + whole_dollars_text(f().pnl_years[pnl_payroll][0]);
}

// ---- Expenses ----------------------------------------------------------------

int expenses_lines() { return static_cast<int>(a().expenses.size()); }
int expenses_columns() { return 2; }

std::string expenses_heading(int col) {
  const char *const h[] = {"Monthly", "Growth/yr"};
  return col < 0 ? "Expense" : h[col];
}

std::string expenses_label(int line) { return screen_text(a().expenses[line].name); }

Cell expenses_cell(int line, int col) {
  const Expense &e = a().expenses[line];
  if (col < 0) return text_cell(screen_text(e.name));
  if (col == 0) return money_cell(e.monthly, true);
  return percent_cell(e.growth);
}

std::string expenses_describe(int line, int col) {
  const char *const what[] = {"name", "a month of year 1", "growth a year"};
  return screen_text(a().expenses[line].name) + ", " + what[col + 1];
}

std::string expenses_store(int line, int col, std::string_view typed) {
  Expense &e = a().expenses[line];
  std::string error;
  if (col < 0) store_name(typed, e.name, error);
  else if (col == 0) store_money(typed, e.monthly, false, "Monthly", error);
  else store_percent(typed, e.growth, -1'000'000, growth_max, "Growth", error);
  return error;
}

bool expenses_insert(int line) {
  if (a().expenses.size() >= static_cast<size_t>(expenses_max)) return false;
  a().expenses.insert(a().expenses.begin() + (line + 1), Expense{numbered("Expense", a().expenses.size() + 1), 0, 0});
  return true;
}

bool expenses_remove(int line) {
  a().expenses.erase(a().expenses.begin() + line);
  return true;
}

std::string expenses_footer() {
  return "Expenses, year 1: " + whole_dollars_text(f().pnl_years[pnl_expenses][0]) + "   Year 3: " +
         whole_dollars_text(f().pnl_years[pnl_expenses][2]);
}

// ---- Capital: the plan's equipment -------------------------------------------

constexpr int kCapMonth = 0, kCapLife = 1, kCapQuantity = 2, kCapCost = 3;

CapitalItem *capital_item(int slot) {
  for (CapitalItem &i : a().capital.items)
    if (i.slot == slot) return &i;
  return nullptr;
}

CapitalItem &capital_item_made(int slot) {
  if (CapitalItem *i = capital_item(slot)) return *i;
  a().capital.items.push_back({slot, 0, 0});
  return a().capital.items.back();
}

int capital_lines() { return 1 + equipment_in_use(); }
int capital_columns() { return 4; }

std::string capital_heading(int col) {
  const char *const h[] = {"Month", "Life yrs", "Quantity", "Cost"};
  return col < 0 ? "Equipment" : h[col];
}

std::string item_name(int slot) {
  std::string s(field_text(plan.equipment[slot].item));
  return s.empty() ? numbered("Item", slot + 1) : s;
}

std::string capital_label(int line) { return line == 0 ? "Unless set below" : item_name(line - 1); }

Cell capital_cell(int line, int col) {
  const Capital &c = a().capital;
  if (line == 0) {
    if (col == kCapMonth) return month_cell(c.month);
    if (col == kCapLife) return number_cell(c.life_years, true);
    return Cell{};
  }
  int slot = line - 1;
  const CapitalItem *i = capital_item(slot);
  switch (col) {
    case kCapMonth: return month_cell(i && i->month ? i->month : c.month);
    case kCapLife: return number_cell(i && i->life_years ? i->life_years : c.life_years, true);
    case kCapQuantity: return number_cell(plan.equipment[slot].quantity, false);
    default: {
      std::optional<Cents> cost = equipment_cost(plan.equipment[slot]);
      return cost ? money_cell(*cost, false) : Cell{CellKind::money, false, true, 0, {}};
    }
  }
}

std::string capital_describe(int line, int col) {
  if (line == 0) return col == kCapMonth ? "Month equipment is bought" : col == kCapLife ? "Years it is written off over" : "";
  const char *const what[] = {"month bought (0: the first line's)", "life in years (0: the first line's)",
                              "quantity (from the plan)", "cost (from the plan)"};
  return item_name(line - 1) + ", " + what[col];
}

std::string capital_store(int line, int col, std::string_view typed) {
  std::string error;
  Capital &c = a().capital;
  if (line == 0) {
    if (col == kCapMonth) store_month(typed, c.month, "Month", error);
    else if (col == kCapLife) store_whole(typed, c.life_years, 1, 40, "Life", error);
    return error;
  }
  int value;
  if (col == kCapMonth && store_month(typed, value, "Month", error, 0)) capital_item_made(line - 1).month = value;
  else if (col == kCapLife && store_whole(typed, value, 0, 40, "Life (0: the first line's)", error))
    capital_item_made(line - 1).life_years = value;
  return error;
}

std::string capital_footer() {
  if (equipment_in_use() == 0) return "No equipment in the plan: add it with Rewrite An Existing Plan";
  return "Capital purchases: " + whole_dollars_text(f().uses_capital) + "   Depreciation, year 1: " +
         whole_dollars_text(f().pnl_years[pnl_depreciation][0]);
}

// ---- Loans -------------------------------------------------------------------

constexpr int kLoanName = -1, kLoanProgram = 0, kLoanFund = 1, kLoanPrincipal = 2, kLoanRate = 3, kLoanTerm = 4,
              kLoanInterestOnly = 5, kLoanMonth = 6;  // then the payment

const char *const kProgramNames[] = {"SBA 7(a)", "SBA 504", "Microloan", "Other"};

int loans_lines() { return static_cast<int>(a().loans.size()); }
int loans_columns() { return 8; }

std::string loans_heading(int col) {
  const char *const h[] = {"Program", "Funds", "Principal", "Rate", "Months", "Int. only", "Arrives", "Payment"};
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

std::string loans_store(int line, int col, std::string_view typed) {
  Loan &l = a().loans[line];
  std::string error;
  switch (col) {
    case kLoanName: store_name(typed, l.name, error); break;
    case kLoanPrincipal: store_money(typed, l.principal, true, "Principal", error); break;
    case kLoanRate: store_percent(typed, l.annual_rate, 0, 1'000'000, "Rate", error); break;
    case kLoanTerm: {
      int term;
      if (store_whole(typed, term, 1, 480, "Months", error)) {
        if (l.interest_only_months >= term) return "Months: more than the " + std::to_string(l.interest_only_months) + " interest-only months";
        l.term_months = term;
      }
      break;
    }
    case kLoanInterestOnly: store_whole(typed, l.interest_only_months, 0, l.term_months - 1, "Interest-only months", error); break;
    case kLoanMonth: store_month(typed, l.month, "Arrives", error); break;
  }
  return error;
}

bool loans_pick(int line, int col) {
  Loan &l = a().loans[line];
  if (col == kLoanProgram) {
    int c = pick_menu(" LOAN PROGRAM ", {"  1. SBA 7(a)", "  2. SBA 504", "  3. SBA Microloan", "  4. Other, not SBA"},
                      kPopupCol, kPopupRow);
    if (c < 0 || l.program == static_cast<LoanProgram>(c)) return false;
    l.program = static_cast<LoanProgram>(c);
    return true;
  }
  std::vector<std::string> items;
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
  if (c < 0 || l.fund_slot == slots[c]) return false;
  l.fund_slot = slots[c];
  return true;
}

// The plan's typed amount of a funds source, in cents; 0 when it holds none.
Cents fund_amount(int slot) {
  std::string digits;
  for (char ch : field_text(plan.funds[slot].amount))
    if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
  return digits.empty() || digits.size() > 9 ? 0 : std::stoll(digits) * 100;
}

bool loans_insert(int line) {
  if (a().loans.size() >= static_cast<size_t>(loans_max)) return false;
  Loan l;
  l.name = numbered("Loan", a().loans.size() + 1);
  l.term_months = 120;
  // A funds source of the plan that no loan finances yet gives the name and
  // the amount; otherwise the purchases the sources do not yet cover.
  for (int s = 0; s < fund_slots; ++s) {
    if (slot_empty(plan.funds[s].source)) continue;
    bool taken = std::any_of(a().loans.begin(), a().loans.end(), [s](const Loan &x) { return x.fund_slot == s; });
    if (taken) continue;
    l.fund_slot = s;
    l.name = stored_text(fund_name(s).substr(0, name_max));
    l.principal = fund_amount(s);
    break;
  }
  if (l.principal <= 0) l.principal = std::max<Cents>(f().uses_capital - f().sources_total, 1'000'000);
  a().loans.insert(a().loans.begin() + (line + 1), l);
  return true;
}

bool loans_remove(int line) {
  a().loans.erase(a().loans.begin() + line);
  return true;
}

std::string loans_footer() {
  return "Loans: " + whole_dollars_text(f().sources_loans) + "   Interest, year 1: " +
         whole_dollars_text(f().pnl_years[pnl_interest][0]);
}

// ---- Equity ------------------------------------------------------------------

int equity_lines() { return static_cast<int>(a().equity.size()); }
int equity_columns() { return 2; }

std::string equity_heading(int col) {
  const char *const h[] = {"Amount", "Month"};
  return col < 0 ? "Equity" : h[col];
}

std::string equity_label(int line) { return screen_text(a().equity[line].name); }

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

std::string equity_store(int line, int col, std::string_view typed) {
  Equity &e = a().equity[line];
  std::string error;
  if (col < 0) store_name(typed, e.name, error);
  else if (col == 0) store_money(typed, e.amount, true, "Amount", error);
  else store_month(typed, e.month, "Month", error);
  return error;
}

bool equity_insert(int line) {
  if (a().equity.size() >= static_cast<size_t>(equity_max)) return false;
  // A funds source of the plan that no loan finances and no equity line
  // names yet gives the name and the amount; otherwise a first figure to
  // change: the owners' tenth of the purchases, as a lender asks of a new
  // business.
  Equity e{"Owners' equity", std::max<Cents>(f().uses_capital / 10, 100), 1};
  for (int s = 0; s < fund_slots; ++s) {
    if (slot_empty(plan.funds[s].source) || fund_amount(s) <= 0) continue;
    std::string name = stored_text(fund_name(s).substr(0, name_max));
    bool loan = std::any_of(a().loans.begin(), a().loans.end(), [s](const Loan &x) { return x.fund_slot == s; });
    bool named = std::any_of(a().equity.begin(), a().equity.end(), [&](const Equity &x) { return x.name == name; });
    if (loan || named) continue;
    e.name = name;
    e.amount = fund_amount(s);
    break;
  }
  a().equity.insert(a().equity.begin() + (line + 1), e);
  return true;
}

bool equity_remove(int line) {
  a().equity.erase(a().equity.begin() + line);
  return true;
}

std::string equity_footer() {
  return "Equity: " + whole_dollars_text(f().sources_equity) + " of sources " + whole_dollars_text(f().sources_total);
}

}  // namespace

const SheetDef start_sheet = {"START, TAX AND WORKING CAPITAL", help_start, 24, 12, start_lines, one_column,
                              value_heading, start_label, start_cell, start_describe, start_store, start_pick,
                              nullptr, nullptr, start_footer, false};
const SheetDef opening_sheet = {"OPENING BALANCE", help_opening, 26, 14, opening_lines, one_column, value_heading,
                                opening_label, opening_cell, opening_describe, opening_store, nullptr, nullptr,
                                nullptr, opening_footer, false};
const SheetDef revenue_sheet = {"REVENUE STREAMS", help_revenue, 24, 10, revenue_lines, revenue_columns,
                                revenue_heading, revenue_label, revenue_cell, revenue_describe, revenue_store,
                                nullptr, revenue_insert, revenue_remove, revenue_footer, true};
const SheetDef payroll_sheet = {"PAYROLL", help_payroll, 28, 11, payroll_lines, payroll_columns, payroll_heading,
                                payroll_label, payroll_cell, payroll_describe, payroll_store, nullptr, nullptr,
                                nullptr, payroll_footer, false};
const SheetDef expenses_sheet = {"EXPENSES", help_expenses, 24, 12, expenses_lines, expenses_columns,
                                 expenses_heading, expenses_label, expenses_cell, expenses_describe,
                                 expenses_store, nullptr, expenses_insert, expenses_remove, expenses_footer, true};
const SheetDef capital_sheet = {"CAPITAL PURCHASES", help_capital, 34, 10, capital_lines, capital_columns,
                                capital_heading, capital_label, capital_cell, capital_describe, capital_store,
                                nullptr, nullptr, nullptr, capital_footer, false};
const SheetDef loans_sheet = {"LOANS", help_loans, 20, 10, loans_lines, loans_columns, loans_heading, loans_label,
                              loans_cell, loans_describe, loans_store, loans_pick, loans_insert, loans_remove,
                              loans_footer, true};
const SheetDef equity_sheet = {"EQUITY", help_equity, 24, 12, equity_lines, equity_columns, equity_heading,
                               equity_label, equity_cell, equity_describe, equity_store, nullptr, equity_insert,
                               equity_remove, equity_footer, true};
