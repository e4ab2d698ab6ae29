// The checks of the financial plan: coverage, cash, the owners' injection,
// the SBA loans (largest loan, collateral, guaranty fee), sources and uses
// against the plan's funds, and net income against the typed profit.
#include <algorithm>
#include <string>

#include "check/check.h"
#include "check/check_text.h"
#include "check/stress.h"
#include "finance/lending.h"
#include "money/money.h"
#include "platform/cp437.h"

namespace {

constexpr const char *kYears[] = {"first", "second", "third"};

// Keeps references only, so the plan, assumptions, forecast and rules must outlive it;
// `check_forecast` builds one per call. The checks share nothing but `out`: each appends its
// findings there, and the order of the calls is the order in which findings of one severity are
// shown.
struct FinanceChecker {
  const PlanRecord &p;
  const Assumptions &a;
  const Forecast &f;
  const Rules &rules;
  std::vector<Finding> out;

  void add(Severity s, std::string subject, std::string sentence) {
    out.push_back({s, std::move(subject), std::move(sentence)});
  }

  void coverage() {
    const std::array<int64_t, 3> levels = coverage_levels(rules);
    for (int y = 0; y < forecast_years; ++y) {
      // `year_coverage` counts years from 1, while `kYears` and the forecast's yearly arrays are
      // indexed from 0.
      Coverage c = year_coverage(f, y + 1);
      // A year without loan payments has no ratio to hold against the levels, so it gets no
      // finding.
      if (c.debt_service <= 0) continue;
      // Held against each floor on its exact value: 1.145 is under 1.15.
      std::string year =
          std::string("the ") + kYears[y] + " year's debt service coverage is " + coverage_text(c, levels);
      // Tested from the lowest level up, so a year gets one finding at most, the gravest that
      // applies. With levels of 1.00, 1.15 and 1.25, a coverage of 0.95 is the error alone, 1.10
      // the floor's warning and 1.20 the lenders' warning. Testing the lenders' level first would
      // hide the other two.
      if (coverage_below(c, rules.dscr_least))
        add(Severity::error, "Debt Service Coverage",
            year + ", below " + ratio_text(rules.dscr_least) +
                ": the business does not earn its loan payments; lower the payments or raise the income.");
      else if (coverage_below(c, rules.dscr_floor))
        add(Severity::warning, "Debt Service Coverage",
            year + ", under the SBA's floor of " + ratio_text(rules.dscr_floor) +
                "; lower the payments (a longer term, a smaller loan) or raise the income.");
      else if (coverage_below(c, rules.dscr_lender))
        add(Severity::warning, "Debt Service Coverage",
            year + ", under the " + ratio_text(rules.dscr_lender) +
                " many lenders want; be ready to show how the payments are covered.");
    }
  }

  // Always adds one finding, so the lowest month is named even in a sound plan. A lowest cash of
  // exactly $0 is a note; only an amount below it is an error.
  void cash() {
    std::string when = forecast_month_name(a, f.lowest_cash_month);
    if (f.lowest_cash < 0)
      add(Severity::error, "Cash",
          "cash runs out: the lowest cash is " + check_money_text(f.lowest_cash) + " in " + when +
              "; add equity or a larger loan, or plan lower costs, so cash stays above $0.");
    else
      add(Severity::note, "Cash",
          "the lowest cash is " + check_money_text(f.lowest_cash) + " in " + when +
              "; the lender will ask how that month is covered.");
  }

