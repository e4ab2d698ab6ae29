// The plan check on the plan alone: a table of plans, each with every
// finding it must give; the rules' fee table and the rules file's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/check.h"
#include "check/check_text.h"
#include "check/rules.h"
#include "check/stress.h"
#include "finance/companion.h"
#include "finance/forecast.h"
#include "output/plan_print.h"
#include "plan/plan_json.h"
#include "plan/plan_record.h"
#include "support.h"

namespace {

// The blank record the global plan is compared with, byte by byte, after a check has run. It is
// const and at namespace scope, so no case can dirty it for the next one.
const PlanRecord kZeroPlan{};
// Both the rules that the checks run on and the valid document that the refusal cases spoil come
// from this one path, so an edit to the shipped rules file reaches nearly every expected number
// and text below.
const std::string kRulesPath = std::string(PLANWORK_SOURCE_DIR) + "/share/planwork/RULES.JSON";

// EXPECT_TRUE is used because the ASSERT macros return without a value and do not compile in a
// function that returns one. When loading fails, the test is marked failed with the reason in
// `why`, and the caller still goes on with whatever `r` holds.
Rules shipped_rules() {
  Rules r;
  std::string why;
  EXPECT_TRUE(load_rules(kRulesPath, r, why)) << why;
  return r;
}

// The sample plan of the build: written out, consistent, its table of
// contents matching the printout.
PlanRecord sample_plan() {
  // The JSON reader fills the global `plan`, not a local record, and the return statement hands
  // the caller a copy. Every call therefore overwrites the global, and a caller that needs it
  // blank must clear it after this call, not before.
  std::string refusal;
  EXPECT_TRUE(plan_from_json(read_file(std::string(PLANWORK_SOURCE_DIR) + "/examples/sample-plan.json"), refusal))
      << refusal;
  return plan;
}

// Turns findings into their printed lines in the order given. The tests compare whole vectors of
// these lines, so a changed word, an extra finding, a lost one or a different order all fail.
std::vector<std::string> lines(const std::vector<Finding> &findings) {
  std::vector<std::string> out;
  for (const Finding &f : findings) out.push_back(finding_line(f));
  return out;
}

// The sample plan's own findings: this owner at 55% and the one below at 30% are both at or over
// 20%. They come up in any case that leaves the two names and shares alone, so most expected lists
// carry them, placed where the team section falls: after the narratives and before profit and
// funding.
const std::string kOlsen =
    "note: Management Team: Margaret Olsen owns 55%, 20% or more: the lender will ask for a personal guarantee, "
    "the borrower information form (Form 1919), a personal financial statement (Form 413) and personal tax "
    "returns, verified with Form 4506-C.";
const std::string kReilly =
    "note: Management Team: Thomas Reilly owns 30%, 20% or more: the lender will ask for a personal guarantee, "
    "the borrower information form (Form 1919), a personal financial statement (Form 413) and personal tax "
    "returns, verified with Form 4506-C.";

// Fills one team slot with a name, a fixed function and a share given as text, so a case can try
// forms such as "90%" or an empty share. `slot` counts from 0, while the findings count members
// from 1: slot 3 is "member 4".
void member(PlanRecord &p, int slot, const char *name, const char *share) {
  store_text(p.team[slot].name, name);
  store_text(p.team[slot].functions, "Partner");
  store_text(p.team[slot].ownership, share, true);
}

// One row of the table: `change` spoils a fresh copy of the sample plan, and `findings` is the
// full list expected afterwards, the sample's own notes included. A row must name every finding,
// since nothing is filtered out before the comparison.
struct PlanCase {
  const char *name;
  std::function<void(PlanRecord &)> change;
  std::vector<std::string> findings;
};

// The first row changes nothing and fixes the baseline that the other rows differ from. Findings
// follow the order of the plan's sections, not the order in which a lambda makes its changes. In
// the row where the third share becomes 10, the sum is 55 + 30 + 10 = 95, which gives the error;
// at the sample's 15 it is 100 and nothing is said.
const std::vector<PlanCase> kPlans = {
    {"the sample plan", [](PlanRecord &) {}, {kOlsen, kReilly}},
    {"no name, no structure",
     [](PlanRecord &p) {
       // A name of blanks alone must count as no name, just as an empty one would.
       store_text(p.business_name, "   ");
       p.structure = 0;
     },
     {"warning: Business Name: the plan gives no business name; type the name of the business.",
      "warning: Company Structure: no company structure is chosen; choose corporation, limited partnership or "
      "sole proprietorship.",
      kOlsen, kReilly}},
    {"a partnership without state or managing partner",
     [](PlanRecord &p) {
       // Structure 2 is the limited partnership, the one that needs a state and a managing
       // partner. Both are emptied to show that each gap gets its own warning and the first does
       // not hide the second.
       p.structure = 2;
       store_text(p.state, "");
       store_text(p.managing_partner, "");
     },
     {"warning: Company Structure: a limited partnership without the state it is registered in; type the state.",
      "warning: Company Structure: a limited partnership without its managing partner; type the managing "
      "partner's name.",
      kOlsen, kReilly}},
    {"narratives missing and thin",
     [](PlanRecord &p) {
       // Three lengths around the word limit: nothing at all, four words with blanks around them,
       // and exactly twenty words. The twenty-word text has no finding, because the warning is for
       // fewer than 20, and the outer blanks of the four-word text do not count as words.
       store_text(p.mission, "");
       store_text(p.competition, "  none to speak of  ");
       store_text(p.facilities, "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                                "fifteen sixteen seventeen eighteen nineteen twenty");
     },
     {"warning: Mission: not written; a lender reads every part of the plan, so write it.",
      "warning: Competition: 4 words, under 20; say more, with figures and names where you can.", kOlsen,
      kReilly}},
    {"shares that do not add up",
     [](PlanRecord &p) { store_text(p.team[2].ownership, "10", true); },
     {"error: Management Team: the ownership shares add up to 95%, not 100%; correct the shares, or name the "
      "other owners.",
      kOlsen, kReilly}},
    {"a share that is not a number, an owner without a name",
     [](PlanRecord &p) {
       // With one share unreadable, the rest come to 55 + 30 + 5 = 90, yet no sum error is
       // expected: the plan gets the warning about the bad share, not a second finding that only
       // follows from it.
       store_text(p.team[2].ownership, "abc", true);
       store_text(p.team[3].name, "");
       store_text(p.team[3].ownership, "5", true);
     },
     {"warning: Management Team: Priya Natarajan's ownership \"abc\" is not a percent; type it as a number.",
      "warning: Management Team: member 4 owns 5 but has no name; type the owner's name.", kOlsen, kReilly}},
    {"a sole owner with a percent sign, the others blank",
     [](PlanRecord &p) {
       // A blank in the first character takes the slot out of the team, with its old share: the 55
       // still stored in the first slot is neither added up nor reported. That differs from the
       // case above, where storing an empty name leaves a member whose share is still reported as
       // having no owner.
       for (TeamMember &m : p.team) m.name[0] = ' ';
       // The percent sign is accepted, and 90 + 10 = 100 keeps the sum quiet. The filled slots 1,
       // 2 and 4 leave gaps at 0 and 3, so a blank slot must not end the reading of the team. The
       // owner at 10 is under 20% and gets no note, and the member with an empty share gets no
       // warning while others give theirs.
       member(p, 1, "Ana Ruiz", "90%");
       member(p, 2, "Ben Ruiz", "10");
       member(p, 4, "Cy Ruiz", "");
     },
     {"note: Management Team: Ana Ruiz owns 90%, 20% or more: the lender will ask for a personal guarantee, the "
      "borrower information form (Form 1919), a personal financial statement (Form 413) and personal tax "
      "returns, verified with Form 4506-C."}},
    {"no team, then a team without shares",
     [](PlanRecord &p) {
       // The shares stay in the record, but with no named member left the one warning about the
       // missing team is all that is expected, with no talk of sums or of owners without names.
       for (TeamMember &m : p.team) m.name[0] = ' ';
     },
     {"warning: Management Team: no member is named; a lender wants to know who runs the business and who owns "
      "it."}},
    {"a team without shares",
     [](PlanRecord &p) {
       // The names stay and every share goes, which gives one warning for the whole team, not one
       // a member and not a sum of 0%.
       for (TeamMember &m : p.team) store_text(m.ownership, "");
     },
     {"warning: Management Team: no ownership shares are given; a lender asks who owns the business and how "
      "much."}},
    {"profit years missing and not amounts",
     [](PlanRecord &p) {
       // One missing figure and two that cannot be read: a doubled comma and a letter among the
       // digits. The findings quote the text without its leading blanks, so " 1,,000" appears as
       // "1,,000".
       store_text(p.profit[0], "");
       store_text(p.profit[1], " 1,,000");
       store_text(p.profit[2], "  1,2x4");
     },
     {kOlsen, kReilly,
      "warning: Projected Annual Profit and Loss: no profit or loss for the first year; type all three years.",
      "warning: Projected Annual Profit and Loss: the second year's figure \"1,,000\" is not an amount; type it in "
      "digits.",
      "warning: Projected Annual Profit and Loss: the third year's figure \"1,2x4\" is not an amount; type it in "
      "digits."}},
    {"sources against the typed total",
     [](PlanRecord &p) { store_text(p.total_funding, "240,000"); },
     {kOlsen, kReilly,
      "error: Source Of Funding: the sources add up to $235,000 but the total funding typed is $240,000; correct a "
      "source or the total."}},
    {"a source without an amount, an amount without a source, no total",
     [](PlanRecord &p) {
       // An amount of blanks alone counts as missing. The fourth fund has the opposite gap, an
       // amount without a source, and is quoted as 5,000 without its padding. Because the total is
       // emptied too, the sources are not held against it, and the one finding about the total is
       // that it is missing.
       store_text(p.funds[1].amount, "       ");
       store_text(p.funds[3].source, " ");
       store_text(p.funds[3].amount, "  5,000");
       store_text(p.total_funding, "");
     },
     {kOlsen, kReilly,
      "warning: Source Of Funding: \"First Coastal Bank, SBA loan\" has no amount; type the amount.",
      "warning: Source Of Funding: an amount of 5,000 without a source is not printed; type where the money comes "
      "from, or remove it.",
      "warning: Source Of Funding: no total funding is typed; type the total of the sources."}},
    {"no sources",
     [](PlanRecord &p) {
       // The typed total is left in place on purpose: with no source at all, the plan gets the
       // warning about missing sources and no second one saying that $0 differs from the total.
       for (FundSource &f : p.funds) {
         store_text(f.source, " ");
         store_text(f.amount, "       ");
       }
     },
     {kOlsen, kReilly,
      "warning: Source Of Funding: no source of funds is given; say where the money comes from: the loan, the "
      "owners, others."}},
    {"list entries half written",
     [](PlanRecord &p) {
       // Each change empties one half of an entry and leaves the other half, so the entry still
       // counts as part of its list. Indexes are from 0 and the messages from 1: equipment[1] is
       // "item 2".
       p.equipment[1].unit_price = 0;
       store_text(p.equipment[2].item, "");
       store_text(p.jobs[0].description, "");
       p.jobs[3].number_required = 0;
       store_text(p.advisors[1].name, "");
       // Both fields have to go before the warning comes, since it asks for a title or a company
       // and either one is enough.
       store_text(p.advisors[4].title, "");
       store_text(p.advisors[4].company, "");
     },
     {kOlsen, kReilly,
      "warning: Equipment Required: item 2, \"Wheel truing stand\", has no price; type the price of one unit.",
      "warning: Equipment Required: item 3 has a price but no description; say what it is.",
      "warning: Job Descriptions: job 1 pays $3,200 a month but has no description; say what the job is.",
      "warning: Job Descriptions: job 4, \"Delivery and pickup driver\", needs no one; type how many people it "
      "needs.",
      "warning: Advisors and Consultants: advisor 2 (Legal) has no name; type the advisor's name.",
      "warning: Advisors and Consultants: advisor 5, Jonah Pryce, has no title or company; type where the lender "
      "can find them."}},
    {"no jobs",
     [](PlanRecord &p) { p.jobs[0].monthly_wage = 0; },
     {kOlsen, kReilly,
      "warning: Job Descriptions: no job is listed; a lender reads who will do the work and what the payroll "
      "costs, so list the jobs."}},
    {"typed pages against the printout",
     [](PlanRecord &p) {
       // The changes run out of order, but the findings follow the subjects' order in the table:
       // entry 3, then 8, then 9. The page typed for entry 14 gives no finding, because a subject
       // that the printout lacks has no starting page to compare with.
       p.contents[9].page = 7;      // Equipment Required starts on page 6
       p.contents[8].page = 0;      // Facilities Required
       p.contents[14].page = 40;    // Tax Returns: not in the printout
       store_text(p.contents[3].included, "Y");  // Competition: not in the printout, no page
     },
     {kOlsen, kReilly,
      "warning: Table Of Contents: Competition: included without a page; type the page it starts on.",
      "warning: Table Of Contents: Facilities Required: included without a page; type the page it starts on.",
      "warning: Table Of Contents: Equipment Required: page 7 is typed, but it starts on page 6 of the printed "
      "plan at 66 lines a page; type page 6."}},
    {"advisors in the contents, none in the plan",
     [](PlanRecord &p) { p.advisor_count = 0; },
     {kOlsen, kReilly,
      "warning: Table Of Contents: Advisors and Consultants: included, but the plan lists no advisors, so the "
      "printed plan has no such section; add the advisors or leave the subject out."}},
    {"no table of contents",
     [](PlanRecord &p) {
       // Resetting every entry must give the single note about the missing table, not a warning
       // for each subject left out.
       for (ContentsEntry &c : p.contents) c = ContentsEntry{};
     },
     {kOlsen, kReilly,
      "note: Table Of Contents: the plan has no table of contents; a lender expects one whose page numbers match "
      "the pages."}},
};

}  // namespace

// Each row starts from a newly read sample plan, so no change leaks into the next row. Besides the
// findings, the test holds check_plan to working on its argument alone: it must neither write to
// the record it is given nor touch the global plan.
TEST(PlanCheck, EachPlanGivesItsFindings) {
  Rules rules = shipped_rules();
  for (const PlanCase &c : kPlans) {
    SCOPED_TRACE(c.name);
    PlanRecord p = sample_plan();
    c.change(p);
    PlanRecord before = p;
    // Has to come after sample_plan, which has just filled the global. With the global blank, a
    // check that read it in place of `p` would report a blank plan and fail the comparison of
    // findings, and one that wrote to it would fail the last memcmp.
    plan = PlanRecord{};
    EXPECT_EQ(lines(check_plan(p, rules)), c.findings);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0) << "the check changed the plan it read";
    EXPECT_EQ(std::memcmp(&plan, &kZeroPlan, sizeof plan), 0) << "the check changed the program's plan";
  }
}

