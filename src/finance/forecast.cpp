// The forecast: the 36 months of the statements, the years, the ratios,
// the loan schedules and sources and uses, in whole cents.
#include "finance/forecast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "money/money.h"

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

// The forecast is worked out in 128 bits, where no sum or product of the
// file's values can overflow, and each figure is then stored in the 64 bits
// of the forecast if it fits there.
using Wide = __int128;

// round(num / den), in 64 bits where both fit there (the usual case).
Wide quotient(Wide num, Wide den) {
  constexpr Wide half_range = INT64_MAX / 2;
  if (num >= -half_range && num <= half_range && den > 0 && den <= half_range)
    return round_div(static_cast<int64_t>(num), static_cast<int64_t>(den));
  return round_div_wide(num, den);
}

// round(c × f / den), in 64 bits where c and f are small enough; c itself
// for a factor of 1 (a scenario's change of 0).
inline Wide product(Wide c, int64_t f, int64_t den) {
  if (f == den) return c;
  if (c >= -(Wide{1} << 39) && c <= (Wide{1} << 39)) return round_product(static_cast<int64_t>(c), f, den);
  return round_div_wide(c * f, den);
}
// round(c × (1 + g)): a year's growth, or a scenario's change.
Wide grow(Wide c, Millionths g) { return product(c, kOne + g, kOne); }
// round(c × fraction)
Wide part(Wide c, Millionths f) { return product(c, f, kOne); }

}  // namespace

__int128 round_div_wide(__int128 num, __int128 den) {
  if (den < 0) num = -num, den = -den;
  __int128 q = num / den;
  __int128 r = num % den;
  if (2 * abs128(r) >= den) q += num < 0 ? -1 : 1;
  return q;
}

