// planwork check run as a command: its lines and exit statuses, the rules
// file it reads (beside the program, in the present directory, --rules) and
// a changed rules file giving a changed finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "plan/plan_json.h"
#include "plan/plan_record.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

// The sample comes from the build tree and the rules from the source tree. Each test works on a
// copy in its own TempDir, so neither is changed.
const fs::path kSample = fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT";
const fs::path kRules = fs::path(PLANWORK_SOURCE_DIR) / "share/planwork/RULES.JSON";
// The text ends in a newline so that it can be joined with other notes into the whole expected
// output.
const std::string kNoFinance =
    "note: Financial Projections: the plan has no financial plan; a lender asks for three years of projected "
    "profit and loss, cash flow and balance sheet, the first year by month.\n";

// The share is what the owner holds and the limit is the rules' owner_percent, so one helper
// serves both the shipped rules and changed ones. With 55 and 50 it yields "owns 55%, 50% or
// more".
std::string owner_note(const std::string &who, int share, int limit) {
  return "note: Management Team: " + who + " owns " + std::to_string(share) + "%, " + std::to_string(limit) +
         "% or more: the lender will ask for a personal guarantee, the borrower information form (Form 1919), a "
         "personal financial statement (Form 413) and personal tax returns, verified with Form 4506-C.\n";
}

// The shipped rules with one change.
std::string rules_with(const char *key, const nlohmann::json &value) {
  // The shipped file is parsed afresh on each call, so a change made for one test cannot reach
  // another.
  nlohmann::json j = nlohmann::json::parse(read_file(kRules));
  // Assignment replaces the key's whole value, lists included, and a key that is not there would
  // be added rather than reported.
  j[key] = value;
  return j.dump(2);
}

}  // namespace

