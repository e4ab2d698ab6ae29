// The financing as a lender reads it: the loan requested (the loans of an
// SBA program, or every loan when none has one) and the other financing,
// the owners' injection (their money in by the requested loans' proceeds)
// and the debt service coverage of each year as its exact fraction.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "finance/finance.h"
#include "finance/forecast.h"

struct LoanRequest {
  std::vector<size_t> requested;  // indexes into the assumptions' loans
  std::vector<size_t> other;      // other financing: a lease, a seller note
  Cents amount = 0;               // the requested loans' principal
  int first_proceeds = 0;         // the earliest month their money arrives; 0 without loans
};
LoanRequest loan_request(const Assumptions &a);

// True for the SBA's programs (7(a), 504, microloan).
bool sba_program(LoanProgram p);

struct OwnersInjection {
  Cents counted = 0;  // equity in by the requested loans' first proceeds
  Cents late = 0;     // equity that comes months after them
  int late_month = 0; // the first month of the late equity; 0 when none
  Cents project = 0;  // the project: every source of the financial plan
};
OwnersInjection owners_injection(const Assumptions &a, const Forecast &f);
// True when the owners' money counted is under `share` of the project on
// its exact value: 9.96% is under 10%, though a tenth would show 10.0%.
bool injection_below(const OwnersInjection &in, Millionths share);
// The owners' share of the project (above zero) as a percent, with a tenth
// and more where a tenth would show it on another side of `share`: "9.96%",
// "25.5%".
std::string injection_share_text(const OwnersInjection &in, Millionths share);

// The coverage of year 1..3: what the year earns for its debt (net income
// + depreciation + interest) over what it pays on it (interest + principal).
struct Coverage {
  Cents earned = 0;
  Cents debt_service = 0;  // 0: nothing paid in the year
};
Coverage year_coverage(const Forecast &f, int year);
// True when the coverage is under `hundredths` (1.15 is 115) on its exact
// value: 1.145 is under 1.15, though two decimals would show it as 1.15.
// Nothing paid in the year is under no level.
bool coverage_below(const Coverage &c, int64_t hundredths);
// The coverage levels of a page that reads no rules (the workbook's, the
// printed financial plan's), in hundredths: the least a business must earn
// its payments by, the SBA's floor, and what many lenders want.
inline constexpr int64_t kCoverageLevels[] = {100, 115, 125};
// A year's coverage, its exact fraction, with two decimals and more where
// two would show it on another side of one of `levels` (hundredths) than
// it is: 1.145 against 1.15 is "1.145", 1.15 exactly "1.15". At most
// `most` decimals (2 to 8), cut there. "none" when nothing is paid.
std::string coverage_text(const Coverage &c, std::span<const int64_t> levels, int most = 8);
// The first month a loan pays, and the first month it pays principal
// (past the forecast's 36 months when its terms put them there); 0 when it
// never does.
int first_payment_month(const LoanSchedule &s);
int first_principal_month(const LoanSchedule &s);