int64_t narrow_to_64(__int128 v) {
  if (v < INT64_MIN || v > INT64_MAX) throw std::overflow_error("a figure beyond 64 bits");
  return static_cast<int64_t>(v);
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

std::optional<Cents> equipment_cost(const EquipmentItem &e) {
  std::optional<int64_t> price = money::price_cents(e.unit_price);
  if (!price) return std::nullopt;
  __int128 cost = static_cast<__int128>(e.quantity) * *price;
  if (cost < INT64_MIN || cost > INT64_MAX) return std::nullopt;
  return static_cast<Cents>(cost);
}

Cents amortizing_payment(Cents principal, Millionths annual_rate, int months) {
  if (months <= 0) return principal;
  if (annual_rate == 0) return round_div(principal, months);
  double r = static_cast<double>(annual_rate) / 1e6 / 12.0;
  double p = std::round(static_cast<double>(principal) * r / (1.0 - std::pow(1.0 + r, -static_cast<double>(months))));
  // At most the principal times (1 + r) for a rate of at most 1: within 64 bits.
  if (!(p >= -9.2e18 && p <= 9.2e18)) throw std::overflow_error("a loan payment beyond 64 bits");
  return static_cast<Cents>(p);
}

std::optional<int64_t> liabilities_to_equity(const Forecast &f, int year) {
  Cents equity = f.balance_years[bal_total_equity][year - 1];
  if (equity <= 0) return std::nullopt;
  return round_div(static_cast<__int128>(f.balance_years[bal_total_liabilities][year - 1]) * 100, equity);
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

namespace {

// The statements in 128 bits while they are worked out. Only the lines
// that are added up start at 0; the others are each written once.
struct WideStatements {
  Wide pnl[pnl_lines][forecast_months];
  Wide cash_flow[cash_lines][forecast_months];
  Wide balance[bal_lines][forecast_months];
  WideStatements() {
    for (int l : {pnl_revenue, pnl_direct_costs, pnl_payroll, pnl_expenses, pnl_depreciation, pnl_interest})
      std::fill(pnl[l], pnl[l] + forecast_months, Wide{0});
    for (int l : {cash_capital_purchases, cash_loan_proceeds, cash_principal_repaid, cash_equity_in})
      std::fill(cash_flow[l], cash_flow[l] + forecast_months, Wide{0});
  }
};

// Where a figure stands, to name the first one that does not fit.
struct Figure {
  const char *statement;    // "pnl", "dscr", ...
  const char *line = nullptr;
  int month = 0, year = 0;  // 1.., or 0
};

// Not 0 when `v` does not fit in 64 bits: its high half is then other than
// the sign of its low half (cheap enough to test every figure).
uint64_t misfit(Wide v) {
  return static_cast<uint64_t>(v >> 64) ^ static_cast<uint64_t>(static_cast<int64_t>(v) >> 63);
}
bool fits(Wide v) { return misfit(v) == 0; }

// Records, once, the figure that did not fit.
[[gnu::cold, gnu::noinline]] void name_beyond(Forecast &f, Figure where) {
  if (!f.beyond.empty()) return;
  f.beyond = where.statement;
  if (where.line) f.beyond += std::string(".") + where.line;
  if (where.month) f.beyond += " of month " + std::to_string(where.month);
  if (where.year) f.beyond += " of year " + std::to_string(where.year);
}

// Stores `v` in `out` when it fits in 64 bits; else names the figure.
void store(Cents &out, Wide v, Forecast &f, Figure where) {
  if (fits(v)) {
    out = static_cast<Cents>(v);
    return;
  }
  out = 0;
  name_beyond(f, where);
}

// A statement's lines by month, and their years, stored in the forecast;
// the first figure that does not fit is looked for only when there is one.
template <size_t Lines>
void store_statement(Cents (&months)[Lines][forecast_months], Cents (&years)[Lines][forecast_years],
                     const Wide (&wide)[Lines][forecast_months], const char *statement,
                     const char *const (&codes)[Lines], bool (*flow)(int), Forecast &f) {
  uint64_t misfits = 0;
  for (size_t l = 0; l < Lines; ++l) {
    for (int m = 0; m < forecast_months; ++m) {
      misfits |= misfit(wide[l][m]);
      months[l][m] = static_cast<Cents>(wide[l][m]);
    }
    bool flows = flow(static_cast<int>(l));
    for (int y = 0; y < forecast_years; ++y) {
      Wide sum = 0;
      for (int m = 12 * y; m < 12 * y + 12; ++m) sum += wide[l][m];
      Wide v = flows ? sum : wide[l][12 * y + 11];
      misfits |= misfit(v);
      years[l][y] = static_cast<Cents>(v);
    }
  }
  if (misfits == 0) return;
  for (size_t l = 0; l < Lines; ++l) {
    for (int m = 0; m < forecast_months; ++m)
      if (!fits(wide[l][m])) name_beyond(f, {statement, codes[l], m + 1});
    for (int y = 0; y < forecast_years; ++y) {
      Wide sum = 0;
      for (int m = 12 * y; m < 12 * y + 12; ++m) sum += wide[l][m];
      if (!fits(flow(static_cast<int>(l)) ? sum : wide[l][12 * y + 11])) name_beyond(f, {statement, codes[l], 0, y + 1});
    }
  }
}

bool every_line_flows(int) { return true; }
bool no_line_flows(int) { return false; }

}  // namespace

void compute_forecast(const Assumptions &a, const PlanRecord &plan, Forecast &f, const Scenario &changes) {
  constexpr int M = forecast_months;
  f.beyond.clear();
  WideStatements w;
  Wide *revenue = w.pnl[pnl_revenue], *direct = w.pnl[pnl_direct_costs];
  Wide *payroll = w.pnl[pnl_payroll], *expenses = w.pnl[pnl_expenses];
  Wide *depreciation = w.pnl[pnl_depreciation], *interest = w.pnl[pnl_interest];
  Wide *capex = w.cash_flow[cash_capital_purchases], *proceeds = w.cash_flow[cash_loan_proceeds];
  Wide *repaid = w.cash_flow[cash_principal_repaid], *equity_in = w.cash_flow[cash_equity_in];

  // A scenario's revenue is the planned revenue `delay` months later, changed.
  const int delay = std::clamp(changes.revenue_delay_months, 0, M);
  for (const RevenueStream &s : a.revenue) {
    Wide planned[M], r[M];
    std::copy(s.months, s.months + 12, planned);
    for (int m = 12; m < M; ++m) planned[m] = grow(planned[m - 12], s.growth[m / 12 - 1]);
    for (int m = 0; m < M; ++m) r[m] = m < delay ? 0 : grow(planned[m - delay], changes.revenue_change);
    for (int m = 0; m < M; ++m) {
      revenue[m] += r[m];
      direct[m] += part(r[m], s.direct_cost);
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
      Wide cost = grow(cost_of_year(y + 1), changes.cost_change);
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
      Wide fixed = expense_fixed_cost(e, y + 1);
      for (int m = 12 * y; m < 12 * y + 12; ++m) {
        Wide cost = e.percent_of_revenue != 0 ? fixed + part(revenue[m], e.percent_of_revenue) : fixed;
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
    std::optional<Cents> priced = equipment_cost(plan.equipment[i]);
    if (!priced && f.beyond.empty()) f.beyond = "the plan's equipment[" + std::to_string(i) + "]";
    Cents cost = priced.value_or(0);
    int start = std::clamp(item_month[i], 1, M) - 1;
    int n = std::max(item_life[i], 1) * 12;
    capex[start] += cost;
    // Rounded down to the cent each month; the last month takes what is left.
    Cents each = cost >= 0 ? cost / n : -((-cost + n - 1) / n);
    Wide last = Wide{cost} - Wide{each} * (n - 1);
    for (int k = 0; k < n - 1 && start + k < M; ++k) depreciation[start + k] += each;
    if (start + n - 1 < M) depreciation[start + n - 1] += last;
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
  Wide cumulative = 0;
  for (int m = 0; m < M; ++m) {
    Wide gross = revenue[m] - direct[m];
    Wide ebitda = gross - payroll[m] - expenses[m];
    Wide pretax = ebitda - depreciation[m] - interest[m];
    Wide before = std::max<Wide>(cumulative, 0);
    cumulative += pretax;
    Wide tax = part(std::max<Wide>(cumulative, 0) - before, a.tax_rate);
    w.pnl[pnl_gross_margin][m] = gross;
    w.pnl[pnl_ebitda][m] = ebitda;
    w.pnl[pnl_pretax][m] = pretax;
    w.pnl[pnl_tax][m] = tax;
    w.pnl[pnl_net_income][m] = pretax - tax;
  }

  // Cash flow and balance sheet, month 0 being the opening balance.
  const OpeningBalance &o = a.opening;
  const WorkingCapital &wc = a.working_capital;
  Wide opening_equity = Wide{o.cash} + o.receivables + o.inventory + o.fixed_assets - o.accumulated_depreciation -
                        o.payables - o.other_debt;
  Wide cash = o.cash, receivables = o.receivables, inventory = o.inventory, payables = o.payables;
  Wide fixed = o.fixed_assets, accumulated = o.accumulated_depreciation, debt = o.other_debt;
  Wide paid_in = opening_equity, retained = 0;
  for (int m = 0; m < M; ++m) {
    Wide new_receivables = quotient(revenue[m] * wc.receivable_days, 30);
    Wide new_inventory = quotient(direct[m] * wc.inventory_days, 30);
    Wide new_payables = quotient((direct[m] + expenses[m]) * wc.payable_days, 30);
    Wide net = w.pnl[pnl_net_income][m];
    Wide *cf[cash_lines];
    for (int l = 0; l < cash_lines; ++l) cf[l] = &w.cash_flow[l][m];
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
    Wide *b[bal_lines];
    for (int l = 0; l < bal_lines; ++l) b[l] = &w.balance[l][m];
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

  // The months and years stored, each figure checked.
  store_statement(f.pnl, f.pnl_years, w.pnl, "pnl", PnlLineCodes, every_line_flows, f);
  store_statement(f.cash_flow, f.cash_flow_years, w.cash_flow, "cash_flow", CashLineCodes, cash_line_is_flow, f);
  store_statement(f.balance, f.balance_years, w.balance, "balance", BalanceLineCodes, no_line_flows, f);

  // The ratios, from the years.
  auto year_sum = [&](const Wide *line, int y) {
    Wide sum = 0;
    for (int m = 12 * y; m < 12 * y + 12; ++m) sum += line[m];
    return sum;
  };
  for (int y = 0; y < forecast_years; ++y) {
    Wide paid = year_sum(interest, y) + year_sum(repaid, y);
    Wide available = year_sum(w.pnl[pnl_net_income], y) + year_sum(depreciation, y) + year_sum(interest, y);
    f.dscr[y] = std::nullopt;
    if (paid > 0) store(f.dscr[y].emplace(), quotient(available * 100, paid), f, {"dscr", nullptr, 0, y + 1});
  }
  Wide fixed_costs = year_sum(payroll, 0) + year_sum(expenses, 0) + year_sum(depreciation, 0) + year_sum(interest, 0);
  Wide r1 = year_sum(revenue, 0), g1 = year_sum(w.pnl[pnl_gross_margin], 0);
  f.break_even_monthly_revenue = std::nullopt;
  if (r1 > 0 && g1 > 0)
    store(f.break_even_monthly_revenue.emplace(), quotient(fixed_costs * r1, g1 * 12), f,
          {"break_even_monthly_revenue"});
  f.lowest_cash_month = 1;
  f.lowest_cash = f.cash_flow[cash_ending_cash][0];
  for (int m = 1; m < M; ++m)
    if (f.cash_flow[cash_ending_cash][m] < f.lowest_cash) {
      f.lowest_cash = f.cash_flow[cash_ending_cash][m];
      f.lowest_cash_month = m + 1;
    }

  // Sources and uses.
  Wide loans = 0, equity = 0, bought = 0;
  for (const Loan &l : a.loans) loans += l.principal;
  for (const Equity &e : a.equity) equity += e.amount;
  for (int m = 0; m < M; ++m) bought += capex[m];
  store(f.sources_loans, loans, f, {"sources", "loans"});
  store(f.sources_equity, equity, f, {"sources", "equity"});
  store(f.sources_total, loans + equity, f, {"sources", "total"});
  store(f.uses_capital, bought, f, {"uses", "capital"});
  store(f.uses_working_capital, loans + equity - bought, f, {"uses", "working_capital"});
  store(f.uses_total, loans + equity, f, {"uses", "total"});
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