  void injection() {
    // The share is asked of new businesses only, and without sources there is no project to take a
    // share of.
    if (!a.new_business || f.sources_total <= 0) return;
    OwnersInjection in = owners_injection(a, f);
    LoanRequest request = loan_request(a);
    // `first_proceeds` of 0 means there is no month of proceeds to name; `by` then stays empty and
    // the warning leaves out its " by ..." words.
    std::string by = request.first_proceeds ? forecast_month_name(a, request.first_proceeds) : std::string();
    // A clause without a closing mark, because it ends up in two places: at the head of the note,
    // or after a semicolon in the warning. It is empty when no equity comes in late, and both uses
    // test for that.
    std::string late = in.late > 0 ? check_money_text(in.late) + " of equity that comes in " +
                                         forecast_month_name(a, in.late_month) + ", after the loan's proceeds in " +
                                         by + ", does not count as the owners' injection"
                                   : std::string();
    // With enough counted money the share itself needs no finding. Late equity is still told as a
    // note, so the owner learns why that money was left out of the count.
    if (!injection_below(in, rules.injection_share)) {
      if (!late.empty())
        add(Severity::note, "Equity Injection", late + "; the owners' money in by then is enough on its own.");
      return;
    }
    // The share turned into dollars for the reader: a project of $200,000 at 100,000 millionths
    // (10%) asks for $20,000.
    Cents least = apply_fraction(in.project, rules.injection_share);
    std::string share = injection_share_text(in, rules.injection_share);
    add(Severity::warning, "Equity Injection",
        "the owners put in " + check_money_text(in.counted) + (by.empty() ? "" : " by " + by) + ", " + share +
            " of the " + check_money_text(in.project) + " project; a new business puts in at least " +
            percent_text(rules.injection_share) + " (" + check_money_text(least) + ") of its own money" +
            (late.empty() ? "." : "; " + late + "."));
  }

  // "2% of the guaranteed part for a loan up to $150,000"; for a tier with
  // a second rate, both bands: "for a loan over $700,000: 3.5% of the
  // guaranteed part up to $1,000,000 and 3.75% of the part above".
  std::string fee_tier_words(Cents principal) {
    // The limit of the last tier passed over, needed because the open last tier has no limit of
    // its own to name. With tiers up to $150,000, up to $700,000 and open, a loan of $900,000
    // passes both limits and is worded "over $700,000".
    Cents below = 0;
    for (const FeeTier &t : rules.guaranty_fee) {
      // Must choose the same tier as `tier_for` in the rules, or the words would not fit the fee
      // printed beside them. A loan exactly at a limit belongs to that limit's tier in both.
      if (t.loan_up_to != 0 && principal > t.loan_up_to) {
        below = t.loan_up_to;
        continue;
      }
      std::string loan = "for a loan " + (t.loan_up_to ? "up to " + check_money_text(t.loan_up_to)
                                                       : "over " + check_money_text(below));
      // A `guaranteed_above` of 0 marks a tier with a single rate, which needs no bands.
      if (!t.guaranteed_above) return percent_text(t.rate) + " of the guaranteed part " + loan;
      return loan + ": " + percent_text(t.rate) + " of the guaranteed part up to " +
             check_money_text(t.guaranteed_above) + " and " + percent_text(t.rate_above) + " of the part above";
    }
    // Not reached with rules read by `parse_rules`, whose last tier has no limit and so takes
    // every loan left.
    return "";
  }

  void loans() {
    for (size_t i = 0; i < a.loans.size(); ++i) {
      const Loan &l = a.loans[i];
      std::string subject = "Loan '" + l.name + "'";
      std::string amount = check_money_text(l.principal);
      // Loans outside the SBA's programs skip both the size limit and the collateral notes. The
      // two collateral notes exclude each other, the higher threshold being tested first, so a
      // loan over both gets only the stricter one.
      if (l.program != LoanProgram::other) {
        const char *program = loan_program_name(l.program);
        // The limit is found by the program's name, which has to match a key of the rules'
        // `largest_loan`. A result of 0 means the rules set no limit, and the warning is then
        // skipped rather than given for every loan.
        Cents largest = largest_loan(rules, program);
        if (largest && l.principal > largest)
          add(Severity::warning, subject,
              amount + " is more than the largest " + program_words(l.program) + ", " + check_money_text(largest) +
                  "; borrow less under this program, or the rest elsewhere.");
        // The SBA's collateral rules, for its programs' loans only.
        if (l.principal > rules.secured_fully_above)
          add(Severity::note, subject,
              amount + ", over " + check_money_text(rules.secured_fully_above) +
                  ": the lender will secure it as fully as it can, with personal real estate in which an owner of " +
                  std::to_string(rules.owner_percent) + "% or more has " +
                  std::to_string(rules.real_estate_equity_percent) +
                  "% equity or more; list the collateral, its value and any liens.");
        else if (l.principal > rules.collateral_from)
          add(Severity::note, subject,
              amount + ", over " + check_money_text(rules.collateral_from) +
                  ": the lender takes collateral by its own policy; list what secures the loan, its value and any "
                  "liens.");
      }
      // The guarantee and its fee are told for 7(a) loans only. Part, fee and tier words are all
      // worked out from the same principal, so they describe the same tier.
      if (l.program == LoanProgram::sba_7a) {
        Cents guaranteed = guaranteed_part(rules, l.principal);
        add(Severity::note, subject,
            "the SBA guarantees " + check_money_text(guaranteed) + "; its guaranty fee is " +
                check_money_text(guaranty_fee(rules, l.principal)) + ", " + fee_tier_words(l.principal) + " (" +
                rules.name + "; waived for manufacturers borrowing up to " +
                check_money_text(rules.fee_waived_manufacturers_up_to) + "); confirm the current fee with the lender.");
      }
      // The schedules in `f.loans` are matched to the loans by position. The bound keeps a
      // forecast with fewer schedules from being read past its end.
      if (i < f.loans.size()) beyond_forecast(subject, f.loans[i]);
    }
  }

