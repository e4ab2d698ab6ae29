// The checks of the plan alone: names, narratives, team, figures, lists and
// the table of contents against the printed plan.
#include "check/check.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "check/check_text.h"
#include "check/stress.h"
#include "money/money.h"
#include "output/plan_print.h"
#include "platform/cp437.h"

namespace {

// Turns a plan record and a set of rules into findings. check_plan builds one Checker and runs its
// methods one after another; they append to a shared vector through add, so the order of the calls
// is the order of the result. Field texts pass through field_text, amounts through money::read and
// ownership through share_value, and text quoted in a sentence is converted to UTF-8. The free
// functions at the end work outside the Checker: guarantors also serves the team check, and the
// others word or count findings already made.
struct Narrative {
  const char *name;
  // A pointer to member, so that one loop can reach the field in whichever plan is being checked.
  TextBlock PlanRecord::*field;
};
constexpr Narrative kNarratives[] = {
    {"Mission", &PlanRecord::mission},
    {"Mission Detail", &PlanRecord::mission_detail},
    {"Marketing Plans", &PlanRecord::marketing_plans},
    {"Uniqueness", &PlanRecord::uniqueness},
    {"Primary Market", &PlanRecord::primary_market},
    {"Market Potential", &PlanRecord::market_potential},
    {"Competition", &PlanRecord::competition},
    {"Management Objectives", &PlanRecord::management_objectives},
    {"Facilities", &PlanRecord::facilities},
};
constexpr const char *kYears[] = {"first", "second", "third"};

// Hands slot_empty the address of one character at a time, so the test that tells an unused slot
// also decides what counts as a blank. An empty text is blank.
bool blank(std::string_view s) {
  for (char c : s)
    if (!slot_empty(&c)) return false;
  return true;
}

// Counts the steps from a blank to a non-blank character, so runs of blanks do not add words: "new
// shop" gives 2. A lone dash between blanks counts as a word.
int word_count(std::string_view s) {
  int words = 0;
  bool in_word = false;
  for (char c : s) {
    bool space = slot_empty(&c);
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

// A field's text as the check quotes it: UTF-8, without surrounding blanks.
template <size_t N>
std::string quoted(const char (&field)[N]) {
  // Trimming moves the ends of the view and leaves the field untouched. The empty test comes first
  // in both loops because an empty view has no front or back; a field of blanks ends as an empty
  // string, which callers test for.
  std::string_view s = field_text(field);
  while (!s.empty() && slot_empty(&s.front())) s.remove_prefix(1);
  while (!s.empty() && slot_empty(&s.back())) s.remove_suffix(1);
  // Converted last, because slot_empty has to see the field's own bytes and not their UTF-8 form.
  return cp437::to_utf8(s);
}

// Holds the plan and the rules by reference, so both must outlive it. The methods change nothing
// but out and do not read what others put there, so moving a call changes the order of the
// findings and not their content.
struct Checker {
  const PlanRecord &p;
  const Rules &rules;
  std::vector<Finding> out;

  // failed_stress is left at its default of false, so a finding added here does not lower the
  // count in stress_tally.
  void add(Severity s, std::string subject, std::string sentence) {
    out.push_back({s, std::move(subject), std::move(sentence)});
  }

  void company() {
    if (blank(field_text(p.business_name)))
      add(Severity::warning, "Business Name", "the plan gives no business name; type the name of the business.");
    // Structure 1 needs a state; 2 needs a state and a managing partner and can give two findings;
    // 3 needs neither. Any other value, 0 included, counts as not chosen.
    switch (p.structure) {
      case 1:
        if (blank(field_text(p.state)))
          add(Severity::warning, "Company Structure",
              "a corporation without its state of incorporation; type the state.");
        break;
      case 2:
        if (blank(field_text(p.state)))
          add(Severity::warning, "Company Structure",
              "a limited partnership without the state it is registered in; type the state.");
        if (blank(field_text(p.managing_partner)))
          add(Severity::warning, "Company Structure",
              "a limited partnership without its managing partner; type the managing partner's name.");
        break;
      case 3:
        break;
      default:
        add(Severity::warning, "Company Structure",
            "no company structure is chosen; choose corporation, limited partnership or sole proprietorship.");
    }
  }

  void narratives() {
    for (const Narrative &n : kNarratives) {
      int words = word_count(field_text(p.*n.field));
      // Zero words is handled apart from the limit, so an unwritten part is reported even when
      // narrative_words is 0. The limit itself is enough: under a limit of 50, 49 words are
      // reported and 50 are not.
      if (words == 0)
        add(Severity::warning, n.name, "not written; a lender reads every part of the plan, so write it.");
      else if (words < rules.narrative_words)
        add(Severity::warning, n.name,
            std::to_string(words) + (words == 1 ? " word" : " words") + ", under " +
                std::to_string(rules.narrative_words) + "; say more, with figures and names where you can.");
    }
  }

  void team() {
    int members = 0, shares = 0, total = 0;
    bool all_numbers = true;
    for (int i = 0; i < team_slots; ++i) {
      const TeamMember &m = p.team[i];
      if (slot_empty(m.name)) continue;
      std::string name = quoted(m.name);
      std::string_view typed = field_text(m.ownership);
      std::optional<int> share = share_value(typed);
      // A share without a name is reported but stays out of members, shares and total.
      if (name.empty()) {
        if (!blank(typed))
          add(Severity::warning, "Management Team",
              "member " + std::to_string(i + 1) + " owns " + cp437::to_utf8(typed) +
                  " but has no name; type the owner's name.");
        continue;
      }
      ++members;
      // A member with no share typed still counts as a member and leaves all_numbers set. Shares
      // of 60 and 40 beside a blank one add up to 100 and pass; 60 beside a blank one is reported
      // as 60%.
      if (blank(typed)) continue;
      if (!share) {
        // One unreadable share makes the total meaningless, so this switches off both judgements
        // on the total below.
        all_numbers = false;
        add(Severity::warning, "Management Team",
            name + "'s ownership \"" + quoted(m.ownership) + "\" is not a percent; type it as a number.");
        continue;
      }
      ++shares;
      total += *share;
    }
    if (members == 0) {
      add(Severity::warning, "Management Team",
          "no member is named; a lender wants to know who runs the business and who owns it.");
      // Without a named member there are no shares to add up, and guarantors, which also wants a
      // name, would return nothing.
      return;
    }
    if (all_numbers && shares > 0 && total != 100)
      add(Severity::error, "Management Team",
          "the ownership shares add up to " + std::to_string(total) +
              "%, not 100%; correct the shares, or name the other owners.");
    if (all_numbers && (shares == 0 || total == 0))
      add(Severity::warning, "Management Team",
          "no ownership shares are given; a lender asks who owns the business and how much.");
    // The team is read again here, independently of all_numbers, so an owner with a readable share
    // is listed even when another member's share cannot be read.
    for (const auto &[name, share] : guarantors(p, rules))
      add(Severity::note, "Management Team",
          name + " owns " + std::to_string(share) + "%, " + std::to_string(rules.owner_percent) +
              "% or more: the lender will ask for a personal guarantee, the borrower information form (Form "
              "1919), a personal financial statement (Form 413) and personal tax returns, verified with Form "
              "4506-C.");
  }

  void profit() {
    for (int y = 0; y < 3; ++y) {
      // Read without switching negative off as funds() does, since a year can end in a loss.
      money::Reading m = money::read(field_text(p.profit[y]));
      // Blank is asked first, so that an untyped year is reported as missing and not quoted as a
      // bad amount.
      if (m.fault == money::Fault::blank)
        add(Severity::warning, "Projected Annual Profit and Loss",
            std::string("no profit or loss for the ") + kYears[y] + " year; type all three years.");
      else if (!m.ok())
        add(Severity::warning, "Projected Annual Profit and Loss",
            std::string("the ") + kYears[y] + " year's figure \"" + quoted(p.profit[y]) +
                "\" is not an amount; type it in digits.");
    }
  }

  void funds() {
    int64_t sum = 0;
    int sources = 0;
    bool all_numbers = true;
    for (int i = 0; i < fund_slots; ++i) {
      const FundSource &f = p.funds[i];
      money::Reading m = money::read(field_text(f.amount), {.negative = false});
      // A source counts as named only when both tests agree; otherwise its amount stays out of the
      // sum.
      bool named = !slot_empty(f.source) && !blank(field_text(f.source));
      if (!named) {
        // Anything typed is reported here, whether or not it reads as an amount; a row with
        // neither source nor amount is passed over in silence.
        if (m.fault != money::Fault::blank)
          add(Severity::warning, "Source Of Funding",
              "an amount of " + quoted(f.amount) +
                  " without a source is not printed; type where the money comes from, or remove it.");
        continue;
      }
      ++sources;
      std::string source = quoted(f.source);
      if (m.fault == money::Fault::blank) {
        // A missing amount leaves the sum short, so the comparison with the total is dropped, not
        // reported as a mismatch.
        all_numbers = false;
        add(Severity::warning, "Source Of Funding", "\"" + source + "\" has no amount; type the amount.");
      } else if (!m.ok()) {
        all_numbers = false;
        add(Severity::warning, "Source Of Funding",
            "\"" + source + "\" has the amount \"" + quoted(f.amount) + "\", not a number; type it in digits.");
      } else {
        // Whole cents, so the comparison with the total is exact and needs no tolerance for
        // rounding.
        sum += m.cents;
      }
    }
    money::Reading total = money::read(field_text(p.total_funding), {.negative = false});
    if (sources == 0) {
      add(Severity::warning, "Source Of Funding",
          "no source of funds is given; say where the money comes from: the loan, the owners, others.");
      // With no named source the typed total has nothing to be held against, so it is not judged
      // at all.
      return;
    }
    // The sum is compared only when the total and the amounts of all named sources could be read.
    // Sources of 60,000 and 40,000 against a total of 90,000 compare 10,000,000 with 9,000,000
    // cents and give the error.
    if (total.fault == money::Fault::blank)
      add(Severity::warning, "Source Of Funding", "no total funding is typed; type the total of the sources.");
    else if (!total.ok())
      add(Severity::warning, "Source Of Funding",
          "the total funding \"" + quoted(p.total_funding) + "\" is not an amount; type it in digits.");
    else if (all_numbers && sum != total.cents)
      add(Severity::error, "Source Of Funding",
          "the sources add up to " + check_money_text(sum) + " but the total funding typed is " +
              check_money_text(total.cents) + "; correct a source or the total.");
  }

  void lists() {
    if (jobs_in_use(p) == 0)
      add(Severity::warning, "Job Descriptions",
          "no job is listed; a lender reads who will do the work and what the payroll costs, so list the jobs.");
    for (int i = 0, n = equipment_in_use(p); i < n; ++i) {
      const EquipmentItem &e = p.equipment[i];
      bool described = !blank(field_text(e.item));
      // The price is a floating-point value that may come straight from a file's bytes. A NaN
      // already fails the comparison with zero, but infinity would pass it, hence isfinite.
      bool priced = std::isfinite(e.unit_price) && e.unit_price > 0;
      std::string which = "item " + std::to_string(i + 1);
      if (described && !priced)
        add(Severity::warning, "Equipment Required",
            which + ", \"" + quoted(e.item) + "\", has no price; type the price of one unit.");
      else if (!described && priced)
        add(Severity::warning, "Equipment Required",
            which + " has a price but no description; say what it is.");
    }
    for (int i = 0, n = jobs_in_use(p); i < n; ++i) {
      const JobEntry &j = p.jobs[i];
      std::string which = "job " + std::to_string(i + 1);
      // The description is asked first, so a job gives one finding at most. The wage is widened to
      // 64 bits before it becomes cents: 30,000,000 times 100 is 3,000,000,000, more than a 32-bit
      // int holds.
      if (blank(field_text(j.description)))
        add(Severity::warning, "Job Descriptions",
            which + " pays " + check_money_text(int64_t{j.monthly_wage} * 100) +
                " a month but has no description; say what the job is.");
      else if (j.number_required <= 0)
        add(Severity::warning, "Job Descriptions",
            which + ", \"" + quoted(j.description) + "\", needs no one; type how many people it needs.");
    }
    for (int i = 0, n = advisors_in_use(p); i < n; ++i) {
      const Advisor &a = p.advisors[i];
      std::string which = "advisor " + std::to_string(i + 1);
      bool named = !blank(field_text(a.name));
      // Either a title or a company is enough to place an advisor.
      bool placed = !blank(field_text(a.title)) || !blank(field_text(a.company));
      if (!named)
        add(Severity::warning, "Advisors and Consultants",
            which + " (" + quoted(a.specialization) + ") has no name; type the advisor's name.");
      else if (!placed)
        add(Severity::warning, "Advisors and Consultants",
            which + ", " + quoted(a.name) + ", has no title or company; type where the lender can find them.");
    }
  }

  void contents() {
    bool made = false;
    // Looks at the raw byte and not at contents_included: a table where some entry holds a
    // character counts as made, even if no subject turns out to be included.
    for (const ContentsEntry &c : p.contents) made = made || c.included[0] != '\0';
    if (!made) {
      add(Severity::note, "Table Of Contents",
          "the plan has no table of contents; a lender expects one whose page numbers match the pages.");
      return;
    }
    // One index i runs through printed, p.contents, ContentsSubjects and contents_included alike,
    // so all four must keep the same subject order.
    const PlanPages printed = plan_subject_pages(p, check_page_lines);
    bool has_advisors = advisors_in_use(p) > 0;
    for (int i = 0; i < contents_slots; ++i) {
      if (!contents_included(i, p)) continue;
      std::string subject = std::string("Table Of Contents: ") + ContentsSubjects[i];
      int typed = p.contents[i].page;
      // Printed pages count from 1, so zero or a negative number means that no page was typed.
      if (typed < 1) {
        add(Severity::warning, subject, "included without a page; type the page it starts on.");
      } else if (printed[i] > 0 && typed != printed[i]) {
        // Reached only when the printout gives the subject a page. With 5 typed and the section
        // starting on 6, the finding asks for 6; a printed page of 0 gives nothing to compare and
        // falls through to the next case.
        add(Severity::warning, subject,
            "page " + std::to_string(typed) + " is typed, but it starts on page " + std::to_string(printed[i]) +
                " of the printed plan at " + std::to_string(check_page_lines) +
                " lines a page; type page " + std::to_string(printed[i]) + ".");
      } else if (i == 11 && !has_advisors) {
        add(Severity::warning, subject,
            "included, but the plan lists no advisors, so the printed plan has no such section; add the "
            "advisors or leave the subject out.");
      }
    }
  }
};

}  // namespace

// Uses the same readings of name and share as the team check, so the two agree on who is a named
// owner. The same name in two slots gives two entries, and their shares are not added together.
std::vector<Guarantor> guarantors(const PlanRecord &p, const Rules &rules) {
  std::vector<Guarantor> out;
  for (const TeamMember &m : p.team) {
    if (slot_empty(m.name)) continue;
    std::string name = quoted(m.name);
    std::optional<int> share = share_value(field_text(m.ownership));
    // The share is tested for a value before it is dereferenced. The limit is inclusive: with
    // owner_percent at 20, a share of 20 is listed and 19 is not.
    if (!name.empty() && share && *share >= rules.owner_percent) out.push_back({name, *share});
  }
  return out;
}

const char *severity_name(Severity s) {
  switch (s) {
    case Severity::error:
      return "error";
    case Severity::warning:
      return "warning";
    default:
      return "note";
  }
}

std::string finding_line(const Finding &f) { return std::string(severity_name(f.severity)) + ": " + f.subject + ": " + f.sentence; }

// Searches the whole list, because the plan-only check returns its findings by subject and an
// error can follow warnings there.
bool has_error(const std::vector<Finding> &findings) {
  for (const Finding &f : findings)
    if (f.severity == Severity::error) return true;
  return false;
}

// Starts from all cases passed and takes one off for each marked finding: 5 cases with 2 marked
// give 3 of 5. The findings must come from a run of these same rules with at most one marked
// finding per case. An empty list reads as all passed, so the tally means something only after the
// cases were run.
StressTally stress_tally(const std::vector<Finding> &findings, const Rules &rules) {
  StressTally t;
  t.run = static_cast<int>(rules.stress.size());
  t.passed = t.run;
  for (const Finding &f : findings)
    if (f.failed_stress) --t.passed;
  return t;
}

std::string findings_summary(const std::vector<Finding> &findings, const Rules &rules, const StressTally *stresses) {
  int count[3] = {0, 0, 0};
  // The severity's numeric value is the index, so the array's size and the three calls below
  // depend on the enum's order: error 0, warning 1, note 2.
  for (const Finding &f : findings) ++count[static_cast<int>(f.severity)];
  // Zero takes the plural as well: "0 errors", "1 error", "2 errors".
  auto counted = [](int n, const char *what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  return counted(count[0], "error") + ", " + counted(count[1], "warning") + ", " + counted(count[2], "note") +
         (stresses ? "; " + stress_tally_text(*stresses) : std::string()) + "; rules of " + rules.name +
         ", holding from " + rules.holds_from;
}

std::vector<Finding> check_plan(const PlanRecord &p, const Rules &rules) {
  Checker c{p, rules, {}};
  c.company();
  c.narratives();
  c.team();
  c.profit();
  c.funds();
  c.lists();
  c.contents();
  // out is a member and not a local variable, so without the move the return would copy the whole
  // vector.
  return std::move(c.out);
}