TEST(Rules, GuarantyFeeByTheFiscalYearTable) {
  Rules rules = shipped_rules();
  // Ties the figures below to the rules they were worked out from. When the rules file moves to a
  // new period this fails first, as a sign that the table of fees needs working out again.
  EXPECT_EQ(rules.holds_from, "2025-10-01");
  struct Case {
    // Dollars, for easy reading; the functions under test take and return cents, hence the factors
    // of 100 in the loop.
    int64_t loan, guaranteed, fee;  // dollars
  };
  // 85% guaranteed up to $150,000, 75% above; 2% to $150,000, 3% to
  // $700,000, 3.5% above, and 3.75% on the guaranteed part above $1 million.
  const Case cases[] = {
      {10'000, 8'500, 170},           {150'000, 127'500, 2'550},       {700'000, 525'000, 15'750},
      {1'000'000, 750'000, 26'250},   {1'400'000, 1'050'000, 36'875},    {2'000'000, 1'500'000, 53'750},
      {5'000'000, 3'750'000, 138'125},
  };
  // For the loan of $1,400,000, 75% is guaranteed, $1,050,000. The first $1,000,000 of that costs
  // 3.5%, $35,000, and the remaining $50,000 costs 3.75%, $1,875, together $36,875. The upper rate
  // depends on the guaranteed part and not on the loan, so a loan of exactly $1,000,000 pays 3.5%
  // throughout: $26,250.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.loan);
    EXPECT_EQ(guaranteed_part(rules, c.loan * 100), c.guaranteed * 100);
    EXPECT_EQ(guaranty_fee(rules, c.loan * 100) / 100, c.fee);
  }
  // One cent over a tier's bound takes the next tier's share and rate.
  EXPECT_EQ(guaranteed_part(rules, 15'000'001), 11'250'001);
  // 75% of 15,000,001 cents is 11,250,000.75, rounded to 11,250,001; 3% of that is 337,500.03,
  // rounded to 337,500. One cent more of loan thus lowers the guaranteed part from $127,500 to
  // $112,500.01 and raises the fee from $2,550 to $3,375, because a tier's rate applies to the
  // whole amount and not just to the part above the bound.
  EXPECT_EQ(guaranty_fee(rules, 15'000'001), 337'500);
  EXPECT_EQ(largest_loan(rules, "7a"), 500'000'000);
  EXPECT_EQ(largest_loan(rules, "micro"), 5'000'000);
  // A program without a limit in the rules gives 0 and not a failure, so a caller must read 0 as
  // "no limit known" and not as a limit of nothing.
  EXPECT_EQ(largest_loan(rules, "504"), 0);
}

TEST(Rules, MalformedFilesAreRefusedByField) {
  using nlohmann::json;
  // The shipped file serves as the valid base. Each case spoils one thing in a copy of it, so the
  // refusal can only come from that one change.
  json good = json::parse(read_file(kRulesPath));
  struct Case {
    std::function<void(json &)> change;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      {[](json &j) { j.erase("dscr_floor"); }, "dscr_floor: missing"},
      {[](json &j) { j["dscr_lendr"] = 1.25; }, "dscr_lendr: not a key of the rules file"},
      {[](json &j) { j["planwork_rules"] = 2; }, "planwork_rules: must be 1"},
      {[](json &j) { j["holds_from"] = "2025-13-01"; }, "holds_from: a date \"YYYY-MM-DD\""},
      {[](json &j) { j["injection_share"] = 10; }, "injection_share: a fraction from 0 to 1, at most six decimals"},
      {[](json &j) { j["collateral_from"] = "50000"; },
       "collateral_from: an amount of dollars above 0, at most two decimals"},
      {[](json &j) { j["collateral_from"] = 50000.005; },
       "collateral_from: an amount of dollars above 0, at most two decimals"},
      {[](json &j) { j["owner_percent"] = 0; }, "owner_percent: a whole number from 1 to 100"},
      {[](json &j) { j["largest_loan"]["7b"] = 1; }, "largest_loan.7b: not a key of the rules file"},
      {[](json &j) { j["guaranteed"] = json::array(); }, "guaranteed: a list of one or more tiers"},
      {[](json &j) { j["guaranteed"][1]["loan_up_to"] = 900000; },
       "guaranteed[1].loan_up_to: the last tier takes every larger loan and has none"},
      {[](json &j) { j["guaranty_fee"][1]["loan_up_to"] = 100000; },
       "guaranty_fee[1].loan_up_to: above the tier before it"},
      {[](json &j) { j["guaranty_fee"][0].erase("loan_up_to"); },
       "guaranty_fee[0].loan_up_to: missing (only the last tier has none)"},
      {[](json &j) { j["guaranty_fee"][2].erase("rate_above"); },
       "guaranty_fee[2].rate_above: missing: guaranteed_above and rate_above come together"},
      {[](json &j) { j["guaranty_fee"][2]["rate"] = -0.01; },
       "guaranty_fee[2].rate: a fraction from 0 to 1, at most six decimals"},
      {[](json &j) { j = json::array(); }, "rules: one JSON object"},
      {[](json &j) { j["name"] = std::string("SBA\0 2026", 9); }, "name: a text without control characters"},
      {[](json &j) { j[std::string("dscr\0x", 6)] = 1; }, "dscr\\u0000x: not a key of the rules file"},
  };
  for (const Case &c : cases) {
    json j = good;
    c.change(j);
    SCOPED_TRACE(c.refusal);
    Rules r;
    // A marker for the output record: a refused file must leave the caller's rules as they were,
    // so the name is checked again after parse_rules has failed.
    r.name = "kept";
    std::string why;
    // The changed document is written back to text first, so each case goes through the whole
    // reader, from JSON text to the check of the field.
    EXPECT_FALSE(parse_rules(j.dump(), r, why));
    EXPECT_EQ(why, c.refusal);
    EXPECT_EQ(r.name, "kept");
  }
  Rules r;
  std::string why;
  EXPECT_FALSE(parse_rules("{\"planwork_rules\": 1,", r, why));
  EXPECT_EQ(why, "not JSON text");
  std::string twice = good.dump();
  // The second key is put into the text because a json object holds one value a key and could not
  // carry the duplicate. The last closing brace is the outer object's, so the key lands at the top
  // level beside the first one.
  twice.insert(twice.rfind('}'), R"(, "dscr_floor": 1.0)");
  EXPECT_FALSE(parse_rules(twice, r, why));
  EXPECT_EQ(why, "dscr_floor: the key is given twice");
  // The unchanged document must pass after the same dump, which shows that the refusals above come
  // from the changes and not from writing the file out again.
  EXPECT_TRUE(parse_rules(good.dump(), r, why)) << why;
}

TEST(Rules, MoneyAndRatesAsTheFindingsWriteThem) {
  // Money is in cents, and the cents are written only when they are not zero. The minus sign goes
  // before the dollar sign, and an amount under a dollar keeps its 0, as in -$0.05.
  EXPECT_EQ(check_money_text(0), "$0");
  EXPECT_EQ(check_money_text(123456789), "$1,234,567.89");
  EXPECT_EQ(check_money_text(-500000), "-$5,000");
  EXPECT_EQ(check_money_text(-5), "-$0.05");
  // Rates are in millionths, so 100,000 is 10% and 37,500 is 3.75%, with no trailing zeros. Ratios
  // are in hundredths; -40 has to keep its sign although its whole part is 0.
  EXPECT_EQ(percent_text(100000), "10%");
  EXPECT_EQ(percent_text(37500), "3.75%");
  EXPECT_EQ(ratio_text(115), "1.15");
  EXPECT_EQ(ratio_text(-40), "-0.40");
}

namespace {

// The sample plan without jobs or equipment, so a forecast holds only what
// its companion text gives; profits typed as `profit`.
PlanRecord finance_plan(const char *profit) {
  PlanRecord p = sample_plan();
  // A zero in the first entry is enough to empty a list, as the case "no jobs" above shows: the
  // entries after it stay in the record but are not read. Left in, the sample's payroll and
  // purchases would change every income and cash figure worked out below.
  p.equipment[0].quantity = 0;
  p.jobs[0].monthly_wage = 0;
  for (auto &year : p.profit) store_text(year, profit);
  return p;
}

// Builds a JSON list of twelve equal amounts, so a year's revenue is simply twelve times the
// argument: months_of(900) stands for 10,800 a year.
std::string months_of(int dollars) {
  std::string m = "[";
  for (int i = 0; i < 12; ++i) m += (i ? "," : "") + std::to_string(dollars);
  return m + "]";
}

struct FinanceCase {
  const char *name;
  // Usually the year's net income worked out by hand, such as 12 x 20,000 = "240,000", so that the
  // comparison of typed and forecast profit stays silent unless a case is about it.
  const char *profit;          // typed for all three years
  // The inside of a JSON object without its outer braces; the test puts the two opening keys
  // before it and the closing brace after it. Loans without an interest rate keep the sums simple,
  // as payments are then principal alone.
  std::string companion;       // after "planwork_finance" and "start"
  // What check_forecast alone gives, in its own order. Findings about the plan itself, such as the
  // missing jobs, are not listed here; the test adds them when it checks the whole.
  std::vector<std::string> findings;
};

// $150,000 lies above $50,000 but not above $350,000, so the note speaks of the lender's own
// policy and not of securing the loan as fully as possible. It is expected for a loan that names
// an SBA program; the same amount without a program, in the cases below, gets no such note.
const std::string kCollateral150 =
    "note: Loan 'SBA loan': $150,000, over $50,000: the lender takes collateral by its own policy; list what "
    "secures the loan, its value and any liens.";

// A net income of $2,400,000 against the typed $999,999, the most six digits hold.
std::string profit_too_wide(const char *year) {
  // The leading std::string makes the chain a string addition; two plain literals cannot be joined
  // with +.
  return std::string("note: Projected Annual Profit and Loss: the ") + year +
         " year's profit is typed as $999,999, but the financial plan's net income is $2,400,000; the plan's "
         "profit holds six digits at most, so the financial plan's figure is the one to read.";
}
const std::string kProfitTooWide[3] = {profit_too_wide("first"), profit_too_wide("second"), profit_too_wide("third")};

// The first month has no loan payment, so the lowest cash is often that month's revenue plus all
// money received: 20,000 + 150,000 + 25,000 + 60,000 = $255,000 in the first case. When payments
// exceed revenue the low moves to the last month: 235,000 + 36 x 900 - 35 x 1,250 = $223,650.
// Cases come in pairs on either side of a bound, such as an injection of 23,500 and 23,499, so
// that a comparison turned from "under" to "at most" is caught.
const std::vector<FinanceCase> kFinancePlans = {
    {"a 7(a) loan the plan's funds agree with", "240,000",
     R"("revenue": [{"name": "Sales", "months": )" + months_of(20000) + R"(}],
        "loans": [{"name": "SBA loan", "program": "7a", "fund_slot": 1, "principal": 150000, "term_months": 120},
                  {"name": "Lease", "fund_slot": 2, "principal": 25000, "term_months": 60}],
        "equity": [{"name": "Owners", "amount": 60000}], "new_business": true)",
     {"note: Cash: the lowest cash is $255,000 in 2027-01; the lender will ask how that month is covered.",
      kCollateral150,
      "note: Loan 'SBA loan': the SBA guarantees $127,500; its guaranty fee is $2,550, 2% of the guaranteed part "
      "for a loan up to $150,000 (SBA fiscal year 2026; waived for manufacturers borrowing up to $950,000); confirm "
      "the current fee with the lender."}},
    {"coverage under the lenders' level and the SBA's floor; figures that differ from the plan's", "-18,400",
     R"("revenue": [{"name": "Sales", "months": )" + months_of(1500) + R"(, "growth": [0, -0.1]}],
        "loans": [{"name": "Bank", "principal": 150000, "term_months": 120}])",
     {"warning: Debt Service Coverage: the second year's debt service coverage is 1.20, under the 1.25 many "
      "lenders want; be ready to show how the payments are covered.",
      "warning: Debt Service Coverage: the third year's debt service coverage is 1.08, under the SBA's floor of "
      "1.15; lower the payments (a longer term, a smaller loan) or raise the income.",
      "note: Cash: the lowest cash is $151,500 in 2027-01; the lender will ask how that month is covered.",
      "warning: Sources And Uses: the financial plan's sources, $150,000 (loans $150,000, equity $0), differ from "
      "the plan's total funding, $235,000; make them the same.",
      "warning: Projected Annual Profit and Loss: the first year's profit is typed as -$18,400, but the financial "
      "plan's net income is $18,000; type the forecast's figure, or change the forecast.",
      "warning: Projected Annual Profit and Loss: the second year's profit is typed as -$18,400, but the financial "
      "plan's net income is $18,000; type the forecast's figure, or change the forecast.",
      "warning: Projected Annual Profit and Loss: the third year's profit is typed as -$18,400, but the financial "
      "plan's net income is $16,200; type the forecast's figure, or change the forecast."}},
    {"coverage below 1.00", "10,800",
     R"("revenue": [{"name": "Sales", "months": )" + months_of(900) + R"(}],
        "loans": [{"name": "Bank", "principal": 150000, "term_months": 120, "fund_slot": 1}],
        "equity": [{"name": "Owners", "amount": 85000}])",
     {"error: Debt Service Coverage: the first year's debt service coverage is 0.79, below 1.00: the business "
      "does not earn its loan payments; lower the payments or raise the income.",
      "error: Debt Service Coverage: the second year's debt service coverage is 0.72, below 1.00: the business "
      "does not earn its loan payments; lower the payments or raise the income.",
      "error: Debt Service Coverage: the third year's debt service coverage is 0.72, below 1.00: the business "
      "does not earn its loan payments; lower the payments or raise the income.",
      "note: Cash: the lowest cash is $223,650 in 2029-12; the lender will ask how that month is covered."}},
    {"cash that runs out", "-12,000", R"("expenses": [{"name": "Rent", "monthly": 1000}])",
     {"error: Cash: cash runs out: the lowest cash is -$36,000 in 2029-12; add equity or a larger loan, or plan "
      "lower costs, so cash stays above $0.",
      "warning: Sources And Uses: the financial plan's sources, $0 (loans $0, equity $0), differ from the plan's "
      "total funding, $235,000; make them the same."}},
    {"a new business with a thin injection, loans over the limits", "600,000",
     R"("revenue": [{"name": "Sales", "months": )" + months_of(50000) + R"(}],
        "loans": [{"name": "Building", "program": "7a", "principal": 950000, "term_months": 120},
                  {"name": "Micro", "program": "micro", "fund_slot": 1, "principal": 60000, "term_months": 60}],
        "equity": [{"name": "Owners", "amount": 50000}], "new_business": true)",
     {"note: Cash: the lowest cash is $1,110,000 in 2027-01; the lender will ask how that month is covered.",
      "warning: Equity Injection: the owners put in $50,000 by 2027-01, 4.7% of the $1,060,000 project; a new "
      "business puts in at least 10% ($106,000) of its own money.",
      "note: Loan 'Building': $950,000, over $350,000: the lender will secure it as fully as it can, with personal "
      "real estate in which an owner of 20% or more has 25% equity or more; list the collateral, its value and "
      "any liens.",
      "note: Loan 'Building': the SBA guarantees $712,500; its guaranty fee is $24,937.50, for a loan over "
      "$700,000: 3.5% of the guaranteed part up to $1,000,000 and 3.75% of the part above (SBA fiscal year 2026; "
      "waived for manufacturers borrowing up to $950,000); confirm the current fee with the lender.",
      "warning: Loan 'Micro': $60,000 is more than the largest SBA microloan, $50,000; borrow less under this "
      "program, or the rest elsewhere.",
      "note: Loan 'Micro': $60,000, over $50,000: the lender takes collateral by its own policy; list what secures "
      "the loan, its value and any liens.",
      "warning: Sources And Uses: the loan 'Micro' of $60,000 finances the source \"First Coastal Bank, SBA "
      "loan\", typed as $150,000; make them the same.",
      "note: Sources And Uses: the financial plan's sources, $1,060,000 (loans $1,010,000, equity $50,000), "
      "differ from the plan's total funding, $235,000; the plan's total holds six digits at most, so the "
      "financial plan's figure is the one to read."}},
    // 13,740 / 11,000 = 1.2491, 13,740 / 12,000 = 1.145 and 13,800 / 12,000 = 1.15: each held against the
    // floors on its exact value, with the digits that show it.
    {"coverage just under the floors, and at one", "13,740",
     R"("revenue": [{"name": "Sales", "months": )" + months_of(1145) + R"(, "growth": [0, 0.004367]}],
        "loans": [{"name": "Bank", "principal": 120000, "term_months": 120}],
        "equity": [{"name": "Owners", "amount": 115000}])",
     {"warning: Debt Service Coverage: the first year's debt service coverage is 1.249, under the 1.25 many "
      "lenders want; be ready to show how the payments are covered.",
      "warning: Debt Service Coverage: the second year's debt service coverage is 1.145, under the SBA's floor of "
      "1.15; lower the payments (a longer term, a smaller loan) or raise the income.",
      "warning: Debt Service Coverage: the third year's debt service coverage is 1.15, under the 1.25 many "
      "lenders want; be ready to show how the payments are covered.",
      "note: Cash: the lowest cash is $236,145 in 2027-01; the lender will ask how that month is covered.",
      "warning: Projected Annual Profit and Loss: the third year's profit is typed as $13,740, but the financial "
      "plan's net income is $13,800; type the forecast's figure, or change the forecast."}},
    // 23,406 of 235,000 is 9.96%, short of 10%; the 8,546 that comes after the loan does not count.
    {"an injection of 9.96% by the loan's proceeds, and equity that comes later", "240,000",
     R"("revenue": [{"name": "Sales", "months": )" + months_of(20000) + R"(}],
        "loans": [{"name": "Bank", "principal": 203048, "term_months": 120, "month": 2}],
        "equity": [{"name": "Owners", "amount": 23406}, {"name": "Later", "amount": 8546, "month": 8}],
        "new_business": true)",
     {"note: Cash: the lowest cash is $43,406 in 2027-01; the lender will ask how that month is covered.",
      "warning: Equity Injection: the owners put in $23,406 by 2027-02, 9.96% of the $235,000 project; a new "
      "business puts in at least 10% ($23,500) of its own money; $8,546 of equity that comes in 2027-08, after "
      "the loan's proceeds in 2027-02, does not count as the owners' injection."}},
    // 23,500 of 235,000 is the rule's 10% exactly; 23,499 is a dollar short of it.
    {"an injection of exactly 10%", "240,000",
     R"("revenue": [{"name": "Sales", "months": )" + months_of(20000) + R"(}],
        "loans": [{"name": "Bank", "principal": 211500, "term_months": 120}],
        "equity": [{"name": "Owners", "amount": 23500}], "new_business": true)",
     {"note: Cash: the lowest cash is $255,000 in 2027-01; the lender will ask how that month is covered."}},
    {"an injection a dollar short of 10%", "240,000",
     R"("revenue": [{"name": "Sales", "months": )" + months_of(20000) + R"(}],
        "loans": [{"name": "Bank", "principal": 211501, "term_months": 120}],
        "equity": [{"name": "Owners", "amount": 23499}], "new_business": true)",
     {"note: Cash: the lowest cash is $255,000 in 2027-01; the lender will ask how that month is covered.",
      "warning: Equity Injection: the owners put in $23,499 by 2027-01, 9.9996% of the $235,000 project; a new "
      "business puts in at least 10% ($23,500) of its own money."}},
    // Rent of 1,000 a month for 36 months against opening cash of 35,999 and 36,000.
    {"cash a dollar short", "-12,000",
     R"("opening": {"cash": 35999}, "expenses": [{"name": "Rent", "monthly": 1000}])",
     {"error: Cash: cash runs out: the lowest cash is -$1 in 2029-12; add equity or a larger loan, or plan "
      "lower costs, so cash stays above $0.",
      "warning: Sources And Uses: the financial plan's sources, $0 (loans $0, equity $0), differ from the plan's "
      "total funding, $235,000; make them the same."}},
    {"cash down to $0", "-12,000",
     R"("opening": {"cash": 36000}, "expenses": [{"name": "Rent", "monthly": 1000}])",
     {"note: Cash: the lowest cash is $0 in 2029-12; the lender will ask how that month is covered.",
      "warning: Sources And Uses: the financial plan's sources, $0 (loans $0, equity $0), differ from the plan's "
      "total funding, $235,000; make them the same."}},
    {"loans the plan's funds cannot hold, and loans the forecast does not see paid", "999,999",
     R"("revenue": [{"name": "Sales", "months": )" + months_of(200000) + R"(}],
        "loans": [{"name": "Big", "fund_slot": 1, "principal": 1200000, "term_months": 240},
                  {"name": "Late", "principal": 10000, "term_months": 12, "month": 36},
                  {"name": "Long", "principal": 10000, "term_months": 60, "interest_only_months": 40}])",
     {"note: Cash: the lowest cash is $1,410,000 in 2027-01; the lender will ask how that month is covered.",
      "warning: Loan 'Late': its first payment falls in 2030-01, after the forecast's last month, 2029-12: the "
      "coverage figures do not include it; show the lender the years it is paid in.",
      "warning: Loan 'Long': its first payment of principal falls in 2030-06, after the forecast's last month, "
      "2029-12: the coverage figures hold none of its principal; show the lender the years it is repaid in.",
      "note: Sources And Uses: the loan 'Big' of $1,200,000 finances the source \"First Coastal Bank, SBA "
      "loan\", typed as $150,000; the plan's funds hold six digits at most, so the financial plan's figure is the "
      "one to read.",
      "note: Sources And Uses: the financial plan's sources, $1,220,000 (loans $1,220,000, equity $0), differ "
      "from the plan's total funding, $235,000; the plan's total holds six digits at most, so the financial "
      "plan's figure is the one to read.",
      kProfitTooWide[0], kProfitTooWide[1], kProfitTooWide[2]}},
};

}  // namespace

