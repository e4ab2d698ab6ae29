// planwork print and export with several plan files in one run: each plan's
// output in turn, the same bytes as one run a plan; one PDF a plan in a
// folder; a plan that cannot be read is named and the others still go out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support.h"

namespace fs = std::filesystem;

namespace {

struct TwoPlans {
  TempDir dir;
  TwoPlans() {
    fs::copy_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT", dir / "A.TXT");
    std::string b = read_file(dir / "A.TXT");
    b.replace(0, 5, "Other");  // another business name
    write_file(dir / "B.TXT", b);
  }
};

}  // namespace

TEST(ManyPlans, PrintAndExportGiveEachPlanInTurn) {
  TwoPlans p;
  for (const char *command : {"print", "export"}) {
    SCOPED_TRACE(command);
    RunResult a = run_planwork_command({command, "A.TXT"}, p.dir.path);
    RunResult b = run_planwork_command({command, "B.TXT"}, p.dir.path);
    ASSERT_EQ(a.status, 0);
    ASSERT_NE(a.out, b.out);
    RunResult both = run_planwork_command({command, "A.TXT", "B.TXT", "A.TXT"}, p.dir.path);
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.out, a.out + b.out + a.out);

    RunResult missing = run_planwork_command({command, "A.TXT", "NONE.TXT", "B.TXT"}, p.dir.path);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("NONE.TXT"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, a.out + b.out);
  }
}

// Each plan's financial plan is found as in a run of its own, spelt in any
// case, in the plan's own folder, however many plans the run holds.
TEST(ManyPlans, EachFindsItsOwnFinancialPlan) {
  TwoPlans p;
  fs::create_directory(p.dir / "sub");
  fs::copy_file(p.dir / "B.TXT", p.dir / "sub" / "C.TXT");
  const fs::path companion = fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN";
  fs::copy_file(companion, p.dir / "a.fin");
  fs::copy_file(companion, p.dir / "sub" / "C.Fin");
  const std::vector<std::string> plans = {"A.TXT", "B.TXT", "sub/C.TXT", "A.TXT"};
  for (const char *command : {"print", "export"}) {
    SCOPED_TRACE(command);
    std::string each;
    for (const std::string &plan : plans) {
      RunResult one = run_planwork_command({command, plan}, p.dir.path);
      ASSERT_EQ(one.status, 0) << one.err;
      bool with_finance = plan != "B.TXT";
      EXPECT_EQ(one.out.find(std::string(command) == "print" ? "Financial Plan: Sources And Uses" : "\"finance\"") != std::string::npos,
                with_finance)
          << plan;
      each += one.out;
    }
    std::vector<std::string> args = {command};
    args.insert(args.end(), plans.begin(), plans.end());
    RunResult all = run_planwork_command(args, p.dir.path);
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, each);
  }
}

TEST(ManyPlans, OnePdfAPlanInAFolder) {
  TwoPlans p;
  RunResult r = run_planwork_command({"print", "A.TXT", "B.TXT", "--pdf", "out/"}, p.dir.path);
  EXPECT_EQ(r.status, 1) << "the folder does not exist yet";
  fs::create_directory(p.dir / "out");
  r = run_planwork_command({"print", "A.TXT", "B.TXT", "--lines", "60", "--pdf", "out/"}, p.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char *name : {"A", "B"}) {
    SCOPED_TRACE(name);
    RunResult one = run_planwork_command({"print", std::string(name) + ".TXT", "--lines", "60", "--pdf",
                                          std::string(name) + "-alone.pdf"},
                                         p.dir.path);
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(read_file(p.dir / "out" / (std::string(name) + ".pdf")),
              read_file(p.dir / (std::string(name) + "-alone.pdf")));
  }
  RunResult file = run_planwork_command({"print", "A.TXT", "B.TXT", "--pdf", "both.pdf"}, p.dir.path);
  EXPECT_EQ(file.status, 2);
  EXPECT_FALSE(fs::exists(p.dir / "both.pdf"));
}

