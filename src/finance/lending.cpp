// The financing as a lender reads it: request, injection and coverage, and
// coverage written with the digits that show its side of a level.
#include "finance/lending.h"

#include <algorithm>
#include <array>

#include "money/decimal.h"

bool sba_program(LoanProgram p) { return p != LoanProgram::other; }

// Whether one SBA loan exists is settled before the split, since it decides where the others go:
// beside a 7(a) loan a seller note is other financing, but alone it is the request.
LoanRequest loan_request(const Assumptions &a) {
  LoanRequest r;
  bool any_sba = std::any_of(a.loans.begin(), a.loans.end(), [](const Loan &l) { return sba_program(l.program); });
  for (size_t i = 0; i < a.loans.size(); ++i) {
    const Loan &l = a.loans[i];
    if (any_sba && !sba_program(l.program)) {
      r.other.push_back(i);
      continue;
    }
    r.requested.push_back(i);
    r.amount += l.principal;
    // 0 means no month yet, so the first requested loan sets it; min against 0 would stay 0.
    r.first_proceeds = r.first_proceeds == 0 ? l.month : std::min(r.first_proceeds, l.month);
  }
  return r;
}

OwnersInjection owners_injection(const Assumptions &a, const Forecast &f) {
  OwnersInjection in;
  in.project = f.sources_total;
  int by = loan_request(a).first_proceeds;
  for (const Equity &e : a.equity) {
    // With proceeds in month 3, equity of month 3 counts and month 4 is late; without loans all of
    // it counts.
    if (by == 0 || e.month <= by) {
      in.counted += e.amount;
    } else {
      in.late += e.amount;
      in.late_month = in.late_month == 0 ? e.month : std::min(in.late_month, e.month);
    }
  }
  return in;
}

bool injection_below(const OwnersInjection &in, Millionths share) {
  // Cross-multiplied in 128 bits to avoid rounding: 996 of 10,000 against 100,000 gives
  // 996,000,000 < 1,000,000,000, so below. A project of 0 with nothing counted is not below.
  return static_cast<__int128>(in.counted) * 1'000'000 < static_cast<__int128>(share) * in.project;
}

std::string injection_share_text(const OwnersInjection &in, Millionths share) {
  // A percent, its limit in millionths of a percent as exact_decimal holds it.
  return money::exact_decimal(static_cast<__int128>(in.counted) * 100, in.project, 1, {share * 100}) + "%";
}

Coverage year_coverage(const Forecast &f, int year) {
  int y = year - 1;
  Coverage c;
  // Interest and depreciation were deducted in net income, so both are added back.
  c.earned = f.pnl_years[pnl_net_income][y] + f.pnl_years[pnl_depreciation][y] + f.pnl_years[pnl_interest][y];
  c.debt_service = f.pnl_years[pnl_interest][y] + f.cash_flow_years[cash_principal_repaid][y];
  return c;
}

bool coverage_below(const Coverage &c, int64_t hundredths) {
  // Multiplying out by the debt service keeps the inequality's direction only when it is positive.
  return c.debt_service > 0 &&
         static_cast<__int128>(c.earned) * 100 < static_cast<__int128>(hundredths) * c.debt_service;
}

std::string coverage_text(const Coverage &c, std::span<const int64_t> levels, int most) {
  if (c.debt_service <= 0) return "none";
  // The levels in millionths, as money::exact_decimal holds its limits.
  std::array<int64_t, 8> limits{};
  // Levels past the eighth are ignored.
  size_t n = std::min(levels.size(), limits.size());
  for (size_t i = 0; i < n; ++i) limits[i] = levels[i] * 10'000;
  return money::exact_decimal(c.earned, c.debt_service, 2, std::span<const int64_t>(limits.data(), n), most);
}

int first_payment_month(const LoanSchedule &s) { return s.schedule.empty() ? 0 : s.schedule.front().month; }

int first_principal_month(const LoanSchedule &s) {
  // Interest-only payments are passed over.
  for (const LoanPayment &p : s.schedule)
    if (p.principal > 0) return p.month;
  return 0;
}
