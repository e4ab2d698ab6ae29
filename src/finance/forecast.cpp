// The forecast: the 36 months of the statements, the years, the ratios,
// the loan schedules and sources and uses, in whole cents.
#include "finance/forecast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

const char *const PnlLineCodes[pnl_lines] = {
    "revenue", "direct_costs", "gross_margin", "payroll", "expenses", "ebitda",
    "depreciation", "interest", "pretax", "tax", "net_income"};
const char *const CashLineCodes[cash_lines] = {
    "net_income", "depreciation", "change_receivables", "change_inventory", "change_payables",
    "operating_cash", "capital_purchases", "investing_cash", "loan_proceeds", "principal_repaid",
    "equity_in", "financing_cash", "net_cash_flow", "ending_cash"};
const char *const BalanceLineCodes[bal_lines] = {
    "cash", "receivables", "inventory", "fixed_assets", "accumulated_depreciation", "total_assets",
    "payables", "loan_balance", "total_liabilities", "paid_in_capital", "retained_earnings",
    "total_equity"};
const char *const PnlLineTitles[pnl_lines] = {
    "Revenue", "Direct costs", "Gross margin", "Payroll", "Expenses", "EBITDA",
    "Depreciation", "Interest", "Pre-tax income", "Income tax", "Net income"};
const char *const CashLineTitles[cash_lines] = {
    "Net income", "Depreciation", "Change in receivables", "Change in inventory",
    "Change in payables", "Operating cash flow", "Capital purchases", "Investing cash flow",
    "Loan proceeds", "Principal repaid", "Equity put in", "Financing cash flow",
    "Net cash flow", "Ending cash"};
const char *const BalanceLineTitles[bal_lines] = {
    "Cash", "Receivables", "Inventory", "Fixed assets", "Accumulated depreciation",
    "Total assets", "Payables", "Loans and other debt", "Total liabilities", "Paid-in capital",
    "Retained earnings", "Total equity"};

namespace {

constexpr int64_t kOne = 1'000'000;  // a fraction of 1 in millionths

__int128 abs128(__int128 v) { return v < 0 ? -v : v; }

// The flow lines of each statement (summed into years); the rest are balances.
bool cash_line_is_flow(int line) { return line != cash_ending_cash; }

// Revenue grown a year: round(c × (1 + g)).
Cents grow(Cents c, Millionths g) { return round_product(c, kOne + g, kOne); }

}  // namespace

int64_t round_div_wide(__int128 num, __int128 den) {
  if (den < 0) num = -num, den = -den;
  __int128 q = num / den;
  __int128 r = num % den;
  if (2 * abs128(r) >= den) q += num < 0 ? -1 : 1;
  return static_cast<int64_t>(q);
}


Cents grown(Cents c, Millionths growth, int years, Millionths burden) {
  // At most 10^14 cents times (1 + 10)^3 in millionths: within 2^127.
  __int128 num = c, den = 1;
  for (int y = 0; y < years; ++y) {
    num *= kOne + growth;
    den *= kOne;
  }
  if (burden != 0) {
    num *= kOne + burden;
    den *= kOne;
  }
  return round_div(num, den);
}

Cents job_monthly_cost(const JobEntry &job, const Payroll &payroll, int year) {
  Cents wages = Cents{job.monthly_wage} * 100 * std::max<int16_t>(job.number_required, 0);
  return grown(wages, payroll.growth, year - 1, payroll.burden);
}

Cents staff_monthly_cost(const StaffLine &staff, Millionths burden, int year) {
  return grown(staff.monthly * staff.count, staff.growth, year - 1, burden);
}

Cents expense_fixed_cost(const Expense &e, int year) { return grown(e.monthly, e.growth, year - 1); }

Cents equipment_cost(const EquipmentItem &e) {
  // A float times a 16-bit count times 100 is exact in a double.
  double cents = static_cast<double>(e.quantity) * static_cast<double>(e.unit_price) * 100.0;
  if (!std::isfinite(cents)) return 0;
  cents = std::round(cents);  // halves away from zero
  if (cents > static_cast<double>(money_max)) return money_max;
  if (cents < -static_cast<double>(money_max)) return -money_max;
  return static_cast<Cents>(cents);
}

Cents amortizing_payment(Cents principal, Millionths annual_rate, int months) {
  if (months <= 0) return principal;
  if (annual_rate == 0) return round_div(principal, months);
  double r = static_cast<double>(annual_rate) / 1e6 / 12.0;
  double p = static_cast<double>(principal) * r / (1.0 - std::pow(1.0 + r, -static_cast<double>(months)));
  return static_cast<Cents>(std::round(p));
}

