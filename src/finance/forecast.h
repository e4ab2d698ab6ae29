// The forecast computed from the assumptions and the plan's jobs and
// equipment lists: 36 months of each statement, the three years, the
// ratios, each loan's schedule, and sources and uses. Pure: no screen, no
// files; recomputing it is cheap enough to do on every key.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "finance/finance.h"
#include "plan/plan_record.h"

// The lines of each statement, in the report's order.
enum PnlLine {
  pnl_revenue, pnl_direct_costs, pnl_gross_margin, pnl_payroll, pnl_expenses, pnl_ebitda,
  pnl_depreciation, pnl_interest, pnl_pretax, pnl_tax, pnl_net_income, pnl_lines
};
enum CashLine {
  cash_net_income, cash_depreciation, cash_change_receivables, cash_change_inventory,
  cash_change_payables, cash_operating_cash, cash_capital_purchases, cash_investing_cash,
  cash_loan_proceeds, cash_principal_repaid, cash_equity_in, cash_financing_cash,
  cash_net_cash_flow, cash_ending_cash, cash_lines
};
enum BalanceLine {
  bal_cash, bal_receivables, bal_inventory, bal_fixed_assets, bal_accumulated_depreciation,
  bal_total_assets, bal_payables, bal_loan_balance, bal_total_liabilities, bal_paid_in_capital,
  bal_retained_earnings, bal_total_equity, bal_lines
};
// The report's names of the lines ("revenue", "direct_costs", ...).
extern const char *const PnlLineCodes[pnl_lines];
extern const char *const CashLineCodes[cash_lines];
extern const char *const BalanceLineCodes[bal_lines];
// Their names for people ("Revenue", "Direct costs", ...).
extern const char *const PnlLineTitles[pnl_lines];
extern const char *const CashLineTitles[cash_lines];
extern const char *const BalanceLineTitles[bal_lines];

// One payment of a loan.
struct LoanPayment {
  int month = 0;  // forecast month, 2.. (past 36 when the term runs past)
  Cents payment = 0;
  Cents interest = 0;
  Cents principal = 0;
  Cents balance = 0;  // after the payment
};

struct LoanSchedule {
  std::string name;
  int proceeds_month = 1;  // 1..36
  Cents principal = 0;
  Cents payment = 0;  // the amortizing payment
  std::vector<LoanPayment> schedule;  // first payment to last
};

// A year of a loan's schedule within the forecast.
struct LoanYear {
  Cents payments = 0, interest = 0, principal = 0;
  Cents ending_balance = 0;  // at the end of the year (after proceeds and payments)
};

struct Forecast {
  // [line][month - 1], months 1..36.
  Cents pnl[pnl_lines][forecast_months];
  Cents cash_flow[cash_lines][forecast_months];
  Cents balance[bal_lines][forecast_months];
  // [line][year - 1]: flows the sum of the months, balances (and ending cash) the last month's.
  Cents pnl_years[pnl_lines][forecast_years];
  Cents cash_flow_years[cash_lines][forecast_years];
  Cents balance_years[bal_lines][forecast_years];

  // Ratios. dscr in hundredths (135 is 1.35); none when nothing is paid on debt.
  std::optional<int64_t> dscr[forecast_years];
  std::optional<Cents> break_even_monthly_revenue;
  Cents lowest_cash = 0;
  int lowest_cash_month = 1;  // 1..36, the first month it occurs

  std::vector<LoanSchedule> loans;         // in the order of the assumptions

  // Sources and uses.
  Cents sources_loans = 0, sources_equity = 0, sources_total = 0;
  Cents uses_capital = 0, uses_working_capital = 0, uses_total = 0;

  // Empty; else the first figure that passed what 64 bits of cents hold
  // ("pnl.expenses of month 14", "dscr of year 2", "the plan's
  // equipment[3]"), and the forecast is not to be used (companion_problem
  // refuses such a financial plan).
  std::string beyond;
};

