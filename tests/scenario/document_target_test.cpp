// Documents never written over what they are made from: planwork report
// (--pdf, --md, --docx) and print --pdf refuse an output that is the plan, its
// financial plan, or any plan or financial plan, however it is spelt.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support.h"

namespace fs = std::filesystem;

namespace {

std::string sample(const char *name) { return read_file(fs::path(PLANWORK_BUILD_DIR) / name); }

TEST(DocumentTarget, AnOutputThatIsAPlanOrFinancialPlanIsRefused) {
  TempDir dir;
  const std::string plan = sample("SAMPLE.TXT"), finance = sample("SAMPLE.FIN");
  write_file(dir / "P.TXT", plan);
  write_file(dir / "P.FIN", finance);
  write_file(dir / "OTHER.TXT", plan);
  write_file(dir / "other.fin", finance);
  ASSERT_EQ(link((dir / "P.TXT").c_str(), (dir / "HARD.pdf").c_str()), 0);
  fs::create_symlink("P.FIN", dir / "soft.md");
  fs::create_directories(dir / "sub");
  write_file(dir / "sub" / "P.pdf", plan);  // what print --pdf sub/ would name P.TXT's PDF
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"report", "P.TXT", "--md", "P.TXT"}, "planwork report: cannot write the document to 'P.TXT': it is the plan file 'P.TXT' itself"},
      {{"report", "P.TXT", "--pdf", "./P.TXT"}, "planwork report: cannot write the document to './P.TXT': it is the plan file 'P.TXT' itself"},
      {{"report", "P.TXT", "--pdf", "HARD.pdf"}, "planwork report: cannot write the document to 'HARD.pdf': it is the plan file 'P.TXT' itself"},
      {{"report", "P.TXT", "--md", "soft.md"}, "planwork report: cannot write the document to 'soft.md': it is the plan's financial plan 'P.FIN'"},
      {{"report", "P.TXT", "--pdf", "ok.pdf", "--md", "P.FIN"}, "planwork report: cannot write the document to 'P.FIN': it is the plan's financial plan 'P.FIN'"},
      {{"report", "P.TXT", "--md", "OTHER.TXT"}, "planwork report: cannot write the document to 'OTHER.TXT': it is a plan file (of a plan's 14,174 bytes)"},
      {{"report", "P.TXT", "--md", "other.fin"}, "planwork report: cannot write the document to 'other.fin': it is a financial plan (a .FIN file)"},
      {{"report", "P.TXT", "--docx", "P.FIN"}, "planwork report: cannot write the document to 'P.FIN': it is the plan's financial plan 'P.FIN'"},
      {{"print", "P.TXT", "--pdf", "P.TXT"}, "planwork print: cannot write the PDF 'P.TXT': it is the plan file 'P.TXT' itself"},
      {{"print", "P.TXT", "--pdf", "other.fin"}, "planwork print: cannot write the PDF 'other.fin': it is a financial plan (a .FIN file)"},
      {{"print", "P.TXT", "--pdf", "sub/"}, "planwork print: cannot write the PDF 'sub/P.pdf': it is a plan file (of a plan's 14,174 bytes)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args[3]);
    RunResult r = run_planwork_command(c.args, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(read_file(dir / "P.TXT") == plan && read_file(dir / "OTHER.TXT") == plan &&
                read_file(dir / "sub" / "P.pdf") == plan);
    EXPECT_TRUE(read_file(dir / "P.FIN") == finance && read_file(dir / "other.fin") == finance);
  }
  EXPECT_FALSE(fs::exists(dir / "ok.pdf"));  // nothing is made when one output is refused

  // Any other file, or a new one, is written as before.
  write_file(dir / "notes.md", "old notes");
  EXPECT_EQ(run_planwork_command({"report", "P.TXT", "--md", "notes.md"}, dir.path).status, 0);
  EXPECT_NE(read_file(dir / "notes.md"), "old notes");
  EXPECT_EQ(run_planwork_command({"report", "P.TXT", "--md", "p.txt"}, dir.path).status, 0);  // a new file here
  // "-" is standard output, though the folder holds a plan of that name.
  write_file(dir / "-", plan);
  RunResult out = run_planwork_command({"report", "P.TXT", "--md", "-"}, dir.path);
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_NE(out.out.find("# "), std::string::npos);
  EXPECT_EQ(read_file(dir / "-"), plan);
}

}  // namespace
