/*
 * Runs the program under test and turns what it shows into values a test can compare. run_planwork
 * writes the key script to a temporary folder, starts the program in a child process through
 * spawn_planwork, then reads back the dump, which parse_dump splits into snapshots.
 * run_planwork_command starts its child the same way but collects standard output instead of a
 * dump. shows_screen stays inside the test process, drawing a screen file on the page in memory
 * and comparing cells. The user to run as, the platform, the program folder and the open screen
 * file are globals, so calls must not overlap in threads.
 */
#include "platform/cp437.h"
#include "platform/pc.h"
#include "screen/page.h"
#include "screenfile/screenfile.h"
#include "support.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>


namespace fs = std::filesystem;

uint8_t Snapshot::attr(int col, int row) const {
  // Each cell takes two hex digits: column 3 is read from characters 6 and 7 of its row.
  return static_cast<uint8_t>(std::stoi(attrs.at(row).substr(col * 2, 2), nullptr, 16));
}

static std::u32string decode(const std::string &s) {
  std::u32string out;
  std::string_view in = s;
  while (!in.empty()) out += cp437::next_utf8(in);
  return out;
}
static std::string encode(const std::u32string &s) {
  std::string out;
  for (char32_t c : s) cp437::append_utf8(out, c);
  return out;
}

std::string Snapshot::ch(int col, int row) const { return text(col, row, 1); }

// Columns count characters, not bytes, so the UTF-8 row is decoded before it is cut and encoded
// again afterwards.
std::string Snapshot::text(int col, int row, int n) const { return encode(decode(screen.at(row)).substr(col, n)); }

bool Snapshot::contains(const std::string &needle) const {
  for (const auto &r : screen)
    if (r.find(needle) != std::string::npos) return true;
  return false;
}

// Each snapshot is a "screen" line, 25 rows of text, one line that is skipped, 25 rows of
// attributes and a cursor line. A dump that is cut short gives a snapshot with fewer rows, and the
// at() calls in the accessors then throw.
std::vector<Snapshot> parse_dump(const std::string &dump) {
  std::vector<Snapshot> out;
  std::istringstream in(dump);
  std::string line;
  while (std::getline(in, line)) {
    if (line != "screen") continue;
    Snapshot s;
    for (int r = 0; r < 25 && std::getline(in, line); ++r) s.screen.push_back(line);
    std::getline(in, line);  // attributes
    for (int r = 0; r < 25 && std::getline(in, line); ++r) s.attrs.push_back(line);
    std::getline(in, line);
    std::istringstream c(line);
    std::string word, state;
    c >> word >> s.cursor_col >> s.cursor_row >> state;
    s.cursor_shown = state == "shown";
    out.push_back(std::move(s));
  }
  return out;
}

Snapshot current_page() { return parse_dump(snapshot_text()).at(0); }

