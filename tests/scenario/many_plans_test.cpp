// planwork print and export with several plan files in one run: each plan's
// output in turn, the same bytes as one run a plan; one PDF a plan in a
// folder; a plan that cannot be read is named and the others still go out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
