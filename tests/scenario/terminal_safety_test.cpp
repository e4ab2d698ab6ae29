// No byte of a plan, a file name or a JSON key reaches a terminal raw:
// messages on standard error and printouts to a terminal show control
// characters as visible stand-ins; a printout in UTF-8 holds their glyphs
// (as the screen shows them), and only one in the PC's own bytes keeps them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plan/plan_record.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

const std::string kRetitle = "\x1b]0;pwned\x07";  // would retitle the terminal
const std::string kRetitleShown = "\u241b]0;pwned\u2407";
const std::string kRetitlePrinted = "\u2190]0;pwned\u2022";  // the PC's glyphs of Esc and BEL

// A plan whose mission and business name hold the sequence.
std::string hostile_plan() {
  plan = PlanRecord{};
  store_text(plan.business_name, "Acme" + kRetitle);
  store_text(plan.mission, "to sell" + kRetitle + " bread.");
  return std::string(reinterpret_cast<const char *>(&plan), sizeof plan);
}

// The program run with `args` in `cwd`, its standard output and error on a
// terminal (a pseudo-terminal): all it wrote there.
std::string on_terminal(const std::vector<std::string> &args, const fs::path &cwd) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pseudo-terminal";
  std::string slave = ptsname(master);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char *> argv = {const_cast<char *>(PLANWORK_BINARY)};
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(PLANWORK_BINARY, argv.data());
    _exit(127);
  }
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  waitpid(pid, nullptr, 0);
  close(master);
  return out;
}

}  // namespace

TEST(TerminalSafety, PrintAndExportToATerminalShowStandIns) {
  TempDir dir;
  write_file(dir / "BAD.TXT", hostile_plan());
  std::string printed = on_terminal({"print", "BAD.TXT"}, dir.path);
  EXPECT_NE(printed.find("Acme" + kRetitlePrinted), std::string::npos) << printed.substr(0, 400);
  EXPECT_NE(printed.find("Page 1"), std::string::npos);
  std::string exported = on_terminal({"export", "BAD.TXT"}, dir.path);
  EXPECT_NE(exported.find("\"business_name\""), std::string::npos) << exported.substr(0, 400);
  for (const std::string *out : {&printed, &exported}) EXPECT_EQ(out->find_first_of("\x1b\x07"), std::string::npos);
  // Into a pipe it is UTF-8 too; in the PC's character set it keeps its bytes.
  RunResult piped = run_planwork_command({"print", "BAD.TXT"}, dir.path);
  EXPECT_NE(piped.out.find("Acme" + kRetitlePrinted), std::string::npos);
  piped = run_planwork_command({"print", "BAD.TXT", "--printer-charset", "cp437"}, dir.path);
  EXPECT_NE(piped.out.find("Acme" + kRetitle), std::string::npos);
}

TEST(TerminalSafety, MessagesShowStandIns) {
  TempDir dir;
  const std::string name = "A" + kRetitle + ".TXT";
  write_file(dir / "in.json", "{\"busin\\u001b[2Jess\": 1}");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"export", name}, "planwork: export: cannot read plan file 'A" + kRetitleShown + ".TXT': No such file or directory\n"},
      // A JSON key is named as its file spells it, the escape for ESC included.
      {{"import", "in.json", "X.TXT"}, "planwork: import: busin\\u001B[2Jess: not a field of a plan\n"},
      {{"--printer" + kRetitle}, "planwork: unknown option '--printer" + kRetitleShown + "'\nTry 'planwork --help'.\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.err);
    RunResult r = run_planwork_command(c.args, dir.path);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(TerminalSafety, PrinterFileKeepsThePrintoutsCharacters) {
  TempDir dir;
  write_file(dir / "BAD.TXT", hostile_plan());
  RunResult r = run_planwork(to_menu + "32BAD{Enter}yy66{Enter}8x", {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(read_file(dir / "printout.txt").find("Acme" + kRetitlePrinted), std::string::npos);
  r = run_planwork(to_menu + "32BAD{Enter}yy66{Enter}8x", {"--printer", "raw.txt", "--printer-charset", "cp437"}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(read_file(dir / "raw.txt").find("Acme" + kRetitle), std::string::npos);
}