LoanYear loan_year(const LoanSchedule &loan, int year) {
  LoanYear y;
  int first = 12 * year - 11, last = 12 * year;
  if (loan.proceeds_month > last) return y;
  y.ending_balance = loan.principal;
  for (const LoanPayment &p : loan.schedule) {
    if (p.month > last) break;
    y.ending_balance = p.balance;
    if (p.month < first) continue;
    y.payments += p.payment;
    y.interest += p.interest;
    y.principal += p.principal;
  }
  return y;
}

namespace {

// The loan's payments, first to last.
void schedule_loan(const Loan &l, LoanSchedule &s) {
  s.name = l.name;
  s.proceeds_month = l.month;
  s.principal = l.principal;
  int k = l.term_months - l.interest_only_months;
  s.payment = amortizing_payment(l.principal, l.annual_rate, k);
  Cents balance = l.principal;
  s.schedule.resize(static_cast<size_t>(std::max(l.term_months, 0)));
  size_t n = 0;
  for (int i = 0; i < l.term_months && balance > 0; ++i) {
    LoanPayment &p = s.schedule[n++];
    p.month = l.month + 1 + i;
    // A balance of at most the principal (within money_max) times a rate of
    // at most 1 fits in 64 bits: round(balance x rate / 12), both positive.
    int64_t product = balance * l.annual_rate;
    p.interest = product / (12 * kOne);
    if (2 * (product - p.interest * 12 * kOne) >= 12 * kOne) ++p.interest;
    p.principal = 0;
    if (i >= l.interest_only_months) {
      bool last = i - l.interest_only_months + 1 == k;
      p.principal = last ? balance : std::clamp<Cents>(s.payment - p.interest, 0, balance);
    }
    p.payment = p.interest + p.principal;
    balance -= p.principal;
    p.balance = balance;
  }
  s.schedule.resize(n);
}

}  // namespace

