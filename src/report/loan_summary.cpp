// The loan request on the cover and the loan summary page.
#include "report/loan_summary.h"

#include <algorithm>

#include "check/check_text.h"
#include "finance/lending.h"
#include "money/decimal.h"
#include "report/figures.h"
#include "report/finance_words.h"

namespace {

// "7 years at 9.75%, $2,603.94 a month".
std::string loan_terms(const Loan &l, const LoanSchedule &s) {
  return term_text(l.term_months) + " at " + percent(l.annual_rate) + ", " + dollars(s.payment, true) + " a month";
}

// The loan's name with its program when the name does not say it.
std::string named_with_program(const Assumptions &a, size_t i) {
  // The program is added only when the name does not already contain its exact text, case
  // included: a loan called "SBA 7(a) equipment loan" stays as it is, while "Equipment loan"
  // becomes "Equipment loan (SBA 7(a))". A loan with no program text keeps its bare name.
  std::string name = loan_name(a, i), program = program_text(a.loans[i].program);
  return program.empty() || name.find(program) != std::string::npos ? name : name + " (" + program + ")";
}

// The SBA programs of the request: "SBA 7(a)", "SBA 7(a) and SBA 504".
std::string programs(const Assumptions &a, const LoanRequest &r) {
  std::vector<std::string> seen;
  for (size_t i : r.requested) {
    std::string p = program_text(a.loans[i].program);
    // Programs keep the order of their first loan and appear once, so two 7(a) loans still read
    // "SBA 7(a)". Loans without a program text add nothing, and the result can be empty; callers
    // test for that before writing the comma.
    if (!p.empty() && std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
  }
  std::string out;
  // The test for the last item comes before the comma, so two programs give "A and B" and three
  // give "A, B and C".
  for (size_t k = 0; k < seen.size(); ++k) out += (k == 0 ? "" : k + 1 == seen.size() ? " and " : ", ") + seen[k];
  return out;
}

// "the project of $235,000: equipment $67,281, working capital $167,719".
std::string project_uses(const Forecast &f) {
  // The total comes from the sources and the parts from the uses, so the sentence adds up only
  // while the forecast keeps the two equal, as in 67,281 + 167,719 = 235,000.
  return "the project of " + dollars(f.sources_total) + ": equipment " + dollars(f.uses_capital) +
         ", working capital " + dollars(f.uses_working_capital);
}

void row(Table &t, const std::string &label, const std::string &text) { t.add({label, text}); }

// The payments of a loan: proceeds, interest only, the payment and its
// first month, the maturity.
std::string payment_words(const ReportInputs &in, size_t i) {
  // One index serves both lists: the forecast's loans must stand in the same order as the
  // assumptions' loans, or the terms of one loan would be printed with the payment of another.
  const Assumptions &a = *in.assumptions;
  const Loan &l = a.loans[i];
  const LoanSchedule &s = in.forecast->loans[i];
  std::string text = term_text(l.term_months) + " at " + percent(l.annual_rate) + "; proceeds in " + month_label(a, l.month);
  if (l.interest_only_months > 0)
    text += ", the first " + std::to_string(l.interest_only_months) + " payments interest only";
  // A month of zero or less means no principal payment was found, and the clause is dropped rather
  // than naming a month that does not exist.
  if (int principal = first_principal_month(s); principal > 0)
    text += ", then " + dollars(s.payment, true) + " a month from " + month_label(a, principal);
  // The last entry of the schedule gives the maturity, so entries must be in month order. The test
  // is needed because back() on an empty vector is undefined.
  if (!s.schedule.empty()) text += "; matures " + month_label(a, s.schedule.back().month);
  return text;
}

std::string injection_words(const ReportInputs &in) {
  const Assumptions &a = *in.assumptions;
  const Rules &rules = *in.rules;
  OwnersInjection inj = owners_injection(a, *in.forecast);
  LoanRequest request = loan_request(a);
  std::string text = dollars(inj.counted);
  if (request.first_proceeds > 0) text += " in by " + month_label(a, request.first_proceeds);
  // A share needs a project to be measured against; with none, the text stops at the amount and
  // its month.
  if (inj.project > 0) {
    text += ", " + injection_share_text(inj, rules.injection_share) + " of the " + dollars(inj.project) + " project";
    // Only a new business is told whether it meets the share. The verdict is worked out from the
    // injection itself, not from the percentage printed before it. Any other business gets the
    // same figure with a note on whom the rule is for.
    if (a.new_business)
      text += std::string(injection_below(inj, rules.injection_share) ? ", short of" : ", meeting") + " the " +
              percent_text(rules.injection_share) + " a new business puts in";
    else
      text += " (the " + percent_text(rules.injection_share) + " rule is for a new business or a change of ownership)";
  }
  // Late money is named apart from the counted amount that opens the text, so a reader can see why
  // the two differ.
  if (inj.late > 0)
    text += "; " + dollars(inj.late) + " more comes in " + month_label(a, inj.late_month) +
            ", after the loan's proceeds, and is not counted";
  return text;
}

std::string break_even_words(const Forecast &f) {
  // The forecast leaves this value unset when there is no break-even, so it must be tested before
  // it is read below.
  if (!f.break_even_monthly_revenue) return "none: year one has no revenue or no gross margin";
  // Index 0 is year one. With $600,000 of revenue the average month is $50,000; against a
  // break-even of $42,000 the text ends "above it by $8,000". An exact match also takes the
  // "above" wording, with a difference of zero.
  Cents be = *f.break_even_monthly_revenue, average = round_div(f.pnl_years[pnl_revenue][0], 12);
  return dollars(be) + " of revenue a month, against year one's average month of " + dollars(average) +
         (average >= be ? ", above it by " + dollars(average - be) : ", below it by " + dollars(be - average));
}

std::string guarantor_words(const ReportInputs &in) {
  std::vector<Guarantor> owners = guarantors(in.plan, *in.rules);
  if (owners.empty())
    return "no owner holds " + std::to_string(in.rules->owner_percent) + "% or more";
  std::string text;
  for (size_t k = 0; k < owners.size(); ++k)
    text += (k == 0 ? "" : k + 1 == owners.size() ? " and " : ", ") + owners[k].name + " (" +
            std::to_string(owners[k].share) + "%)";
  return text + ", owning " + std::to_string(in.rules->owner_percent) + "% or more, sign the personal guaranty";
}

// The coverage of each year against the SBA's floor and the lenders' level,
// each held on its exact value.
Table coverage_table(const ReportInputs &in) {
  const Rules &rules = *in.rules;
  Table t;
  t.keep_together = true;
  t.columns = {{"Year"},
               {"Debt service coverage", Align::right},
               {"SBA floor, " + ratio_text(rules.dscr_floor), Align::right},
               {"Lenders, " + ratio_text(rules.dscr_lender), Align::right}};
  for (int y = 1; y <= forecast_years; ++y) {
    Coverage c = year_coverage(*in.forecast, y);
    // With no debt service there is nothing to divide by, so the year says "none due" and leaves
    // both verdicts blank. The row still fills all four columns.
    if (c.debt_service <= 0) {
      t.add({year_title(*in.assumptions, y), "none due", "", ""});
      continue;
    }
    // Levels are whole hundredths, so a ratio of 1.25 is passed as 125. The verdict uses the
    // coverage itself, never the rounded text in the cell beside it.
    auto meets = [&](int64_t hundredths) { return coverage_below(c, hundredths) ? "below" : "meets"; };
    t.add({year_title(*in.assumptions, y), money::parenthesized(coverage_text(c, coverage_levels(rules))),
           meets(rules.dscr_floor), meets(rules.dscr_lender)});
  }
  return t;
}

}  // namespace

void cover_loan_request(const ReportInputs &in, ReportDocument &doc) {
  const Assumptions &a = *in.assumptions;
  const Forecast &f = *in.forecast;
  LoanRequest request = loan_request(a);
  // Without a requested loan the cover leaves these lines out altogether, whereas the summary page
  // says so in a row of its own.
  if (!request.requested.empty()) {
    std::string p = programs(a, request);
    add_text(doc, BlockKind::cover_line, dollars(request.amount) + (p.empty() ? "" : ", " + p), 1, "Loan requested");
    // Each loan's lender, term, rate and payment (and its amount, when the
    // request is of more than one).
    for (size_t i : request.requested)
      add_text(doc, BlockKind::cover_line,
               loan_name(a, i) + ": " + (request.requested.size() > 1 ? dollars(a.loans[i].principal) + ", " : "") +
                   loan_terms(a.loans[i], f.loans[i]));
  }
  for (size_t i : request.other)
    add_text(doc, BlockKind::cover_line, named_with_program(a, i) + ", " + dollars(a.loans[i].principal), 1,
             "Other financing");
  if (f.sources_equity > 0) add_text(doc, BlockKind::cover_line, dollars(f.sources_equity), 1, "Owners' equity");
  add_text(doc, BlockKind::cover_line, project_uses(f), 1, "To be used for");
}

// The assumptions, forecast, rules and findings are all read through pointers without a test, so
// the caller must have set every one of them.
void loan_summary_page(const ReportInputs &in, ReportDocument &doc) {
  const Assumptions &a = *in.assumptions;
  const Forecast &f = *in.forecast;
  LoanRequest request = loan_request(a);
  Table t;
  t.keep_together = true;
  t.headless = true;
  t.columns = {{""}, {""}};
  if (request.requested.empty()) {
    row(t, "Amount requested", "none: the financial plan holds no loan");
  } else {
    std::string p = programs(a, request);
    row(t, "Amount requested", dollars(request.amount) + (p.empty() ? "" : ", " + p));
    for (size_t i : request.requested)
      row(t, loan_name(a, i), dollars(a.loans[i].principal) + ", " + payment_words(in, i));
  }
  for (size_t i : request.other)
    row(t, "Other financing", named_with_program(a, i) + ": " + dollars(a.loans[i].principal) + ", " +
                                  payment_words(in, i) + "; not part of the request");
  row(t, "Owners' injection", injection_words(in));
  row(t, "Uses", project_uses(f));
  row(t, "Break-even", break_even_words(f));
  row(t, "Lowest cash", dollars(f.lowest_cash) + " at the end of " + month_label(a, f.lowest_cash_month));
  row(t, "Guarantors", guarantor_words(in));
  for (size_t i : request.requested) {
    const Loan &l = a.loans[i];
    // Only 7(a) loans get a guaranty row. Share, guaranteed part and fee are each worked out on
    // the loan's own principal, not on the total requested, so two such loans give two rows.
    if (l.program != LoanProgram::sba_7a) continue;
    row(t, "SBA guaranty", percent_text(guaranteed_share(*in.rules, l.principal)) + " of " + loan_name(a, i) + ", " +
                               dollars(guaranteed_part(*in.rules, l.principal)) + "; guaranty fee " +
                               dollars(guaranty_fee(*in.rules, l.principal), true) + " (" + in.rules->name + ")");
  }
  StressTally stresses = stress_tally(*in.findings, *in.rules);
  row(t, "Plan check", findings_summary(*in.findings, *in.rules, &stresses));
  // The table is moved into the document and must not be used afterwards; every row has to be
  // added above this point.
  add_table(doc, std::move(t));
  add_text(doc, BlockKind::paragraph,
           "Debt service coverage is net income + depreciation + interest, over interest + principal paid on the "
           "loans in the year.");
  add_table(doc, coverage_table(in));
  add_text(doc, BlockKind::page_break);
}
