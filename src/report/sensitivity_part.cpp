// The Sensitivity section: the stress test's table of coverage, cash and
// net income, each figure against its floor, and what each failing stress
// would take, as the document's paragraphs, tables and bullets.
#include "report/sensitivity_part.h"

#include "check/check_text.h"
#include "check/stress.h"
#include "finance/lending.h"
#include "money/decimal.h"
#include "report/figures.h"

namespace {

// "As planned", "Stress: Sales 10% lower", "What-if: A wet summer".
std::string row_name(const SensitivityRow &r) {
  // The scenario case leaves the switch for the last return, so the what-if prefix is the
  // fallback; the planned row alone goes without a prefix.
  switch (r.kind) {
    case SensitivityKind::planned: return r.changes.name;
    case SensitivityKind::stress: return "Stress: " + r.changes.name;
    case SensitivityKind::scenario: break;
  }
  return "What-if: " + r.changes.name;
}

// A figure, marked "*" when it is short of its floor.
std::string marked(const std::string &figure, bool short_of_floor) { return short_of_floor ? figure + " *" : figure; }

// Coverage with the digits that show it against the rules' levels: 1.145, short of 1.15.
std::string coverage(const Sensitivity &s, const SensitivityRow &r, int year) {
  // Tested before the figures are read, so such a row shows the word alone, with no number and no
  // star.
  if (r.beyond()) return "beyond";
  // The year counts from 0, so 0 is the column headed year 1. A figure of "none" goes out as it
  // is, unstarred whatever coverage_short holds.
  std::string figure = coverage_text(r.figures.coverage[year], s.levels);
  return figure == "none" ? figure : marked(money::parenthesized(figure), r.coverage_short[year]);
}

}  // namespace

void finance_sensitivity(ReportDocument &doc, const PlanRecord &p, const Assumptions &a, const Rules &rules) {
  // The tables, the tally and the closing bullets all read this one result, so they can't disagree
  // about a case.
  Sensitivity s = sensitivity_of(p, a, rules);
  add_text(doc, BlockKind::heading, "Sensitivity", 2);
  add_text(doc, BlockKind::paragraph,
           "The forecast as planned beside the stress cases lenders commonly run (sensitivities of practice, not SBA "
           "rules) and the owner's own what-ifs, each the same forecast with its changes. A case passes when the debt "
           "service coverage of years one and two stays at " + money_figure(s.floor, true) +
               " or more and cash never falls below zero; * marks a figure under its floor (for net income, a loss).");
  Table cover;
  cover.columns = {{"Case"},
                   {"Coverage, year 1", Align::right},
                   {"Year 2", Align::right},
                   {"Year 3", Align::right},
                   {"Lowest cash, $", Align::right},
                   {"Result", Align::right}};
  Table net;
  net.columns = {{"Net income, $"}, {"Year 1", Align::right}, {"Year 2", Align::right}, {"Year 3", Align::right}};
  // One pass fills both tables, which keeps their cases in the same order. The planned row is
  // flagged in each by the last argument of add.
  for (const SensitivityRow &r : s.rows) {
    cover.add({row_name(r), coverage(s, r, 0), coverage(s, r, 1), coverage(s, r, 2),
               r.beyond() ? "beyond" : marked(money_figure(r.figures.lowest_cash), r.cash_short),
               r.passes() ? "passes" : "short"},
              r.kind == SensitivityKind::planned);
    std::vector<std::string> line{row_name(r)};
    // The headings above name three years and the coverage cells use indexes 0 to 2, so
    // forecast_years has to stay 3 for the columns to match. A net income of exactly 0 gets no
    // star; -1 does.
    for (int y = 0; y < forecast_years; ++y)
      line.push_back(r.beyond() ? "beyond" : marked(money_figure(r.figures.net_income[y]), r.figures.net_income[y] < 0));
    net.add(std::move(line), r.kind == SensitivityKind::planned);
  }
  add_table(doc, std::move(cover));
  add_table(doc, std::move(net));
  StressTally t = stress_tally(s);
  // Without this return a plan with no stress run would reach the next test as 0 of 0 and be said
  // to pass every stress case.
  if (t.run == 0) return;
  if (t.passed == t.run) {
    add_text(doc, BlockKind::paragraph, "The plan passes every stress case.");
    return;
  }
  add_text(doc, BlockKind::paragraph,
           "The plan passes " + std::to_string(t.passed) + " of the " + std::to_string(t.run) +
               " stress cases. What it would take to pass the others, the sales found to a tenth of a percent:");
  // Bullets are for stresses alone: a planned row or a what-if that falls short is marked in the
  // tables but gets no sentence. With 5 of 7 passed, two bullets follow.
  for (const SensitivityRow &r : s.rows)
    if (r.kind == SensitivityKind::stress && !r.passes())
      add_text(doc, BlockKind::bullet, stress_sentence(p, a, s, r));
}