TempDir::TempDir() {
  std::random_device rd;
  path = fs::temp_directory_path() / ("planwork-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(path);
}
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

StateHome::StateHome() {
  const char *was = std::getenv("XDG_STATE_HOME");
  // Copied at once, since setenv may invalidate the pointer getenv returned. Unset and empty are
  // both kept as "", and the destructor unsets the variable for either.
  before = was ? was : "";
  setenv("XDG_STATE_HOME", dir.path.c_str(), 1);
}
StateHome::~StateHome() {
  if (before.empty()) unsetenv("XDG_STATE_HOME");
  else setenv("XDG_STATE_HOME", before.c_str(), 1);
}

namespace {
// The state folder of the whole test process.
const StateHome process_state_home;
}  // namespace

// A file that cannot be opened reads as an empty string, so a run that wrote no dump ends up with
// no snapshots.
std::string read_file(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const fs::path &p, const std::string &bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

namespace {

// The user the program is run as; none: the test's own.
std::optional<unsigned> run_as;

// Runs the program with `args` in `dir`, standard error into `err_file` and,
// when `out_file` is given, standard output into it. Returns the exit status;
// the program's peak resident memory in `peak_kb`, measured through peak_of
// (a process forked from this one would start with this one's memory).
int spawn_planwork(const std::vector<std::string> &args, const fs::path &dir, const fs::path &out_file,
                   const fs::path &err_file, long *peak_kb = nullptr) {
  TempDir peak_dir;
  const fs::path peak_file = peak_dir / "peak";
  pid_t pid = fork();
  if (pid == 0) {
    // Groups go first and the user last, because a process that has given up root can no longer
    // change its groups. The same number serves as user and group.
    if (run_as && (setgroups(0, nullptr) != 0 || setgid(*run_as) != 0 || setuid(*run_as) != 0)) _exit(126);
    if (chdir(dir.c_str()) != 0) _exit(127);
    std::FILE *e = std::freopen(err_file.c_str(), "w", stderr);
    (void)e;
    // Opened after the change of user and folder, so that user needs write access and a relative
    // path is taken from dir.
    if (!out_file.empty() && !std::freopen(out_file.c_str(), "w", stdout)) _exit(127);
    std::vector<std::string> all;
    if (peak_kb) all = {PLANWORK_PEAK_OF, peak_file.string()};
    all.push_back(PLANWORK_BINARY);
    all.insert(all.end(), args.begin(), args.end());
    // These pointers refer into the strings of `all`, which must not change from here until execv.
    std::vector<char *> argv;
    for (auto &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit keeps the child from running the parent's destructors,
    // which would delete its temporary folders, and from flushing its buffered output twice.
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (peak_kb) {
    *peak_kb = -1;
    // The -1 stays when the file is missing or empty, so a failed measurement is not mistaken for
    // a small one.
    std::ifstream(peak_file) >> *peak_kb;
  }
  // Death by a signal is reported as a shell does it: signal 11 gives 139.
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

}  // namespace

RunResult run_planwork_command(const std::vector<std::string> &args, const fs::path &cwd, const fs::path &stdout_to) {
  TempDir tmp;
  RunResult r;
  r.status = spawn_planwork(args, cwd, stdout_to.empty() ? tmp / "out.txt" : stdout_to, tmp / "err.txt", &r.peak_kb);
  if (stdout_to.empty()) r.out = read_file(tmp / "out.txt");
  r.err = read_file(tmp / "err.txt");
  return r;
}

std::string quoted(const std::filesystem::path &p) { return "'" + p.string() + "'"; }

std::string command_output(const std::string &command, bool &ok) {
  std::string out;
  std::FILE *p = popen(command.c_str(), "r");
  if (!p) {
    ok = false;
    return out;
  }
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // True only for exit status 0; whatever was printed is returned even when the command fails.
  ok = pclose(p) == 0;
  return out;
}

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    out.push_back(text.substr(start, nl - start));
  // A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
  // and "b".
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

RunResult run_planwork(const std::string &script, const std::vector<std::string> &args, const fs::path &cwd) {
  TempDir tmp;
  // Another user must be able to enter this folder and create the dump and error files in it.
  if (run_as) fs::permissions(tmp.path, fs::perms::all);
  fs::path script_file = tmp / "keys.txt", dump_file = tmp / "dump.txt", err_file = tmp / "err.txt";
  write_file(script_file, script);
  fs::path dir = cwd.empty() ? fs::path(PLANWORK_BUILD_DIR) : cwd;
  std::vector<std::string> all = args;
  all.insert(all.end(), {"--script", script_file.string(), "--dump", dump_file.string()});
  RunResult r;
  r.status = spawn_planwork(all, dir, {}, err_file);
  r.dump = read_file(dump_file);
  r.err = read_file(err_file);
  r.snaps = parse_dump(r.dump);
  return r;
}

RunResult run_planwork_as(unsigned uid, const std::string &script, const std::vector<std::string> &args,
                          const fs::path &cwd) {
  run_as = uid;
  RunResult r = run_planwork(script, args, cwd);
  run_as.reset();
  return r;
}

ScriptHarness::ScriptHarness(const std::string &script, bool mono) {
  pc::reset();
  sp = std::make_unique<ScriptPlatform>(script, mono);
  platform = sp.get();
  choose_colours();
}

// Runs before the members are destroyed, so the global never points at a platform that sp has
// already freed.
ScriptHarness::~ScriptHarness() { platform = nullptr; }

// Draws the screen over a marked page and compares only the cells that drawing changed, leaving
// out the skip rectangle, whose four edges are inclusive.
bool shows_screen(const Snapshot &s, const std::string &file, int number, const CellRect *skip) {
  ScreenFile saved_file = screen_file;
  std::string saved_dir = program_dir;
  Snapshot untouched, drawn;
  int status = 0;
  {
    ScriptHarness h("");
    program_dir = PLANWORK_BUILD_DIR;
    // A cell value no screen draws, to tell the screen's cells from the rest.
    for (int i = 0; i < pc::page_bytes; i += 2) {
      pc::page[i] = 0x01;
      pc::page[i + 1] = 0x00;
    }
    untouched = current_page();
    status = open_screen_file(file);
    if (status == 0) status = show_screen(1, 1, number);
    drawn = current_page();
  }
  // Put back before the status is looked at, so the early return on failure also leaves the
  // globals as they were.
  screen_file = saved_file;
  program_dir = saved_dir;
  if (status != 0) {
    ADD_FAILURE() << file << " screen " << number << " cannot be drawn: status " << status;
    return false;
  }
  int cells = 0;
  for (int r = 0; r < pc::rows; ++r)
    for (int c = 0; c < pc::columns; ++c) {
      if (drawn.attr(c, r) == untouched.attr(c, r) && drawn.ch(c, r) == untouched.ch(c, r)) continue;
      if (skip && c >= skip->left && c <= skip->right && r >= skip->top && r <= skip->bottom) continue;
      ++cells;
      if (s.ch(c, r) != drawn.ch(c, r) || s.attr(c, r) != drawn.attr(c, r)) return false;
    }
  // With no cell compared, as when skip covers the whole drawing, the answer is false rather than
  // an empty match.
  return cells > 0;
}
