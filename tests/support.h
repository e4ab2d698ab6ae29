// Test helpers: running the real program on a key script, reading its
// snapshots, and driving routines in-process with the script backend.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plan/plan_record.h"
#include "platform/script_platform.h"

struct Snapshot {
  std::vector<std::string> screen;  // 25 rows of UTF-8 text, 80 characters each
  std::vector<std::string> attrs;   // 25 rows of 160 hex digits
  int cursor_col = 0, cursor_row = 0;
  bool cursor_shown = false;
  // Row r as text (UTF-8).
  const std::string &row(int r) const { return screen.at(r); }
  // The attribute byte of a cell.
  uint8_t attr(int col, int row) const;
  // The character of a cell, as UTF-8.
  std::string ch(int col, int row) const;
  // Characters [col, col + n) of a row, as UTF-8.
  std::string text(int col, int row, int n) const;
  // True when the text appears anywhere on the screen.
  bool contains(const std::string &needle) const;
};
std::vector<Snapshot> parse_dump(const std::string &dump);
// A snapshot's text, a line a row.
inline std::string screen_of(const Snapshot &s) {
  std::string t;
  for (const std::string &r : s.screen) t += r + "\n";
  return t;
}
// The snapshot of the current page (in-process).
Snapshot current_page();

struct RunResult {
  int status = -1;
  std::vector<Snapshot> snaps;
  std::string dump, err;
  std::string out;  // standard output, from run_planwork_command
  long peak_kb = 0;  // the program's peak resident memory, from run_planwork_command
  const Snapshot &last() const { return snaps.back(); }
};

// A fresh temporary directory, removed at the end of its scope.
struct TempDir {
  std::filesystem::path path;
  TempDir();
  ~TempDir();
  std::filesystem::path operator/(const std::string &name) const { return path / name; }
};

// XDG_STATE_HOME set to a fresh temporary folder for its scope, so the
// recovery store of the program (and of in-process calls) lands there.
// Every test process starts with one of its own: no test writes into the
// real home.
struct StateHome {
  TempDir dir;
  std::string before;
  StateHome();
  ~StateHome();
  // The recovery store's folder.
  std::filesystem::path store() const { return dir.path / "planwork"; }
};

// Runs the built program with --script in `cwd` (the build directory when
// empty, so the screen files are found). Extra arguments go before --script.
RunResult run_planwork(const std::string &script, const std::vector<std::string> &args = {},
                       const std::filesystem::path &cwd = {});
// run_planwork as the user `uid` (and its own group), for what a user who
// is not root sees; the run's files are made open to that user.
RunResult run_planwork_as(unsigned uid, const std::string &script, const std::vector<std::string> &args,
                          const std::filesystem::path &cwd);
// Runs the built program with `args` alone (no key script) in `cwd`: the
// exit status, standard output and standard error. Standard output goes to
// `stdout_to` instead when one is given (such as /dev/full).
RunResult run_planwork_command(const std::vector<std::string> &args, const std::filesystem::path &cwd,
                               const std::filesystem::path &stdout_to = {});
// Standard output of a shell command, and whether it ended with status 0.
std::string command_output(const std::string &command, bool &ok);
// A path in single quotes, for a shell command.
std::string quoted(const std::filesystem::path &p);
// The lines of a text; a last line without a line end is kept.
std::vector<std::string> lines_of(const std::string &text);
// The key script that passes the start-up and reaches the main menu.
inline const std::string to_menu = "{Wait 1}x";
// "Write A New Business Plan" after its company step, with the least
// typing: one-letter narratives, one member, one source, empty lists; it
// ends at the save question.
inline const std::string short_interview_rest =
    "a{F10}a{F10}a{F10}a{F10}a{F10}a{F10}a{F10}m{Enter}f{Enter}1{Enter}n"
    "a{F10}1{Enter}2{Enter}3{Enter}xs{Enter}5{Enter}n5{Enter}xa{F10}0{Enter}0{Enter}0{Enter}";

// A plan's funds source and a job, stored field by field as the interview
// stores them.
// A plan record's bytes, as its plan file holds them.
inline std::string plan_bytes(const PlanRecord &p) { return std::string(reinterpret_cast<const char *>(&p), sizeof p); }

inline void store_fund(FundSource &f, std::string_view source, std::string_view amount) {
  store_text(f.source, source);
  store_text(f.amount, amount);
}
inline void store_job(JobEntry &j, std::string_view description, int16_t monthly_wage, int16_t number_required) {
  store_text(j.description, description);
  j.monthly_wage = monthly_wage;
  j.number_required = number_required;
}

std::string read_file(const std::filesystem::path &p);
void write_file(const std::filesystem::path &p, const std::string &bytes);

// A rectangle of cells, both corners included.
struct CellRect {
  int left, top, right, bottom;
};
// True when the snapshot shows screen `number` of the built screen file
// `file` (TABLES, REZIVIV): every cell that screen draws at row 1, column 1
// appears in the snapshot with its character and attribute, except cells in
// `skip` (for instance a menu window over a backdrop). Draws the screen
// in-process, so call it outside a ScriptHarness.
bool shows_screen(const Snapshot &s, const std::string &file, int number, const CellRect *skip = nullptr);
// The main menu's window, over the backdrop screen.
inline constexpr CellRect main_menu_window = {22, 1, 56, 10};

// In-process: a script backend made current for one test, with the page
// cleared, the display probed and the colour pair chosen.
struct ScriptHarness {
  std::unique_ptr<ScriptPlatform> sp;
  explicit ScriptHarness(const std::string &script, bool mono = false);
  ~ScriptHarness();
};
