// Every command's output to a full disk: the write error is said on standard
// error and the exit status is 1, never a silent failure or a 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support.h"

namespace fs = std::filesystem;

TEST(OutputErrors, EachCommandSaysItsWriteError) {
  TempDir dir;
  for (const char *name : {"SAMPLE.TXT", "SAMPLE.FIN"}) fs::copy_file(fs::path(PLANWORK_BUILD_DIR) / name, dir / name);
  write_file(dir / "keys", "{Wait 1}x8x");
  struct Case {
    std::vector<std::string> args;
    std::string err;  // what standard error begins with
  } cases[] = {
      {{"print", "SAMPLE.TXT"}, "planwork print: cannot write the printout: "},
      {{"print", "SAMPLE.TXT", "SAMPLE.TXT"}, "planwork print: cannot write the printout: "},
      {{"export", "SAMPLE.TXT"}, "planwork: export: cannot write the JSON text: "},
      {{"check", "SAMPLE.TXT"}, "planwork check: cannot write the findings: "},
      {{"finance", "SAMPLE.TXT", "--json"}, "planwork: finance: cannot write the report: "},
      {{"finance", "SAMPLE.TXT", "--csv"}, "planwork: finance: cannot write the report: "},
      {{"report", "SAMPLE.TXT", "--md", "-"}, "planwork report: cannot write '-': "},
      {{"recover"}, "planwork recover: cannot write the list: "},
      {{"--help"}, "planwork: cannot write the help: "},
      {{"--version"}, "planwork: cannot write the version: "},
      {{"--script", "keys"}, "planwork: cannot write the snapshots to standard output: "},
  };
  auto check_all = [&] {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args.back() : ""));
      RunResult r = run_planwork_command(c.args, dir.path, "/dev/full");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, c.err + "No space left on device\n");
    }
  };
  check_all();  // the recovery store empty
  // A replaced plan in the store: the listing has entries to write.
  write_file(dir / "OLD.TXT", std::string(14174, 'x'));
  write_file(dir / "new.json", R"({"business_name": "New"})");
  ASSERT_EQ(run_planwork_command({"import", "new.json", "OLD.TXT"}, dir.path).status, 0);
  ASSERT_NE(run_planwork_command({"recover"}, dir.path).out.find("replaced by a save"), std::string::npos);
  check_all();

  RunResult dumped = run_planwork_command({"--script", "keys", "--dump", "/dev/full"}, dir.path);
  EXPECT_EQ(dumped.status, 1);
  EXPECT_EQ(dumped.err, "planwork: cannot write the snapshots to '/dev/full': No space left on device\n");
}
