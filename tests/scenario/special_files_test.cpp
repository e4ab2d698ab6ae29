// FIFOs where a plan, a printer file, a screen file or any file a command
// reads belongs: never waited for, each taken as a file that cannot be
// opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support.h"

namespace fs = std::filesystem;

namespace {

struct FifoDir {
  TempDir dir;
  explicit FifoDir(const std::string &name) { EXPECT_EQ(mkfifo((dir / name).c_str(), 0600), 0); }
};

}  // namespace

TEST(SpecialFiles, FifoIsNoPlan) {
  FifoDir d("PIPE.TXT");
  RunResult shown = run_planwork(to_menu + "31PIPE{Enter}y{Snap}k8x", {}, d.dir.path);
  ASSERT_EQ(shown.status, 0) << shown.err;
  std::string told;  // the message runs on into the next rows
  for (int row = 12; row < 25; ++row) told += shown.snaps.at(0).row(row);
  EXPECT_EQ(told.find("Cannot Open "), 15u) << told;
  EXPECT_NE(told.find("PIPE.TXT, - Press Any Key To Continue"), std::string::npos) << told;

  write_file(d.dir / "in.json", "{\"business_name\": \"Acme\"}");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"export", "PIPE.TXT"}, "planwork: export: cannot read plan file 'PIPE.TXT': not a regular file\n"},
      {{"print", "PIPE.TXT"}, "planwork print: cannot read plan file 'PIPE.TXT': not a regular file\n"},
      {{"import", "in.json", "PIPE.TXT"}, "planwork: import: cannot write plan file 'PIPE.TXT': not a regular file\n"},
      {{"report", "PIPE.TXT", "--md", "out.md"}, "planwork report: cannot read plan file 'PIPE.TXT': not a regular file\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args[0]);
    RunResult r = run_planwork_command(c.args, d.dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(fs::is_fifo(d.dir / "PIPE.TXT"));
  }
}

TEST(SpecialFiles, FifoScreenFilesArePassedBy) {
  // Looked for here first, the FIFOs are passed by for the screen files
  // beside the program.
  FifoDir d("TABLES.BUF");
  ASSERT_EQ(mkfifo((d.dir / "REZIVIV.BUF").c_str(), 0600), 0);
  RunResult r = run_planwork(to_menu + "{Snap}8x", {}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(shows_screen(r.snaps.at(0), "REZIVIV", 7, &main_menu_window));
}

TEST(SpecialFiles, FifoPrinterFileIsNotOnLine) {
  FifoDir d("printer");
  write_file(d.dir / "RICH.TXT", std::string(14174, '\0'));
  RunResult r = run_planwork(to_menu + "32RICH{Enter}yy{Snap}x8x", {"--printer", "printer"}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps.at(0).contains("Cannot Open Printer - Check To See IF On Line"));
}

// Every file a command reads is opened without waiting and must be a regular
// file: a FIFO (or a folder) in its place is named, never waited for.
TEST(SpecialFiles, CommandsRefuseWhatIsNoRegularFile) {
  struct Case {
    std::string name;  // made a FIFO, or a folder when it ends with "/"
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"RULES.JSON", {"check", "SAMPLE.TXT"},
       "planwork check: cannot read the rules file 'RULES.JSON': not a regular file\n"},
      {"RULES.JSON/", {"check", "SAMPLE.TXT"},
       "planwork check: cannot read the rules file 'RULES.JSON': not a regular file\n"},
      {"RULES.JSON", {"report", "SAMPLE.TXT", "--pdf", "out.pdf", "--check"},
       "planwork report: cannot read the rules file 'RULES.JSON': not a regular file\n"},
      {"SAMPLE.FIN", {"finance", "SAMPLE.TXT", "--json"},
       "planwork: finance: cannot read SAMPLE.FIN: not a regular file\n"},
      {"in.json", {"import", "in.json", "NEW.TXT"}, "planwork: import: cannot read 'in.json': not a regular file\n"},
      {"keys", {"--script", "keys"}, "planwork: cannot read key script 'keys': not a regular file\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name + " " + c.args[0]);
    TempDir dir;
    fs::copy_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT", dir / "SAMPLE.TXT");
    if (c.name.back() == '/') fs::create_directory(dir / c.name);
    else ASSERT_EQ(mkfifo((dir / c.name).c_str(), 0600), 0);
    RunResult r = run_planwork_command(c.args, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(fs::exists(dir / "NEW.TXT") || fs::exists(dir / "out.pdf"));
  }
}

// A document written where a FIFO or a device is: written into, never
// waited for (no one reads this FIFO) and never removed when it fails.
TEST(SpecialFiles, ADocumentIntoAFifoNoOneReads) {
  FifoDir d("PIPE");
  fs::copy_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT", d.dir / "SAMPLE.TXT");
  for (const char *as : {"--md", "--pdf"}) {
    SCOPED_TRACE(as);
    RunResult r = run_planwork_command({"report", "SAMPLE.TXT", as, "PIPE"}, d.dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "planwork report: cannot write 'PIPE': a FIFO no one reads\n");
    EXPECT_TRUE(fs::is_fifo(d.dir / "PIPE"));
  }
}
