// Generated assumptions and plan lists for the finance tests and benchmarks:
// every value inside the companion file's ranges; and a revenue stream
// written out for the cases worked by hand.
#pragma once
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <random>
#include <string>

#include "finance/companion.h"
#include "finance/finance.h"
#include "plan/plan_record.h"
#include "support.h"

// A stream of the months given (the rest 0) and its direct cost.
inline RevenueStream stream(std::initializer_list<Cents> months, Millionths direct_cost = 0) {
  RevenueStream s;
  // The copy has no bounds check, so the list must not be longer than the stream's months.
  std::copy(months.begin(), months.end(), s.months);
  s.direct_cost = direct_cost;
  return s;
}

// Fills the plan first, then draws assumptions that refer to its jobs and equipment by slot
// number, so the two belong together. Each draw moves the generator on: adding, removing or
// reordering one changes everything after it for a given seed.
inline Assumptions generated_assumptions(std::mt19937 &rng, PlanRecord &plan) {
  // Both ends are included. The standard leaves the distribution's method to the library, so a
  // seed repeats a plan only with the same library.
  auto pick = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  // Slots not filled below stay zero, and the zero quantity after the last item ends the equipment
  // list.
  std::memset(&plan, 0, sizeof plan);
  int jobs = static_cast<int>(pick(0, job_slots));
  for (int j = 0; j < jobs; ++j) {
    plan.jobs[j].monthly_wage = static_cast<int16_t>(pick(1, 32767));
    // Zero and negative numbers are drawn on purpose, as a plan record can hold them.
    plan.jobs[j].number_required = static_cast<int16_t>(pick(-2, 40));
  }
  int items = static_cast<int>(pick(0, 40));
  for (int i = 0; i < items; ++i) {
    plan.equipment[i].quantity = static_cast<int16_t>(pick(1, 500));
    // Dividing by 64 gives prices up to 78,125 that a float holds exactly, many with parts of a
    // cent: 1 / 64 is 0.015625.
    plan.equipment[i].unit_price = static_cast<float>(pick(0, 5'000'000)) / 64.0f;
  }
  // Every slot is decided separately, so blank sources can stand between used ones.
  for (int s = 0; s < fund_slots; ++s) std::strcpy(plan.funds[s].source, pick(0, 1) ? "Bank" : " ");

  Assumptions a;
  a.start_year = static_cast<int>(pick(1990, 2090));
  a.start_month = static_cast<int>(pick(1, 12));
  a.start_given = pick(0, 1);
  Cents *opening[] = {&a.opening.cash, &a.opening.receivables, &a.opening.inventory, &a.opening.fixed_assets,
                      &a.opening.accumulated_depreciation, &a.opening.payables, &a.opening.other_debt};
  // About one opening balance in four is 0 outright, which a plain draw from so wide a range would
  // hardly ever give.
  for (Cents *c : opening) *c = pick(0, 3) ? pick(0, 50'000'000) : 0;
  // The count is drawn once, when the loop starts, and n then runs down to 1.
  for (int n = static_cast<int>(pick(0, 6)); n > 0; --n) {
    RevenueStream s;
    s.name = "Stream " + std::to_string(n);
    for (Cents &m : s.months) m = pick(0, 10'000'000);
    // Rates are in millionths: -1,000,000 is a fall of 100% and 2,000,000 a rise of 200%.
    s.growth[0] = pick(-1'000'000, 2'000'000);
    s.growth[1] = pick(-300'000, 1'000'000);
    s.direct_cost = pick(0, 1'000'000);
    a.revenue.push_back(s);
  }
  a.payroll.burden = pick(0, 500'000);
  a.payroll.growth = pick(0, 2) ? pick(-1'000'000, 500'000) : 0;
  // Going through the filled slots once gives each job at most one entry, and none for an empty
  // slot.
  for (int j = 0; j < jobs; ++j)
    if (pick(0, 1)) a.payroll.jobs.push_back({j, static_cast<int>(pick(1, 36))});
  // One plan in four draws its count from 0 to 50 rather than 0 to 4, to reach long staff lists
  // too.
  for (int n = static_cast<int>(pick(0, 3) ? pick(0, 4) : pick(0, 50)); n > 0; --n)
  {
    Cents monthly = pick(0, 3) ? pick(0, 1'500'000) : pick(0, money_max);
    // Caps the head count so that monthly times count stays within money_max. A monthly amount of
    // 0 is divided as 1, and one equal to money_max gives 1, so the range drawn from is not empty.
    int most = static_cast<int>(std::min<Cents>(999, money_max / std::max<Cents>(monthly, 1)));
    a.payroll.staff.push_back({"Owner " + std::to_string(n), monthly,
                               static_cast<int>(pick(0, 3) ? pick(1, std::min(3, most)) : pick(1, most)),
                               static_cast<int>(pick(1, 36)), pick(-1'000'000, pick(0, 3) ? 300'000 : growth_max)});
  }
  for (int n = static_cast<int>(pick(0, 8)); n > 0; --n)
    a.expenses.push_back({"Expense", pick(0, 2'000'000), pick(-1'000'000, 1'000'000),
                          pick(0, 2) ? 0 : pick(0, 1'000'000)});
  a.capital.month = static_cast<int>(pick(1, 36));
  a.capital.life_years = static_cast<int>(pick(1, 40));
  for (int i = 0; i < items; ++i)
    if (pick(0, 2) == 0)
      a.capital.items.push_back({i, static_cast<int>(pick(0, 36)), static_cast<int>(pick(0, 3) ? pick(1, 5) : 0)});
  for (int n = static_cast<int>(pick(0, 4)); n > 0; --n) {
    Loan l;
    l.name = "Loan";
    // The numbers 0 to 3 are cast straight to the enum, so this range has to follow any change in
    // LoanProgram's values.
    l.program = static_cast<LoanProgram>(pick(0, 3));
    l.principal = pick(1, 100'000'000);
    // Four loans in five get a rate up to 25%; the others get exactly 0% or 100%.
    l.annual_rate = pick(0, 4) ? pick(0, 250'000) : pick(0, 1) * 1'000'000;
    l.term_months = static_cast<int>(pick(1, 480));
    // At least one month is left for repaying principal: a term of 1 can only draw 0.
    l.interest_only_months = static_cast<int>(pick(0, 3) ? 0 : pick(0, l.term_months - 1));
    l.month = static_cast<int>(pick(1, 36));
    a.loans.push_back(l);
  }
  for (int n = static_cast<int>(pick(0, 3)); n > 0; --n)
    a.equity.push_back({"Owner", pick(1, 20'000'000), static_cast<int>(pick(1, 36))});
  a.tax_rate = pick(0, 600'000);
  a.new_business = pick(0, 1);
  a.working_capital = {static_cast<int>(pick(0, 365)), static_cast<int>(pick(0, 365)), static_cast<int>(pick(0, 365))};
  // What-ifs: each change at 0 or anywhere in its range, now and then at its ends.
  auto change = [&](int64_t lo, int64_t hi) { return pick(0, 2) == 0 ? 0 : pick(0, 5) == 0 ? (pick(0, 1) ? lo : hi) : pick(lo, hi); };
  for (int n = static_cast<int>(pick(0, 4)); n > 0; --n) {
    Scenario s;
    s.name = "What if " + std::to_string(n);
    s.revenue_change = change(-1'000'000, 2'000'000);
    s.cost_change = change(-1'000'000, 2'000'000);
    s.rate_change = change(-1'000'000, 1'000'000);
    s.revenue_delay_months = static_cast<int>(change(0, 12));
    a.scenarios.push_back(s);
  }
  return a;
}

// A generated financial plan of a small business's figures, so that the
// columns of a printout or a workbook view hold them: money a hundredth,
// wages and prices less.
inline Assumptions modest(Assumptions a, PlanRecord &p) {
  // Whole-number division drops the remainder, so 199 becomes 1 and 50 becomes 0.
  auto small = [](Cents &c) { c /= 100; };
  for (Cents *c : {&a.opening.cash, &a.opening.receivables, &a.opening.inventory, &a.opening.fixed_assets,
                   &a.opening.accumulated_depreciation, &a.opening.payables, &a.opening.other_debt})
    small(*c);
  for (RevenueStream &s : a.revenue)
    for (Cents &m : s.months) small(m);
  for (Expense &e : a.expenses) small(e.monthly);
  // A principal under 100 would become 0, below the least amount the generator draws, so it is
  // held at 1; the equity amounts are treated the same way.
  for (Loan &l : a.loans) l.principal = std::max<Cents>(1, l.principal / 100);
  for (Equity &e : a.equity) e.amount = std::max<Cents>(1, e.amount / 100);
  for (JobEntry &j : p.jobs) {
    // The remainder leaves a wage from 0 to 399, and 400 itself becomes 0. For the number required
    // the sign is kept: 40 gives 1 and -2 stays -2.
    j.monthly_wage = static_cast<int16_t>(j.monthly_wage % 400);
    j.number_required = static_cast<int16_t>(j.number_required % 3);
  }
  // Stops at the first slot without a quantity, the end of the list, so empty slots do not turn
  // into items.
  for (int i = 0; i < equipment_slots && p.equipment[i].quantity > 0; ++i) p.equipment[i].quantity = 1;
  return a;
}

// A generated plan and its financial plan of modest figures, written as
// GEN.TXT and GEN.FIN in `dir`.
inline void write_modest_plan(std::mt19937 &rng, const std::filesystem::path &dir) {
  PlanRecord p;
  // The record needs no initial value because the generator clears it. The plan is changed in
  // place while the assumptions are returned, so both files are written after this call.
  Assumptions a = modest(generated_assumptions(rng, p), p);
  write_file(dir / "GEN.TXT", plan_bytes(p));
  write_file(dir / "GEN.FIN", companion_text(a));
}