  // A loan the forecast's 36 months do not show being paid, or repaid.
  void beyond_forecast(const std::string &subject, const LoanSchedule &s) {
    // Month numbers here may run past the forecast's end. A first payment in month 37 gives the
    // first warning; payments from month 12 with principal only from month 40 give the second. The
    // `else` keeps a loan from getting both, since a loan with no payment shown has no principal
    // shown either.
    int first = first_payment_month(s), principal = first_principal_month(s);
    if (first > forecast_months)
      add(Severity::warning, subject,
          "its first payment falls in " + forecast_month_name(a, first) + ", after the forecast's last month, " +
              forecast_month_name(a, forecast_months) +
              ": the coverage figures do not include it; show the lender the years it is paid in.");
    else if (principal > forecast_months)
      add(Severity::warning, subject,
          "its first payment of principal falls in " + forecast_month_name(a, principal) +
              ", after the forecast's last month, " + forecast_month_name(a, forecast_months) +
              ": the coverage figures hold none of its principal; show the lender the years it is repaid in.");
  }

  static std::string program_words(LoanProgram p) {
    switch (p) {
      case LoanProgram::sba_7a:
        return "SBA 7(a) loan";
      case LoanProgram::sba_504:
        return "SBA 504 loan";
      case LoanProgram::micro:
        return "SBA microloan";
      default:
        return "loan";
    }
  }

  // The largest amount the plan's funds and profit fields hold: six digits.
  static constexpr Cents kLargestTyped = 99'999'900;

  void sources_and_uses() {
    for (const Loan &l : a.loans) {
      // A slot outside the plan's funds means the loan is tied to none of them, so there is no
      // typed amount to compare. The test also guards the index on the next line.
      if (l.fund_slot < 0 || l.fund_slot >= fund_slots) continue;
      const FundSource &fs = p.funds[l.fund_slot];
      money::Reading typed = money::read(field_text(fs.amount), {.negative = false});
      // An amount that cannot be read is passed over here; only two readable figures that differ,
      // to the cent, give a finding.
      if (!typed.ok() || typed.cents == l.principal) continue;
      std::string differ = "the loan '" + l.name + "' of " + check_money_text(l.principal) + " finances the source \"" +
                           cp437_field(fs.source) + "\", typed as " + check_money_text(typed.cents);
      // A loan of $1,200,000 cannot be typed in a field that ends at $999,999, so the owner could
      // not make the figures agree. The difference is then a note, not a warning to act on.
      if (l.principal > kLargestTyped)
        add(Severity::note, "Sources And Uses",
            differ + "; the plan's funds hold six digits at most, so the financial plan's figure is the one to read.");
      else
        add(Severity::warning, "Sources And Uses", differ + "; make them the same.");
    }
    money::Reading total = money::read(field_text(p.total_funding), {.negative = false});
    // Compares the sum of all sources, apart from the per-loan comparison above: each loan can
    // match its fund while the total still differs.
    if (total.ok() && total.cents != f.sources_total) {
      std::string sources = "the financial plan's sources, " + check_money_text(f.sources_total) + " (loans " +
                            check_money_text(f.sources_loans) + ", equity " + check_money_text(f.sources_equity) +
                            "), differ from the plan's total funding, " + check_money_text(total.cents);
      if (f.sources_total > kLargestTyped)
        add(Severity::note, "Sources And Uses",
            sources + "; the plan's total holds six digits at most, so the financial plan's figure is the one to "
                      "read.");
      else
        add(Severity::warning, "Sources And Uses", sources + "; make them the same.");
    }
    // A negative remainder means the equipment costs more than the sources bring. Its sign is
    // turned for the sentence: sources of $100,000 and equipment of $120,000 leave -$20,000, shown
    // as $20,000 missing.
    if (f.uses_working_capital < 0)
      add(Severity::warning, "Sources And Uses",
          "the equipment bought, " + check_money_text(f.uses_capital) + ", is more than the sources, " +
              check_money_text(f.sources_total) + "; fund the " + check_money_text(-f.uses_working_capital) +
              " missing.");
  }

