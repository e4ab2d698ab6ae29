#include "support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/pc.h"
#include "screen/video.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

uint8_t Snapshot::attr(int col, int row) const {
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

std::string Snapshot::text(int col, int row, int n) const { return encode(decode(screen.at(row)).substr(col, n)); }

bool Snapshot::contains(const std::string &needle) const {
  for (const auto &r : screen)
    if (r.find(needle) != std::string::npos) return true;
  return false;
}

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

RunResult run_planwork(const std::string &script, const std::vector<std::string> &args, const fs::path &cwd) {
  TempDir tmp;
  fs::path script_file = tmp / "keys.txt", dump_file = tmp / "dump.txt", err_file = tmp / "err.txt";
  write_file(script_file, script);
  fs::path dir = cwd.empty() ? fs::path(PLANWORK_BUILD_DIR) : cwd;
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    std::FILE *e = std::freopen(err_file.c_str(), "w", stderr);
    (void)e;
    std::vector<std::string> all = {PLANWORK_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--script", script_file.string(), "--dump", dump_file.string()});
    std::vector<char *> argv;
    for (auto &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  RunResult r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.dump = read_file(dump_file);
  r.err = read_file(err_file);
  r.snaps = parse_dump(r.dump);
  return r;
}

ScriptHarness::ScriptHarness(const std::string &script, bool mono) {
  pc::reset();
  sp = std::make_unique<ScriptPlatform>(script, mono);
  platform = sp.get();
  choose_colours();
}

ScriptHarness::~ScriptHarness() { platform = nullptr; }