// Computes the whole forecast. Slots naming unused plan entries are skipped
// (companion_problem reports them).
void compute_forecast(const Assumptions &a, const PlanRecord &plan, Forecast &out);
// The forecast of a what-if: each stream's revenue the planned revenue
// `revenue_delay_months` later (none before), times (1 + revenue_change),
// each cent rounded; each payroll and expense line's cost of the month times
// (1 + cost_change); each loan's rate plus rate_change, held within 0..1.
// Everything else follows from those as in the forecast as planned; four
// changes of 0 give exactly the forecast as planned.
void compute_forecast(const Assumptions &a, const PlanRecord &plan, Forecast &out, const Scenario &changes);
Forecast compute_forecast(const Assumptions &a, const PlanRecord &plan, const Scenario &changes = {});

// The scenario of the assumptions named `name`, or none.
const Scenario *find_scenario(const Assumptions &a, std::string_view name);

// Year 1..3 of a loan's schedule (payments, interest and principal paid in
// the year, balance at its end).
LoanYear loan_year(const LoanSchedule &loan, int year);

// Liabilities against equity at the end of year 1..3, in hundredths
// (rounded, halves up); none when the equity is not above zero.
std::optional<int64_t> liabilities_to_equity(const Forecast &f, int year);

// The amortizing payment of a loan (round(P r / (1 - (1 + r)^-k))).
Cents amortizing_payment(Cents principal, Millionths annual_rate, int months);

// round(num / den), halves away from zero, den != 0, in 128 bits: exact
// for any quotient (|num| below 2^127).
__int128 round_div_wide(__int128 num, __int128 den);
// A value in 64 bits; std::overflow_error when it does not fit (which the
// file's limits keep from happening: it guards against a fault, never
// gives a wrong figure).
int64_t narrow_to_64(__int128 v);
// round(num / den) as round_div_wide, for a quotient within 64 bits.
// Inline, so that the usual case divides in 64 bits by the constant of its
// call.
inline int64_t round_div(__int128 num, __int128 den) {
  constexpr __int128 half_range = INT64_MAX / 2;
  if (num < -half_range || num > half_range || den < -half_range || den > half_range || den < 0)
    return narrow_to_64(round_div_wide(num, den));
  // 2 x the remainder stays within 64 bits.
  int64_t n = static_cast<int64_t>(num), d = static_cast<int64_t>(den);
  int64_t q = n / d, r = n % d;
  if (2 * (r < 0 ? -r : r) >= d) q += n < 0 ? -1 : 1;
  return q;
}
// round(c × f / den) for a factor f within ±2^24: in 64 bits when c is
// within ±2^39, as every figure of a small business is.
inline int64_t round_product(int64_t c, int64_t f, int64_t den) {
  if (static_cast<uint64_t>(c + (int64_t{1} << 39)) <= (uint64_t{1} << 40) &&
      static_cast<uint64_t>(f + (int64_t{1} << 24)) <= (uint64_t{1} << 25)) {
    int64_t n = c * f, q = n / den, r = n - q * den;
    if (2 * (r < 0 ? -r : r) >= den) q += n < 0 ? -1 : 1;
    return q;
  }
  return round_div(static_cast<__int128>(c) * f, den);
}
// round(cents × fraction)
inline Cents apply_fraction(Cents c, Millionths f) { return round_product(c, f, 1'000'000); }

// round(c × (1 + growth)^years × (1 + burden)), exact.
Cents grown(Cents c, Millionths growth, int years, Millionths burden = 0);
// A payroll line's cost in each month of year 1..3 (from its start month
// on): a job of the plan, with the payroll's raises and burden; a staff
// line, with its own raises and the payroll's burden.
Cents job_monthly_cost(const JobEntry &job, const Payroll &payroll, int year);
Cents staff_monthly_cost(const StaffLine &staff, Millionths burden, int year);
// An expense line's fixed part in each month of year 1..3 (its
// percent_of_revenue part follows the month's revenue).
Cents expense_fixed_cost(const Expense &e, int year);

// The cost of an equipment entry in cents: its quantity times its unit
// price rounded to the cent as the printed plan shows it (money::price_cents);
// none for a price that is not a number or a cost beyond 64 bits.
std::optional<Cents> equipment_cost(const EquipmentItem &e);