TEST(CheckCommand, SamplePlanPassesWithItsNotes) {
  TempDir d;
  fs::copy_file(kSample, d / "SAMPLE.TXT");
  // The command runs with the temporary directory as its present one, which is why the bare file
  // name is enough.
  RunResult r = run_planwork_command({"check", "SAMPLE.TXT"}, d.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The whole output is compared, so the order of the notes and the closing count are checked too:
  // two owners and the absent financial plan make the 3 notes.
  EXPECT_EQ(r.out, owner_note("Margaret Olsen", 55, 20) + owner_note("Thomas Reilly", 30, 20) + kNoFinance +
                       "0 errors, 0 warnings, 3 notes; rules of SBA fiscal year 2026, holding from 2025-10-01\n");
}

TEST(CheckCommand, AnErrorGivesStatusOne) {
  TempDir d;
  std::string refusal;
  // This fills the global plan in the test's own process; the two fields changed next are then
  // written out with the rest of it.
  ASSERT_TRUE(plan_from_json(read_file(fs::path(PLANWORK_SOURCE_DIR) / "examples/sample-plan.json"), refusal));
  // The sources still add up to 235,000, so a typed total of 240,000 no longer agrees with them
  // and gives the one error.
  store_text(plan.total_funding, "240,000");
  // Three words fall under the minimum of 20 and give the one warning.
  store_text(plan.mission, "to sell bicycles.");
  // A plan file is the bytes of the record itself, so the changed record can be written directly.
  write_file(d / "PLAN.TXT", std::string(reinterpret_cast<const char *>(&plan), sizeof plan));
  RunResult r = run_planwork_command({"check", "PLAN.TXT"}, d.path);
  EXPECT_EQ(r.status, 1) << r.err;
  std::vector<std::string> out = lines_of(r.out);
  // One error, one warning, three notes and the count line make six. The check has to stop the
  // test here, as elements up to out[5] are read below.
  ASSERT_EQ(out.size(), 6u) << r.out;
  // The error comes first, then the warning, then the notes.
  EXPECT_EQ(out[0],
            "error: Source Of Funding: the sources add up to $235,000 but the total funding typed is $240,000; "
            "correct a source or the total.");
  EXPECT_EQ(out[1], "warning: Mission: 3 words, under 20; say more, with figures and names where you can.");
  // The lines come back without their newline, so it is put back before comparing with a note that
  // ends in one.
  EXPECT_EQ(out[2] + "\n", owner_note("Margaret Olsen", 55, 20));
  // A count of one takes the singular, unlike the "0 errors, 0 warnings" of the sample plan.
  EXPECT_EQ(out[5], "1 error, 1 warning, 3 notes; rules of SBA fiscal year 2026, holding from 2025-10-01");
}

TEST(CheckCommand, ChangedRulesGiveChangedFindings) {
  TempDir d;
  fs::copy_file(kSample, d / "SAMPLE.TXT");
  // --rules FILE: owners from 50% sign, and the date the rules hold from.
  nlohmann::json j = nlohmann::json::parse(rules_with("owner_percent", 50));
  // The name and date are changed along with the limit because the count line quotes both from the
  // rules file in use.
  j["name"] = "SBA fiscal year 2027";
  j["holds_from"] = "2026-10-01";
  write_file(d / "next-year.json", j.dump());
  RunResult r = run_planwork_command({"check", "SAMPLE.TXT", "--rules", "next-year.json"}, d.path);
  EXPECT_EQ(r.status, 0) << r.err;
  // With the limit at 50 the owner of 55% is still named but the owner of 30% is not, which leaves
  // 2 notes.
  EXPECT_EQ(r.out, owner_note("Margaret Olsen", 55, 50) + kNoFinance +
                       "0 errors, 0 warnings, 2 notes; rules of SBA fiscal year 2027, holding from 2026-10-01\n");

  // A RULES.JSON in the present directory is found before the one beside
  // the program, as the screen files are.
  write_file(d / "RULES.JSON", rules_with("narrative_words", 75));
  // No --rules is given this time, so the changed word limit can only come from the RULES.JSON
  // just written.
  r = run_planwork_command({"check", "SAMPLE.TXT"}, d.path);
  EXPECT_EQ(r.status, 0) << r.err;
  // The mission's 65 words pass the shipped minimum of 20 but not 75. Position 0 means the warning
  // opens the output, and the status above stays 0 because a warning alone is no failure.
  EXPECT_EQ(r.out.find("warning: Mission: 65 words, under 75;"), 0u) << r.out;
}

TEST(CheckCommand, UsageAndFailures) {
  TempDir d;
  fs::copy_file(kSample, d / "SAMPLE.TXT");
  // The value goes in as a JSON string, not a number, and is refused for that: 1.15 itself lies
  // within the range the message quotes.
  write_file(d / "bad.json", rules_with("dscr_floor", "1.15"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"check"}, 2, "planwork check: a plan file is needed\nUsage: planwork check PLANFILE... [--rules FILE]\n"},
      {{"check", "SAMPLE.TXT", "--rules"}, 2,
       "planwork check: --rules needs a file\nUsage: planwork check PLANFILE... [--rules FILE]\n"},
      {{"check", "SAMPLE.TXT", "--pages"}, 2,
       "planwork check: unknown option '--pages'\nUsage: planwork check PLANFILE... [--rules FILE]\n"},
      {{"check", "NONE.TXT"}, 1, "planwork check: cannot read plan file 'NONE.TXT': No such file or directory\n"},
      {{"check", "SAMPLE.TXT", "--rules", "bad.json"}, 1,
       "planwork check: the rules file 'bad.json' is refused: dscr_floor: a ratio from 0 to 1000, at most two "
       "decimals\n"},
      {{"check", "SAMPLE.TXT", "--rules", "none.json"}, 1,
       "planwork check: cannot read the rules file 'none.json': No such file or directory\n"},
  };
  // Mistakes in the arguments give status 2 and add the usage line; files that cannot be read or
  // are refused give status 1 without it. Either way standard output stays empty.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.err);
    RunResult r = run_planwork_command(c.args, d.path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

// With a financial plan beside the plan: the forecast's findings after the
// plan's, the fee at the rules' rates (another year's table gives another
// fee), and a companion that breaks its rules refused in one line.
TEST(CheckCommand, WithAFinancialPlan) {
  TempDir d;
  fs::copy_file(kSample, d / "SAMPLE.TXT");
  // The companion shares the plan's name up to the extension, and the command picks it up without
  // being told of it.
  write_file(d / "SAMPLE.FIN", R"({"planwork_finance": 1, "start": "2027-01",
    "revenue": [{"name": "Sales and repairs", "months": [30000, 30000, 40000, 50000, 60000, 70000, 70000, 60000,
                                                         50000, 40000, 30000, 30000], "direct_cost": 0.45}],
    "payroll": {"burden": 0.12},
    "expenses": [{"name": "Rent", "monthly": 2850}],
    "loans": [{"name": "First Coastal Bank", "program": "7a", "fund_slot": 1, "principal": 150000,
               "annual_rate": 0.1, "term_months": 120}],
    "equity": [{"name": "Owners", "amount": 60000}],
    "new_business": true})");
  // The guaranteed $127,500 is 85% of the 150,000 borrowed, and 2% of that is $2,550. There is no
  // newline at the end because the text is looked up among split lines.
  const std::string fee =
      "note: Loan 'First Coastal Bank': the SBA guarantees $127,500; its guaranty fee is $2,550, 2% of the "
      "guaranteed part for a loan up to $150,000 (SBA fiscal year 2026; waived for manufacturers borrowing up to "
      "$950,000); confirm the current fee with the lender.";
  RunResult r = run_planwork_command({"check", "SAMPLE.TXT"}, d.path);
  std::vector<std::string> out = lines_of(r.out);
  ASSERT_GE(out.size(), 4u) << r.err;
  EXPECT_EQ(r.err, "");
  // Errors, then warnings, then notes; the owners' notes first among the
  // notes, as the plan's own findings come before the forecast's.
  std::vector<std::string> kinds;
  // The kind of a finding is the text before its first colon.
  for (const std::string &line : out) kinds.push_back(line.substr(0, line.find(':')));
  // The last line is the count, not a finding, so it is left out of the order check.
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end() - 1,
                             [](const std::string &a, const std::string &b) {
                               auto rank = [](const std::string &k) { return k == "error" ? 0 : k == "warning" ? 1 : 2; };
                               return rank(a) < rank(b);
                             }))
      << r.out;
  // An rfind from position 0 can match only at the start of the line, so a "note:" further along
  // does not count.
  auto first_note = std::find_if(out.begin(), out.end(), [](const std::string &l) { return l.rfind("note:", 0) == 0; });
  ASSERT_LE(first_note + 2, out.end()) << r.out;
  EXPECT_EQ(first_note[0] + "\n", owner_note("Margaret Olsen", 55, 20));
  EXPECT_EQ(first_note[1] + "\n", owner_note("Thomas Reilly", 30, 20));
  // Once the companion is there, the note about a missing financial plan must be gone.
  EXPECT_EQ(r.out.find(kNoFinance), std::string::npos);
  EXPECT_NE(std::find(out.begin(), out.end(), fee), out.end()) << r.out;
  // Either cash finding will do here; the test asks only that the forecast's cash is reported one
  // way or the other.
  bool cash_out = r.out.find("error: Cash: cash runs out") != std::string::npos;
  EXPECT_TRUE(cash_out || r.out.find("note: Cash: the lowest cash is") != std::string::npos) << r.out;
  EXPECT_EQ(r.status, r.out.find("\nerror: ") != std::string::npos ? 1 : 0) << r.out;

  nlohmann::json j = nlohmann::json::parse(read_file(kRules));
  // The first row of the fee table is the one that applies to this loan. At 0.0025 the fee becomes
  // 127,500 x 0.0025 = 318.75.
  j["guaranty_fee"][0]["rate"] = 0.0025;
  write_file(d / "relief.json", j.dump());
  RunResult relief = run_planwork_command({"check", "SAMPLE.TXT", "--rules", "relief.json"}, d.path);
  std::string changed = fee;
  // The 10 is the length of "$2,550, 2%"; the guaranteed amount and the rest of the sentence stay
  // as they were.
  changed.replace(changed.find("$2,550, 2%"), 10, "$318.75, 0.25%");
  EXPECT_NE(relief.out.find(changed), std::string::npos) << relief.out;
  EXPECT_EQ(relief.out.find(fee), std::string::npos);

  // This overwrites the good companion with one that is valid JSON but has a negative principal.
  write_file(d / "SAMPLE.FIN", R"({"planwork_finance": 1, "loans": [{"name": "Bank", "principal": -5, "term_months": 12}]})");
  RunResult refused = run_planwork_command({"check", "SAMPLE.TXT"}, d.path);
  EXPECT_EQ(refused.status, 1);
  // A refused companion stops the whole check, so even the plan's own findings are not printed.
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(lines_of(refused.err).size(), 1u) << refused.err;
  EXPECT_EQ(refused.err.find("planwork check: "), 0u) << refused.err;
  // The message gives the path of the offending value, with the loans counted from 0.
  EXPECT_NE(refused.err.find("loans[0].principal"), std::string::npos) << refused.err;
}

