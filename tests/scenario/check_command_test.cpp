// planwork check run as a command: its lines and exit statuses, the rules
// file it reads (beside the program, in the present directory, --rules) and
// a changed rules file giving a changed finding.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "plan/plan_json.h"
#include "plan/plan_record.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSample = fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT";
const fs::path kRules = fs::path(PLANWORK_SOURCE_DIR) / "share/planwork/RULES.JSON";

std::string owner_note(const std::string &who, int share, int limit) {
  return "note: Management Team: " + who + " owns " + std::to_string(share) + "%, " + std::to_string(limit) +
         "% or more: the lender will ask for a personal guarantee, the borrower information form (Form 1919), a "
         "personal financial statement (Form 413) and personal tax returns, verified with Form 4506-C.\n";
}

// The shipped rules with one change.
std::string rules_with(const char *key, const nlohmann::json &value) {
  nlohmann::json j = nlohmann::json::parse(read_file(kRules));
  j[key] = value;
  return j.dump(2);
}

}  // namespace

TEST(CheckCommand, SamplePlanPassesWithItsNotes) {
  TempDir d;
  fs::copy_file(kSample, d / "SAMPLE.TXT");
  RunResult r = run_planwork_command({"check", "SAMPLE.TXT"}, d.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, owner_note("Margaret Olsen", 55, 20) + owner_note("Thomas Reilly", 30, 20) +
                       "0 errors, 0 warnings, 2 notes; rules of SBA fiscal year 2026, holding from 2025-10-01\n");
}

TEST(CheckCommand, AnErrorGivesStatusOne) {
  TempDir d;
  std::string refusal;
  ASSERT_TRUE(plan_from_json(read_file(fs::path(PLANWORK_SOURCE_DIR) / "examples/sample-plan.json"), refusal));
  store_text(plan.total_funding, "240,000");
  store_text(plan.mission, "to sell bicycles.");
  write_file(d / "PLAN.TXT", std::string(reinterpret_cast<const char *>(&plan), sizeof plan));
  RunResult r = run_planwork_command({"check", "PLAN.TXT"}, d.path);
  EXPECT_EQ(r.status, 1) << r.err;
  std::vector<std::string> out = lines_of(r.out);
  ASSERT_EQ(out.size(), 5u) << r.out;
  EXPECT_EQ(out[0], "warning: Mission: 3 words, under 20; say more, with figures and names where you can.");
  EXPECT_EQ(out[3],
            "error: Source Of Funding: the sources add up to $235,000 but the total funding typed is $240,000; "
            "correct a source or the total.");
  EXPECT_EQ(out[4], "1 error, 1 warning, 2 notes; rules of SBA fiscal year 2026, holding from 2025-10-01");
}

TEST(CheckCommand, ChangedRulesGiveChangedFindings) {
  TempDir d;
  fs::copy_file(kSample, d / "SAMPLE.TXT");
  // --rules FILE: owners from 50% sign, and the date the rules hold from.
  nlohmann::json j = nlohmann::json::parse(rules_with("owner_percent", 50));
  j["name"] = "SBA fiscal year 2027";
  j["holds_from"] = "2026-10-01";
  write_file(d / "next-year.json", j.dump());
  RunResult r = run_planwork_command({"check", "SAMPLE.TXT", "--rules", "next-year.json"}, d.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, owner_note("Margaret Olsen", 55, 50) +
                       "0 errors, 0 warnings, 1 note; rules of SBA fiscal year 2027, holding from 2026-10-01\n");

  // A RULES.JSON in the present directory is found before the one beside
  // the program, as the screen files are.
  write_file(d / "RULES.JSON", rules_with("narrative_words", 75));
  r = run_planwork_command({"check", "SAMPLE.TXT"}, d.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("warning: Mission: 65 words, under 75;"), 0u) << r.out;
}

TEST(CheckCommand, UsageAndFailures) {
  TempDir d;
  fs::copy_file(kSample, d / "SAMPLE.TXT");
  write_file(d / "bad.json", rules_with("dscr_floor", "1.15"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"check"}, 2, "planwork check: a plan file is needed\nUsage: planwork check PLANFILE [--rules FILE]\n"},
      {{"check", "SAMPLE.TXT", "--rules"}, 2,
       "planwork check: --rules needs a file\nUsage: planwork check PLANFILE [--rules FILE]\n"},
      {{"check", "SAMPLE.TXT", "--pages"}, 2,
       "planwork check: unknown option '--pages'\nUsage: planwork check PLANFILE [--rules FILE]\n"},
      {{"check", "SAMPLE.TXT", "SAMPLE.TXT"}, 2,
       "planwork check: one plan file only\nUsage: planwork check PLANFILE [--rules FILE]\n"},
      {{"check", "NONE.TXT"}, 1, "planwork check: cannot read plan file 'NONE.TXT': No such file or directory\n"},
      {{"check", "SAMPLE.TXT", "--rules", "bad.json"}, 1,
       "planwork check: the rules file 'bad.json' is refused: dscr_floor: a ratio from 0 to 1000, at most two "
       "decimals\n"},
      {{"check", "SAMPLE.TXT", "--rules", "none.json"}, 1,
       "planwork check: cannot read the rules file 'none.json': No such file or directory\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.err);
    RunResult r = run_planwork_command(c.args, d.path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}