void compute_forecast(const Assumptions &a, const PlanRecord &plan, Forecast &f, const Scenario &changes) {
  constexpr int M = forecast_months;
  std::memset(f.pnl, 0, sizeof f.pnl);
  std::memset(f.cash_flow, 0, sizeof f.cash_flow);
  std::memset(f.balance, 0, sizeof f.balance);
  Cents *revenue = f.pnl[pnl_revenue], *direct = f.pnl[pnl_direct_costs];
  Cents *payroll = f.pnl[pnl_payroll], *expenses = f.pnl[pnl_expenses];
  Cents *depreciation = f.pnl[pnl_depreciation], *interest = f.pnl[pnl_interest];
  Cents *capex = f.cash_flow[cash_capital_purchases], *proceeds = f.cash_flow[cash_loan_proceeds];
  Cents *repaid = f.cash_flow[cash_principal_repaid], *equity_in = f.cash_flow[cash_equity_in];

  // A scenario's revenue is the planned revenue `delay` months later, changed.
  const int delay = std::clamp(changes.revenue_delay_months, 0, M);
  for (const RevenueStream &s : a.revenue) {
    Cents planned[M], r[M];
    std::copy(s.months, s.months + 12, planned);
    for (int m = 12; m < M; ++m) planned[m] = grow(planned[m - 12], s.growth[m / 12 - 1]);
    for (int m = 0; m < M; ++m) r[m] = m < delay ? 0 : grow(planned[m - delay], changes.revenue_change);
    for (int m = 0; m < M; ++m) {
      revenue[m] += r[m];
      direct[m] += apply_fraction(r[m], s.direct_cost);
    }
  }

  int jobs = jobs_in_use(plan);
  int job_start[job_slots];
  std::fill(job_start, job_start + job_slots, 1);
  for (const JobStart &j : a.payroll.jobs)
    if (j.slot >= 0 && j.slot < jobs) job_start[j.slot] = j.start_month;
  // Each payroll line costs the same every month of a year from its start
  // (a scenario's cost change on that cost).
  auto add_payroll = [&](int start_month, auto cost_of_year) {
    for (int y = 0; y < forecast_years; ++y) {
      Cents cost = grow(cost_of_year(y + 1), changes.cost_change);
      for (int m = std::max(start_month - 1, 12 * y); m < 12 * y + 12; ++m) payroll[m] += cost;
    }
  };
  for (int j = 0; j < jobs; ++j)
    add_payroll(std::max(job_start[j], 1), [&](int y) { return job_monthly_cost(plan.jobs[j], a.payroll, y); });
  for (const StaffLine &s : a.payroll.staff)
    add_payroll(std::max(s.start_month, 1), [&](int y) { return staff_monthly_cost(s, a.payroll.burden, y); });

  // An expense line's cost of a month: its fixed part and the part that
  // follows the month's revenue, then a scenario's cost change on the two.
  for (const Expense &e : a.expenses) {
    for (int y = 0; y < forecast_years; ++y) {
      Cents fixed = expense_fixed_cost(e, y + 1);
      for (int m = 12 * y; m < 12 * y + 12; ++m) {
        Cents cost = e.percent_of_revenue != 0 ? fixed + apply_fraction(revenue[m], e.percent_of_revenue) : fixed;
        expenses[m] += grow(cost, changes.cost_change);
      }
    }
  }

  int items = equipment_in_use(plan);
  int item_month[equipment_slots], item_life[equipment_slots];
  std::fill(item_month, item_month + equipment_slots, a.capital.month);
  std::fill(item_life, item_life + equipment_slots, a.capital.life_years);
  for (const CapitalItem &c : a.capital.items) {
    if (c.slot < 0 || c.slot >= items) continue;
    if (c.month > 0) item_month[c.slot] = c.month;
    if (c.life_years > 0) item_life[c.slot] = c.life_years;
  }
  for (int i = 0; i < items; ++i) {
    Cents cost = equipment_cost(plan.equipment[i]);
    int start = std::clamp(item_month[i], 1, M) - 1;
    int n = std::max(item_life[i], 1) * 12;
    capex[start] += cost;
    // Rounded down to the cent each month; the last month takes what is left.
    Cents each = cost >= 0 ? cost / n : -((-cost + n - 1) / n);
    for (int k = 0; k < n && start + k < M; ++k)
      depreciation[start + k] += k == n - 1 ? cost - each * (n - 1) : each;
  }

  f.loans.resize(a.loans.size());
  for (size_t i = 0; i < a.loans.size(); ++i) {
    Loan l = a.loans[i];
    l.annual_rate = std::clamp<Millionths>(l.annual_rate + changes.rate_change, 0, kOne);
    LoanSchedule &s = f.loans[i];
    schedule_loan(l, s);
    if (l.month >= 1 && l.month <= M) proceeds[l.month - 1] += l.principal;
    for (const LoanPayment &p : s.schedule) {
      if (p.month > M) break;
      interest[p.month - 1] += p.interest;
      repaid[p.month - 1] += p.principal;
    }
  }
  for (const Equity &e : a.equity)
    if (e.month >= 1 && e.month <= M) equity_in[e.month - 1] += e.amount;

  // Profit and loss, tax on the cumulative pre-tax income.
  Cents cumulative = 0;
  for (int m = 0; m < M; ++m) {
    Cents gross = revenue[m] - direct[m];
    Cents ebitda = gross - payroll[m] - expenses[m];
    Cents pretax = ebitda - depreciation[m] - interest[m];
    Cents before = std::max<Cents>(cumulative, 0);
    cumulative += pretax;
    Cents tax = apply_fraction(std::max<Cents>(cumulative, 0) - before, a.tax_rate);
    f.pnl[pnl_gross_margin][m] = gross;
    f.pnl[pnl_ebitda][m] = ebitda;
    f.pnl[pnl_pretax][m] = pretax;
    f.pnl[pnl_tax][m] = tax;
    f.pnl[pnl_net_income][m] = pretax - tax;
  }

  // Cash flow and balance sheet, month 0 being the opening balance.
  const OpeningBalance &o = a.opening;
  const WorkingCapital &w = a.working_capital;
  Cents opening_equity = o.cash + o.receivables + o.inventory + o.fixed_assets -
                         o.accumulated_depreciation - o.payables - o.other_debt;
  Cents cash = o.cash, receivables = o.receivables, inventory = o.inventory, payables = o.payables;
  Cents fixed = o.fixed_assets, accumulated = o.accumulated_depreciation, debt = o.other_debt;
  Cents paid_in = opening_equity, retained = 0;
  for (int m = 0; m < M; ++m) {
    Cents new_receivables = round_div(static_cast<__int128>(revenue[m]) * w.receivable_days, 30);
    Cents new_inventory = round_div(static_cast<__int128>(direct[m]) * w.inventory_days, 30);
    Cents new_payables = round_div(static_cast<__int128>(direct[m] + expenses[m]) * w.payable_days, 30);
    Cents net = f.pnl[pnl_net_income][m];
    Cents *cf[cash_lines];
    for (int l = 0; l < cash_lines; ++l) cf[l] = &f.cash_flow[l][m];
    *cf[cash_net_income] = net;
    *cf[cash_depreciation] = depreciation[m];
    *cf[cash_change_receivables] = new_receivables - receivables;
    *cf[cash_change_inventory] = new_inventory - inventory;
    *cf[cash_change_payables] = new_payables - payables;
    *cf[cash_operating_cash] = net + depreciation[m] - *cf[cash_change_receivables] -
                               *cf[cash_change_inventory] + *cf[cash_change_payables];
    *cf[cash_investing_cash] = -capex[m];
    *cf[cash_financing_cash] = proceeds[m] - repaid[m] + equity_in[m];
    *cf[cash_net_cash_flow] = *cf[cash_operating_cash] + *cf[cash_investing_cash] + *cf[cash_financing_cash];
    cash += *cf[cash_net_cash_flow];
    *cf[cash_ending_cash] = cash;

    receivables = new_receivables;
    inventory = new_inventory;
    payables = new_payables;
    fixed += capex[m];
    accumulated += depreciation[m];
    debt += proceeds[m] - repaid[m];
    paid_in += equity_in[m];
    retained += net;
    Cents *b[bal_lines];
    for (int l = 0; l < bal_lines; ++l) b[l] = &f.balance[l][m];
    *b[bal_cash] = cash;
    *b[bal_receivables] = receivables;
    *b[bal_inventory] = inventory;
    *b[bal_fixed_assets] = fixed;
    *b[bal_accumulated_depreciation] = accumulated;
    *b[bal_total_assets] = cash + receivables + inventory + fixed - accumulated;
    *b[bal_payables] = payables;
    *b[bal_loan_balance] = debt;
    *b[bal_total_liabilities] = payables + debt;
    *b[bal_paid_in_capital] = paid_in;
    *b[bal_retained_earnings] = retained;
    *b[bal_total_equity] = paid_in + retained;
  }

  // The years.
  for (int y = 0; y < forecast_years; ++y) {
    int last = 12 * y + 11;
    for (int l = 0; l < pnl_lines; ++l) {
      Cents sum = 0;
      for (int m = 12 * y; m <= last; ++m) sum += f.pnl[l][m];
      f.pnl_years[l][y] = sum;
    }
    for (int l = 0; l < cash_lines; ++l) {
      Cents sum = 0;
      for (int m = 12 * y; m <= last; ++m) sum += f.cash_flow[l][m];
      f.cash_flow_years[l][y] = cash_line_is_flow(l) ? sum : f.cash_flow[l][last];
    }
    for (int l = 0; l < bal_lines; ++l) f.balance_years[l][y] = f.balance[l][last];
  }

  // The ratios.
  for (int y = 0; y < forecast_years; ++y) {
    Cents paid = f.pnl_years[pnl_interest][y] + f.cash_flow_years[cash_principal_repaid][y];
    Cents available = f.pnl_years[pnl_net_income][y] + f.pnl_years[pnl_depreciation][y] +
                      f.pnl_years[pnl_interest][y];
    f.dscr[y] = paid > 0 ? std::optional<int64_t>(round_div(static_cast<__int128>(available) * 100, paid))
                         : std::nullopt;
  }
  Cents fixed_costs = f.pnl_years[pnl_payroll][0] + f.pnl_years[pnl_expenses][0] +
                      f.pnl_years[pnl_depreciation][0] + f.pnl_years[pnl_interest][0];
  Cents r1 = f.pnl_years[pnl_revenue][0], g1 = f.pnl_years[pnl_gross_margin][0];
  f.break_even_monthly_revenue =
      r1 > 0 && g1 > 0
          ? std::optional<Cents>(round_div(static_cast<__int128>(fixed_costs) * r1, static_cast<__int128>(g1) * 12))
          : std::nullopt;
  f.lowest_cash_month = 1;
  f.lowest_cash = f.cash_flow[cash_ending_cash][0];
  for (int m = 1; m < M; ++m)
    if (f.cash_flow[cash_ending_cash][m] < f.lowest_cash) {
      f.lowest_cash = f.cash_flow[cash_ending_cash][m];
      f.lowest_cash_month = m + 1;
    }

  // Sources and uses.
  f.sources_loans = f.sources_equity = f.uses_capital = 0;
  for (const Loan &l : a.loans) f.sources_loans += l.principal;
  for (const Equity &e : a.equity) f.sources_equity += e.amount;
  for (int m = 0; m < M; ++m) f.uses_capital += capex[m];
  f.sources_total = f.sources_loans + f.sources_equity;
  f.uses_working_capital = f.sources_total - f.uses_capital;
  f.uses_total = f.sources_total;
}

void compute_forecast(const Assumptions &a, const PlanRecord &plan, Forecast &f) {
  compute_forecast(a, plan, f, Scenario{});
}

Forecast compute_forecast(const Assumptions &a, const PlanRecord &plan, const Scenario &changes) {
  Forecast f;
  compute_forecast(a, plan, f, changes);
  return f;
}

const Scenario *find_scenario(const Assumptions &a, std::string_view name) {
  for (const Scenario &s : a.scenarios)
    if (s.name == name) return &s;
  return nullptr;
}
