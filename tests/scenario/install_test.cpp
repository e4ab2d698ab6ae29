// `cmake --install` into a prefix of the test's own: the program, its screen
// files, the sample plan and the manual page land where they belong, and the
// installed program finds its screen files from any present directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support.h"

namespace fs = std::filesystem;

namespace {

// The installed program with a key script in `cwd`, with a PATH that holds
// no screen files; its snapshots.
RunResult run_installed(const fs::path &program, const fs::path &cwd, const std::string &script) {
  TempDir tmp;
  write_file(tmp / "keys.txt", script);
  std::string command = "cd " + quoted(cwd) + " && PATH=/usr/bin:/bin " + quoted(program) + " --script " +
                        quoted(tmp / "keys.txt") + " --dump " + quoted(tmp / "dump.txt") + " 2>" +
                        quoted(tmp / "err.txt");
  int status = std::system(command.c_str());
  RunResult r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.dump = read_file(tmp / "dump.txt");
  r.err = read_file(tmp / "err.txt");
  r.snaps = parse_dump(r.dump);
  return r;
}

const std::string kMenu = "{Wait 1}x{Snap}8x";

}  // namespace

TEST(Install, IntoAPrefixAndRunFromElsewhere) {
  TempDir prefix, elsewhere;
  std::string command = quoted(PLANWORK_CMAKE) + " --install " + quoted(PLANWORK_BUILD_DIR) + " --prefix " +
                        quoted(prefix.path) + " >" + quoted(prefix / "install.log") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << read_file(prefix / "install.log");

  fs::path program = prefix / "bin/planwork";
  ASSERT_TRUE(fs::exists(program));
  EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
  for (const char *name : {"TABLES.BUF", "REZIVIV.BUF", "SAMPLE.TXT", "SAMPLE.FIN", "RULES.JSON"})
    EXPECT_EQ(read_file(prefix / "share/planwork" / name), read_file(fs::path(PLANWORK_BUILD_DIR) / name)) << name;
  EXPECT_EQ(read_file(prefix / "share/man/man1/planwork.1"),
            read_file(fs::path(PLANWORK_SOURCE_DIR) / "doc/planwork.1"));

  RunResult r = run_installed(program, elsewhere.path, kMenu);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_TRUE(shows_screen(r.snaps[0], "REZIVIV", 7, &main_menu_window));

  // The plan check finds its rules in the prefix too.
  std::string check = "cd " + quoted(elsewhere.path) + " && PATH=/usr/bin:/bin " + quoted(program) + " check " +
                      quoted(prefix / "share/planwork/SAMPLE.TXT") + " >" + quoted(elsewhere / "check.txt") + " 2>" +
                      quoted(elsewhere / "check-errors.txt");
  int status = std::system(check.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << read_file(elsewhere / "check-errors.txt");
  EXPECT_EQ(read_file(elsewhere / "check-errors.txt"), "");
  EXPECT_NE(read_file(elsewhere / "check.txt").find("; rules of SBA fiscal year 2026, holding from 2025-10-01\n"),
            std::string::npos);

  // The files it drew came from the prefix: without them there is no backdrop.
  if (fs::exists(fs::path(PLANWORK_SHARE_DIR) / "REZIVIV.BUF"))
    GTEST_SKIP() << "the compiled-in share directory holds screen files too";
  fs::remove(prefix / "share/planwork/TABLES.BUF");
  fs::remove(prefix / "share/planwork/REZIVIV.BUF");
  RunResult bare = run_installed(program, elsewhere.path, kMenu);
  ASSERT_FALSE(bare.snaps.empty());
  EXPECT_FALSE(shows_screen(bare.snaps[0], "REZIVIV", 7, &main_menu_window));
}

TEST(Install, ManualPage) {
  std::string page = read_file(fs::path(PLANWORK_SOURCE_DIR) / "doc/planwork.1");
  for (const char *named : {"print", "export", "import", "\\-\\-script", "\\-\\-dump", "\\-\\-printer", "\\-\\-mono",
                            "\\-\\-sound", "\\-\\-lines", "\\-\\-pdf", "NO_COLOR", "ESCDELAY", "PATH", "REZIVIV.BUF", "COMMAND"})
    EXPECT_NE(page.find(named), std::string::npos) << named;
  if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "no groff to format it";
  TempDir tmp;
  std::string command = "groff -man -Tutf8 -ww -z " + quoted(fs::path(PLANWORK_SOURCE_DIR) / "doc/planwork.1") +
                        " 2>" + quoted(tmp / "warnings.txt");
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(read_file(tmp / "warnings.txt"), "");
}
