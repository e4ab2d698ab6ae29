// The plan check: what a loan officer will question in a plan, found before
// the plan goes out. Pure: it reads the plan (and the financial plan, when
// there is one) and the rules, and returns the findings in the order of the
// plan's subjects; the whole check gives the errors first, then the
// warnings, then the notes.
#pragma once
#include <string>
#include <vector>

#include "check/rules.h"
#include "finance/finance.h"
#include "finance/forecast.h"
#include "plan/plan_record.h"

enum class Severity { error, warning, note };

// One finding: `subject` names the part of the plan ("Source Of Funding",
// "Management Team", "Loan 'Bank term loan'"), `sentence` says what is
// found and what to do, as plain text (UTF-8). A finding that compares with
// a limit states the limit.
struct Finding {
  Severity severity;
  std::string subject;
  std::string sentence;
  bool failed_stress = false;  // the warning of a stress case the plan fails
};

// "error", "warning" or "note".
const char *severity_name(Severity s);
// "error: SUBJECT: sentence", the line `planwork check` writes.
std::string finding_line(const Finding &f);
// How many of the rules' stress cases a financial plan passes (check/stress.h).
struct StressTally {
  int passed = 0;
  int run = 0;
};
// The count of a whole check that put a financial plan through the rules'
// stress cases: each is passed unless one of `findings` says it failed.
StressTally stress_tally(const std::vector<Finding> &findings, const Rules &rules);
// "1 error, 2 warnings, 3 notes; rules of NAME, holding from DATE", with
// "; passes 3 of 5 stress cases" before the rules when a financial plan
// was put through them.
std::string findings_summary(const std::vector<Finding> &findings, const Rules &rules,
                             const StressTally *stresses = nullptr);
// True when one of the findings is an error.
bool has_error(const std::vector<Finding> &findings);

// An owner of the rules' owner_percent or more, who guarantees the loan
// and signs the lender's forms.
struct Guarantor {
  std::string name;  // UTF-8, as typed
  int share;         // percent
};
// The plan's guarantors, in the team's order.
std::vector<Guarantor> guarantors(const PlanRecord &p, const Rules &rules);

// The lines per page of the printout the table of contents is held against.
inline constexpr int check_page_lines = 66;

// The checks of the plan alone.
std::vector<Finding> check_plan(const PlanRecord &p, const Rules &rules);
// The checks of the financial plan: its assumptions and the forecast
// computed from them for `p`.
std::vector<Finding> check_forecast(const PlanRecord &p, const Assumptions &a, const Forecast &f,
                                    const Rules &rules);
// The whole check: the plan alone, then, when `a` and `f` are given (a plan
// with a financial plan), the financial plan and the rules' stress cases
// run on it (check/stress.h); without them, a note that the
// lender asks for projections.
std::vector<Finding> check_plan(const PlanRecord &p, const Assumptions *a, const Forecast *f, const Rules &rules);
