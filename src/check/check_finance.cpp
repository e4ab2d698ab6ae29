// The checks of the financial plan: coverage, cash, the owners' injection,
// the SBA loans (largest loan, collateral, guaranty fee), sources and uses
// against the plan's funds, and net income against the typed profit.
#include <string>

#include "check/check.h"
#include "check/stress.h"
#include "money/money.h"
#include "platform/cp437.h"

namespace {

constexpr const char *kYears[] = {"first", "second", "third"};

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
    for (int y = 0; y < forecast_years; ++y) {
      if (!f.dscr[y]) continue;
      int64_t d = *f.dscr[y];
      std::string year = std::string("the ") + kYears[y] + " year's debt service coverage is " + ratio_text(d);
      if (d < rules.dscr_least)
        add(Severity::error, "Debt Service Coverage",
            year + ", below " + ratio_text(rules.dscr_least) +
                ": the business does not earn its loan payments; lower the payments or raise the income.");
      else if (d < rules.dscr_floor)
        add(Severity::warning, "Debt Service Coverage",
            year + ", under the SBA's floor of " + ratio_text(rules.dscr_floor) +
                "; lower the payments (a longer term, a smaller loan) or raise the income.");
      else if (d < rules.dscr_lender)
        add(Severity::warning, "Debt Service Coverage",
            year + ", under the " + ratio_text(rules.dscr_lender) +
                " many lenders want; be ready to show how the payments are covered.");
    }
  }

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
    if (!a.new_business || f.sources_total <= 0) return;
    Cents least = apply_fraction(f.sources_total, rules.injection_share);
    if (f.sources_equity >= least) return;
    // The owners' share in tenths of a percent.
    Millionths share = round_div(static_cast<__int128>(f.sources_equity) * 1000, f.sources_total) * 1000;
    add(Severity::warning, "Equity Injection",
        "the owners put in " + check_money_text(f.sources_equity) + ", " + percent_text(share) + " of the " +
            check_money_text(f.sources_total) + " project; a new business puts in at least " +
            percent_text(rules.injection_share) + " (" + check_money_text(least) + ") of its own money.");
  }

  // "for a loan up to $150,000", "for a loan over $700,000 ... above $1,000,000".
  std::string fee_tier_words(Cents principal) {
    Cents below = 0;
    for (const FeeTier &t : rules.guaranty_fee) {
      if (t.loan_up_to != 0 && principal > t.loan_up_to) {
        below = t.loan_up_to;
        continue;
      }
      std::string words = percent_text(t.rate) + " of the guaranteed part for a loan " +
                          (t.loan_up_to ? "up to " + check_money_text(t.loan_up_to) : "over " + check_money_text(below));
      if (t.guaranteed_above)
        words += ", and " + percent_text(t.rate_above) + " of the guaranteed part above " +
                 check_money_text(t.guaranteed_above);
      return words;
    }
    return "";
  }

  void loans() {
    for (const Loan &l : a.loans) {
      std::string subject = "Loan '" + l.name + "'";
      std::string amount = check_money_text(l.principal);
      if (l.program != LoanProgram::other) {
        const char *program = loan_program_name(l.program);
        Cents largest = largest_loan(rules, program);
        if (largest && l.principal > largest)
          add(Severity::warning, subject,
              amount + " is more than the largest " + program_words(l.program) + ", " + check_money_text(largest) +
                  "; borrow less under this program, or the rest elsewhere.");
      }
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
      if (l.program == LoanProgram::sba_7a) {
        Cents guaranteed = guaranteed_part(rules, l.principal);
        add(Severity::note, subject,
            "the SBA guarantees " + check_money_text(guaranteed) + "; its guaranty fee is " +
                check_money_text(guaranty_fee(rules, l.principal)) + ", " + fee_tier_words(l.principal) + " (" +
                rules.name + "; waived for manufacturers borrowing up to " +
                check_money_text(rules.fee_waived_manufacturers_up_to) + "); confirm the current fee with the lender.");
      }
    }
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

  void sources_and_uses() {
    for (const Loan &l : a.loans) {
      if (l.fund_slot < 0 || l.fund_slot >= fund_slots) continue;
      const FundSource &fs = p.funds[l.fund_slot];
      money::Reading typed = money::read(field_text(fs.amount), {.negative = false});
      if (!typed.ok() || typed.cents == l.principal) continue;
      add(Severity::warning, "Sources And Uses",
          "the loan '" + l.name + "' of " + check_money_text(l.principal) + " finances the source \"" +
              cp437_field(fs.source) + "\", typed as " + check_money_text(typed.cents) +
              "; make them the same.");
    }
    money::Reading total = money::read(field_text(p.total_funding), {.negative = false});
    if (total.ok() && total.cents != f.sources_total)
      add(Severity::warning, "Sources And Uses",
          "the financial plan's sources, " + check_money_text(f.sources_total) + " (loans " +
              check_money_text(f.sources_loans) + ", equity " + check_money_text(f.sources_equity) +
              "), differ from the plan's total funding, " + check_money_text(total.cents) +
              "; make them the same.");
    if (f.uses_working_capital < 0)
      add(Severity::warning, "Sources And Uses",
          "the equipment bought, " + check_money_text(f.uses_capital) + ", is more than the sources, " +
              check_money_text(f.sources_total) + "; fund the " + check_money_text(-f.uses_working_capital) +
              " missing.");
  }

  void profit() {
    for (int y = 0; y < forecast_years; ++y) {
      money::Reading typed = money::read(field_text(p.profit[y]));
      if (!typed.ok()) continue;
      Cents net = f.pnl_years[pnl_net_income][y];
      // A profit typed in whole dollars is the net income to the dollar.
      Cents net_as_typed = typed.cents % 100 == 0 ? round_div(net, 100) * 100 : net;
      if (net_as_typed == typed.cents) continue;
      add(Severity::warning, "Projected Annual Profit and Loss",
          std::string("the ") + kYears[y] + " year's profit is typed as " + check_money_text(typed.cents) +
              ", but the financial plan's net income is " + check_money_text(net_as_typed) +
              "; type the forecast's figure, or change the forecast.");
    }
  }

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
  return std::move(c.out);
}

std::vector<Finding> check_plan(const PlanRecord &p, const Assumptions *a, const Forecast *f, const Rules &rules) {
  std::vector<Finding> findings = check_plan(p, rules);
  if (a && f) {
    std::vector<Finding> more = check_forecast(p, *a, *f, rules);
    findings.insert(findings.end(), more.begin(), more.end());
    std::vector<Finding> stresses = stress_findings(stresses_of(p, *a, rules), *a);
    findings.insert(findings.end(), stresses.begin(), stresses.end());
  } else {
    findings.push_back({Severity::note, "Financial Projections",
                        "the plan has no financial plan; a lender asks for three years of projected profit and "
                        "loss, cash flow and balance sheet, the first year by month."});
  }
  return findings;
}
