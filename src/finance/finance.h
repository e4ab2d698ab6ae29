// The financial plan's assumptions: everything its companion file holds,
// money in whole cents and fractions in millionths, so arithmetic is exact.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Cents = int64_t;       // money: 123456 is 1,234.56 dollars
using Millionths = int64_t;  // a fraction: 1000000 is 1, 62500 is 0.0625

inline constexpr int forecast_months = 36;
inline constexpr int forecast_years = 3;

// Limits of the file's values (the file's rules; see companion.h).
inline constexpr Cents money_max = 99'999'999'999;  // 999,999,999.99 dollars
inline constexpr Millionths growth_max = 10'000'000;  // 1,000% a year
inline constexpr Millionths burden_max = 10'000'000;
inline constexpr int name_max = 40;
inline constexpr int revenue_streams_max = 50;
inline constexpr int expenses_max = 100;
inline constexpr int loans_max = 10;
inline constexpr int equity_max = 10;
inline constexpr int staff_max = 50;
inline constexpr int staff_count_max = 999;
inline constexpr int scenarios_max = 10;
inline constexpr int revenue_delay_max = 12;  // months

// The balance sheet the day before month 1.
struct OpeningBalance {
  Cents cash = 0;
  Cents receivables = 0;
  Cents inventory = 0;
  Cents fixed_assets = 0;
  Cents accumulated_depreciation = 0;
  Cents payables = 0;
  Cents other_debt = 0;
};

struct RevenueStream {
  std::string name;                 // UTF-8, at most 40 characters
  Cents months[12] = {};            // months 1-12
  Millionths growth[2] = {0, 0};    // year 2 against year 1, year 3 against year 2 (>= -1)
  Millionths direct_cost = 0;       // 0..1 of the stream's revenue
};

// A job of the plan's jobs list and the month it starts.
struct JobStart {
  int slot = 0;         // 0-based index into the plan's jobs list (a used entry)
  int start_month = 1;  // 1..36
};

// People the plan's jobs list does not hold, such as the owners' own pay.
struct StaffLine {
  std::string name;
  Cents monthly = 0;      // one person's wage a month in year 1
  int count = 1;          // 1..999
  int start_month = 1;    // 1..36
  Millionths growth = 0;  // raises a year, >= -1
};

struct Payroll {
  Millionths burden = 0;       // taxes and benefits on wages, >= 0
  Millionths growth = 0;       // raises a year on the plan's jobs, >= -1
  std::vector<JobStart> jobs;  // jobs not listed start in month 1
  std::vector<StaffLine> staff;
};

struct Expense {
  std::string name;
  Cents monthly = 0;      // a month of year 1
  Millionths growth = 0;  // a year, >= -1
  Millionths percent_of_revenue = 0;  // 0..1: a part that follows the month's revenue
};

// An equipment entry of the plan with its own month or life.
struct CapitalItem {
  int slot = 0;        // 0-based index into the plan's equipment list (a used entry)
  int month = 0;       // 1..36, 0 = the capital's month
  int life_years = 0;  // 1..40, 0 = the capital's life
};

struct Capital {
  int month = 1;       // 1..36: when equipment not listed is bought
  int life_years = 5;  // 1..40
  std::vector<CapitalItem> items;
};

enum class LoanProgram { sba_7a, sba_504, micro, other };
// "7a", "504", "micro", "other"
const char *loan_program_name(LoanProgram p);

struct Loan {
  std::string name;
  LoanProgram program = LoanProgram::other;
  int fund_slot = -1;            // 0..3: the plan's funds source it finances; -1 = none
  Cents principal = 0;           // > 0
  Millionths annual_rate = 0;    // 0..1
  int term_months = 0;           // 1..480
  int interest_only_months = 0;  // 0 <= n < term
  int month = 1;                 // 1..36: proceeds arrive
};

struct Equity {
  std::string name;
  Cents amount = 0;  // > 0
  int month = 1;     // 1..36
};

struct WorkingCapital {
  int receivable_days = 0;  // 0..365 each
  int payable_days = 0;
  int inventory_days = 0;
};

// A what-if: the same forecast with sales, costs and rates changed and
// sales coming later. All four 0 is the forecast as planned.
struct Scenario {
  std::string name;                // UTF-8, at most 40 characters, unique among the scenarios
  Millionths revenue_change = 0;   // >= -1: each stream's revenue times (1 + change)
  Millionths cost_change = 0;      // >= -1: each payroll and expense line times (1 + change)
  Millionths rate_change = 0;      // -1..1: added to each loan's rate, held within 0..1
  int revenue_delay_months = 0;    // 0..12: revenue starts this many months later
};

struct Assumptions {
  int start_year = 2000;  // month 1 of the forecast
  int start_month = 1;    // 1..12
  bool start_given = false;  // the file names `start` (else it was the month after today)
  OpeningBalance opening;
  std::vector<RevenueStream> revenue;
  Payroll payroll;
  std::vector<Expense> expenses;
  Capital capital;
  std::vector<Loan> loans;
  std::vector<Equity> equity;
  Millionths tax_rate = 0;  // 0..1
  bool new_business = false;
  WorkingCapital working_capital;
  std::vector<Scenario> scenarios;  // at most 10
};

// Forecast month 1..36 (or later, for loan schedules) as "YYYY-MM".
std::string forecast_month_name(const Assumptions &a, int month);

// Money as the files and the report write it: dollars with two decimals, a
// leading minus, no separators ("-1234.50").
std::string dollars_text(Cents c);
// A fraction with at most six decimals and no trailing zeros ("0.0625", "1").
std::string fraction_text(Millionths f);