// The rules' stress cases run on the financial plan: the count line says how
// many pass, each failing one is a warning, and --rules FILE replaces them.
TEST(CheckCommand, StressCasesOfTheRules) {
  TempDir d;
  fs::copy_file(kSample, d / "SAMPLE.TXT");
  write_file(d / "SAMPLE.FIN", R"({"planwork_finance": 1, "start": "2027-01",
    "revenue": [{"name": "Sales", "months": [60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000, 60000,
                                             60000, 60000]}],
    "loans": [{"name": "Bank", "principal": 150000, "annual_rate": 0.1, "term_months": 120}]})");
  RunResult r = run_planwork_command({"check", "SAMPLE.TXT"}, d.path);
  // The capital letter matters: "Stress" opens a failing case's warning, while the count line has
  // "stress cases" in lower case even when all pass.
  EXPECT_EQ(r.out.find("Stress"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("; passes 5 of 5 stress cases; rules of SBA fiscal year 2026"), std::string::npos) << r.out;

  // The list given here takes the place of the shipped five, so the count below is out of 1 and
  // not 6.
  write_file(d / "hard.json",
             rules_with("stress", nlohmann::json::parse(R"([{"name": "Sales 95% lower", "revenue_change": -0.95}])")));
  RunResult hard = run_planwork_command({"check", "SAMPLE.TXT", "--rules", "hard.json"}, d.path);
  std::vector<std::string> out = lines_of(hard.out);
  ASSERT_GE(out.size(), 2u);
  EXPECT_NE(std::find_if(out.begin(), out.end(),
                         [](const std::string &l) {
                           return l.rfind("warning: Stress 'Sales 95% lower': the first year's debt service coverage is ",
                                          0) == 0;
                         }),
            out.end())
      << hard.out;
  // A single case is counted in the singular, "1 stress case".
  EXPECT_NE(out.back().find("; passes 0 of 1 stress case; "), std::string::npos) << hard.out;
  // The plan without its financial plan runs no stress.
  fs::remove(d / "SAMPLE.FIN");
  // The lower-case word is sought this time, so the count line must leave out its stress part
  // altogether.
  EXPECT_EQ(run_planwork_command({"check", "SAMPLE.TXT"}, d.path).out.find("stress"), std::string::npos);
}