namespace {

// A.TXT and sub/C.TXT with financial plans (C's from another month), B.TXT
// without one.
struct PlansWithFinance : TwoPlans {
  PlansWithFinance() {
    const std::string companion = read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN");
    write_file(dir / "A.FIN", companion);
    fs::create_directory(dir / "sub");
    fs::copy_file(dir / "A.TXT", dir / "sub" / "C.TXT");
    std::string later = companion;
    later.replace(later.find("\"2027-04\""), 9, "\"2028-01\"");
    write_file(dir / "sub" / "c.fin", later);
  }
  RunResult run(std::vector<std::string> args) const { return run_planwork_command(args, dir.path); }
};

}  // namespace

// planwork finance of several plans: one JSON array of each plan's report or
// its error, or one CSV with a plan column; each report as in a run of its own.
TEST(ManyPlans, FinanceReportsEachPlan) {
  PlansWithFinance p;
  const std::vector<std::string> plans = {"A.TXT", "B.TXT", "sub/C.TXT"};
  for (std::vector<std::string> options : {std::vector<std::string>{"--json"}, {"--json", "--scenario", "A wet summer"}}) {
    SCOPED_TRACE(options.back());
    std::vector<std::string> args = {"finance"};
    args.insert(args.end(), plans.begin(), plans.end());
    args.insert(args.end(), options.begin(), options.end());
    RunResult all = p.run(args);
    EXPECT_EQ(all.status, 1);
    nlohmann::json got = nlohmann::json::parse(all.out);
    ASSERT_EQ(got.size(), plans.size());
    for (size_t i = 0; i < plans.size(); ++i) {
      std::vector<std::string> one_args = {"finance", plans[i]};
      one_args.insert(one_args.end(), options.begin(), options.end());
      RunResult one = p.run(one_args);
      EXPECT_EQ(got[i]["plan"], plans[i]);
      if (one.status == 0) {
        EXPECT_EQ(got[i]["report"], nlohmann::json::parse(one.out)) << plans[i];
      } else {
        const std::string prefix = "planwork: finance: ";
        ASSERT_EQ(one.err.rfind(prefix, 0), 0u);
        EXPECT_EQ(got[i]["error"], one.err.substr(prefix.size(), one.err.size() - prefix.size() - 1));
        EXPECT_NE(all.err.find(one.err), std::string::npos);
      }
    }
    EXPECT_FALSE(got[1].contains("report"));
  }

  RunResult csv = p.run({"finance", "A.TXT", "B.TXT", "A.TXT", "sub/C.TXT", "--csv"});
  EXPECT_EQ(csv.status, 1);
  std::string want;
  std::string header;
  for (const char *plan : {"A.TXT", "A.TXT", "sub/C.TXT"}) {
    std::vector<std::string> lines = lines_of(p.run({"finance", plan, "--csv"}).out);
    if (lines[0] != header) want += "plan," + lines[0] + "\n";  // C's months differ: their own header
    header = lines[0];
    for (size_t l = 1; l < lines.size(); ++l) want += std::string(plan) + "," + lines[l] + "\n";
  }
  EXPECT_EQ(csv.out, want);
  EXPECT_EQ(csv.err, "planwork: finance: the plan 'B.TXT' has no financial plan (no B.FIN)\n");
}

// planwork check of several plans: a block a plan headed by its file name,
// each as in a run of its own; a plan that cannot be read says so in its block.
TEST(ManyPlans, CheckGivesABlockAPlan) {
  PlansWithFinance p;
  std::string want;
  for (const char *plan : {"B.TXT", "sub/C.TXT"}) {
    RunResult one = p.run({"check", plan});
    want += std::string(want.empty() ? "" : "\n") + plan + ":\n" + one.out;
  }
  RunResult all = p.run({"check", "B.TXT", "sub/C.TXT"});
  EXPECT_EQ(all.out, want);
  EXPECT_EQ(all.status, p.run({"check", "sub/C.TXT"}).status);
  RunResult clean = p.run({"check", "B.TXT", "B.TXT"});
  EXPECT_EQ(clean.status, 0) << clean.out;
  RunResult missing = p.run({"check", "B.TXT", "NONE.TXT"});
  EXPECT_EQ(missing.status, 1);
  const std::string why = "cannot read plan file 'NONE.TXT': No such file or directory";
  EXPECT_EQ(missing.out.substr(missing.out.find("\nNONE.TXT:\n")), "\nNONE.TXT:\nnot checked: " + why + "\n");
  EXPECT_EQ(missing.err, "planwork check: " + why + "\n");
}