TEST(PlanCheck, EachFinancialPlanGivesItsFindings) {
  Rules rules = shipped_rules();
  for (const FinanceCase &c : kFinancePlans) {
    SCOPED_TRACE(c.name);
    PlanRecord p = finance_plan(c.profit);
    Assumptions a;
    std::string error;
    // ASSERT and not EXPECT: a companion that does not parse leaves nothing worth checking. It
    // ends the whole test, so the cases after a broken one do not run.
    ASSERT_TRUE(parse_companion(R"({"planwork_finance": 1, "start": "2027-01", )" + c.companion + "}", p, 2027, 1,
                                a, error))
        << error;
    // A loan of $150,000 over 120 months costs $1,250 a month from the month after it arrives, so
    // the first year holds 11 payments, $13,750, and later years hold 12, $15,000. With an income
    // of $18,000 the coverage is 1.31 and then 1.20, which is why the warnings in that case begin
    // with the second year.
    Forecast f = compute_forecast(a, p);
    std::vector<Finding> alone = check_plan(p, rules);
    EXPECT_EQ(lines(check_forecast(p, a, f, rules)), c.findings);
    // The whole check: the same findings, errors first, then warnings, then
    // notes, each kind in the plan's order.
    std::vector<std::string> expected;
    // The outer loop is over severity and the inner ones over the three sources, so findings of
    // one severity stay grouped by source: the plan's own, then the forecast's, then the stress
    // cases'. Swapping the loops would give each source's errors, warnings and notes in turn,
    // which is not the order the whole check must return.
    for (Severity s : {Severity::error, Severity::warning, Severity::note})
      for (const std::vector<Finding> &part :
           {alone, check_forecast(p, a, f, rules), stress_findings(stresses_of(p, a, rules), a)})
        for (const Finding &finding : part)
          if (finding.severity == s) expected.push_back(finding_line(finding));
    EXPECT_EQ(lines(check_plan(p, &a, &f, rules)), expected);
    // Without a financial plan, the whole check must give the plan's own findings and one note in
    // place of all forecast and stress findings.
    std::vector<std::string> without = lines(alone);
    without.push_back(
        "note: Financial Projections: the plan has no financial plan; a lender asks for three years of projected "
        "profit and loss, cash flow and balance sheet, the first year by month.");
    // rfind with position 0 can match only at the start of the line, so this tests for a leading
    // "note:". The partition moves the notes behind the rest and has to be stable, because the
    // order within each group is compared too; the note just added stays last among them.
    std::stable_partition(without.begin(), without.end(), [](const std::string &l) { return l.rfind("note:", 0) != 0; });
    EXPECT_EQ(lines(check_plan(p, nullptr, nullptr, rules)), without);
  }
}