  void profit() {
    for (int y = 0; y < forecast_years; ++y) {
      // Read without the option that bars negative amounts for the funds, since a year can end in
      // a loss.
      money::Reading typed = money::read(field_text(p.profit[y]));
      if (!typed.ok()) continue;
      Cents net = f.pnl_years[pnl_net_income][y];
      // A profit typed in whole dollars is the net income to the dollar.
      Cents net_as_typed = typed.cents % 100 == 0 ? round_div(net, 100) * 100 : net;
      if (net_as_typed == typed.cents) continue;
      std::string differ = std::string("the ") + kYears[y] + " year's profit is typed as " +
                           check_money_text(typed.cents) + ", but the financial plan's net income is " +
                           check_money_text(net_as_typed);
      // Tested on both sides of zero, because a large loss does not fit the field either.
      if (net_as_typed > kLargestTyped || net_as_typed < -kLargestTyped)
        add(Severity::note, "Projected Annual Profit and Loss",
            differ + "; the plan's profit holds six digits at most, so the financial plan's figure is the one to "
                     "read.");
      else
        add(Severity::warning, "Projected Annual Profit and Loss",
            differ + "; type the forecast's figure, or change the forecast.");
    }
  }

  // Takes the field as an array of 40, not a pointer, so its size is still known to `field_text`.
  // The plan's text is in code page 437 and has to become UTF-8 before it joins a finding's
  // sentence.
  static std::string cp437_field(const char (&field)[40]) { return cp437::to_utf8(field_text(field)); }
};

}  // namespace

std::vector<Finding> check_forecast(const PlanRecord &p, const Assumptions &a, const Forecast &f,
                                    const Rules &rules) {
  FinanceChecker c{p, a, f, rules, {}};
  c.coverage();
  c.cash();
  c.injection();
  c.loans();
  c.sources_and_uses();
  c.profit();
  // A member of a local object is not moved by a plain `return`, so without `std::move` the whole
  // list would be copied.
  return std::move(c.out);
}

// Starts from the findings of the overload that needs no forecast, then adds the financial ones.
// Both pointers must be set for that; if either is null, one note stands in their place. The sort
// at the end relies on `Severity` rising from error to note, and must be stable to keep the order
// of the checks within a severity.
std::vector<Finding> check_plan(const PlanRecord &p, const Assumptions *a, const Forecast *f, const Rules &rules) {
  std::vector<Finding> findings = check_plan(p, rules);
  if (a && f) {
    std::vector<Finding> more = check_forecast(p, *a, *f, rules);
    findings.insert(findings.end(), more.begin(), more.end());
    // Stress findings come after the forecast's own, so they also follow them within each severity
    // after the sort.
    std::vector<Finding> stresses = stress_findings(stresses_of(p, *a, rules), *a);
    findings.insert(findings.end(), stresses.begin(), stresses.end());
  } else {
    findings.push_back({Severity::note, "Financial Projections",
                        "the plan has no financial plan; a lender asks for three years of projected profit and "
                        "loss, cash flow and balance sheet, the first year by month."});
  }
  // Errors first, then warnings, then notes, each in the plan's order.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding &x, const Finding &y) { return x.severity < y.severity; });
  return findings;
}
