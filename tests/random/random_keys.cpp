// Whole-program runs on random keys: menu choices, answers, names, function
// keys, editing keys, waits, short runs and long ones, each in a scratch
// directory of its own with the sample plan in it. Every run must end with
// status 0 (the exit choice) or 3 (the keys ran out), every plan file left
// must be a whole plan image of 14,174 bytes, no temporary file may stay
// behind, and nothing may be written outside the scratch directory. One
// run in four starts a session (an interview, a rewrite, the workbook, the
// table of contents) and is cut at a random key: the entry the cut kept is
// written back and must read as what it is.
//
//   random_keys [--seconds S] [--runs N] [--seed N] [--keep DIR]
//
// Runs until S seconds (default 10) or N runs have passed. A failing run's
// scratch directory, its key script included, is kept under DIR (default
// the system's temporary directory) and named in the report.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr size_t kPlanSize = 14174;
constexpr int kRunLimitSeconds = 120;  // a run that takes longer hangs

// Keys chosen by weight: what a user types at menus and questions, names
// and numbers for the dialogs and fields, and the keys with no character.
std::string random_key(std::mt19937 &rng) {
  static const char *const kNamed[] = {"{Enter}", "{Esc}", "{Tab}", "{Backspace}", "{Space}", "{Up}", "{Down}",
                                       "{Left}", "{Right}", "{Home}", "{End}", "{PgUp}", "{PgDn}", "{Ins}", "{Del}",
                                       "{Break}"};
  static const char *const kAnswers[] = {"SAMPLE", "NEW", "PLAN2", "66", "20", "5", "0", "99"};
  // Printable keys of the typed text: no drive, folder or brace characters,
  // so that every file a run makes lies in its scratch directory.
  static const std::string kPrintable =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-'!?$%&()*+;=<>@#^_|\"`~";
  int roll = static_cast<int>(rng() % 100);
  if (roll < 30) return std::string(1, static_cast<char>('1' + rng() % 9));       // menu choices
  if (roll < 40) return std::string(1, "yYnN"[rng() % 4]);                       // answers
  if (roll < 52) return "{Enter}";
  if (roll < 56) return "{Esc}";
  if (roll < 61) return "{F" + std::to_string(1 + rng() % 10) + "}";
  if (roll < 68) return kNamed[rng() % std::size(kNamed)];
  if (roll < 72) return kAnswers[rng() % std::size(kAnswers)];
  if (roll < 74) return "{Wait " + std::to_string(1 + rng() % 60) + "}";
  if (roll < 75) return "{Snap}";
  if (roll < 76) {
    char key[16];
    std::snprintf(key, sizeof key, "{Key %04X}", static_cast<unsigned>(rng() & 0xFFFF));
    return key;
  }
  return std::string(1, kPrintable[rng() % kPrintable.size()]);
}

std::string random_script(std::mt19937 &rng) {
  static const int kLengths[] = {5, 40, 300, 3000};
  int most = kLengths[rng() % std::size(kLengths)];
  int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(most));
  std::string script;
  if (rng() % 2) script = "{Wait 1}x";  // past the start-up, as most users are
  for (int i = 0; i < n; ++i) script += random_key(rng);
  return script;
}

// The names in a folder, for what a run must not add to.
std::set<std::string> names_in(const fs::path &dir, const std::string &containing) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.find(containing) != std::string::npos && name.rfind("planwork-test-", 0) != 0 &&
        name.rfind("planwork-random-", 0) != 0)
      names.insert(name);
  }
  return names;
}

struct Watched {
  fs::path dir;
  std::string containing;  // only names holding this matter ("" for all)
  std::set<std::string> before;
};

std::string read_all(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string tail_of(const fs::path &file) {
  std::string text = read_all(file);
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// Runs the program with `args` in `scratch`'s work folder, with its own
// home, state and temporary folders, standard output to `out` and standard
// error to scratch/stderr; its exit status, or -1 for a run that had to be
// stopped, 128 + N for one ended by signal N.
int run_program(const fs::path &scratch, const std::vector<std::string> &args, const fs::path &out_file) {
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir((scratch / "work").c_str()) != 0) _exit(125);
    setenv("HOME", (scratch / "home").c_str(), 1);
    setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
    setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
    int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open((scratch / "stderr").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<std::string> all = {PLANWORK_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(PLANWORK_BINARY, argv.data());
    _exit(126);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunLimitSeconds);
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Print commands the program left to finish go with their run.
  kill(-pid, SIGKILL);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

// The program on the script in `scratch`, printing to `printer`.
int run(const fs::path &scratch, const std::string &printer) {
  return run_program(scratch,
                     {"--script", (scratch / "keys.txt").string(), "--dump", (scratch / "dump.txt").string(),
                      "--printer", printer},
                     scratch / "stdout");
}

// The start of a session that a cut run then works in, at random: an
// interview, a rewrite of the sample, the workbook, the table of contents.
std::string session_start(std::mt19937 &rng) {
  static const char *const kStarts[] = {"{Wait 1}x1", "{Wait 1}x2SAMPLE{Enter}y", "{Wait 1}xFSAMPLE{Enter}y",
                                        "{Wait 1}x71SAMPLE{Enter}y"};
  return kStarts[rng() % std::size(kStarts)];
}

// After a run cut at a random key: the store lists what it keeps, the cut
// session's entry (when one was kept) is written back whole and reads as
// what it is (a plan `planwork export` takes, a financial plan `planwork
// finance` takes beside the sample), a narrative being typed when the
// keys ran out left an entry, and nothing half written is in the store.
std::string check_cut_entry(const fs::path &scratch, long &entries_checked) {
  std::string wrong;
  const fs::path work = scratch / "work";
  if (run_program(scratch, {"recover"}, scratch / "listing") != 0)
    return "planwork recover failed after the cut: " + tail_of(scratch / "stderr") + "\n";
  std::string listing = read_all(scratch / "listing");
  int cut_entries = 0;
  for (size_t start = 0, nl; (nl = listing.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string line = listing.substr(start, nl - start);
    if (line.find("the session was cut") == std::string::npos) continue;
    ++cut_entries;
    std::string n = std::to_string(std::atoi(line.c_str()));
    fs::path back = work / "CUTBACK.TXT";
    if (run_program(scratch, {"recover", n, back.filename().string()}, scratch / "out") != 0) {
      wrong += "the cut entry cannot be written back: " + line + "\n";
      continue;
    }
    if (line.find("financial workbook") != std::string::npos) {
      fs::copy_file(work / "SAMPLE.TXT", work / "CUTPLAN.TXT", fs::copy_options::overwrite_existing);
      fs::rename(back, work / "CUTPLAN.FIN");
      if (run_program(scratch, {"finance", "CUTPLAN.TXT", "--json"}, scratch / "out") != 0)
        wrong += "the cut workbook's companion is not one the program reads: " + tail_of(scratch / "stderr") + "\n";
      fs::remove(work / "CUTPLAN.TXT");
      fs::remove(work / "CUTPLAN.FIN");
    } else {
      if (fs::file_size(back) != kPlanSize) wrong += "the cut plan is not a plan image: " + line + "\n";
      else if (run_program(scratch, {"export", back.filename().string()}, scratch / "out") != 0)
        wrong += "the cut plan is not one the program reads: " + line + "\n";
      fs::remove(back);
    }
  }
  if (cut_entries > 1) wrong += "more than one cut session listed:\n" + listing;
  entries_checked += cut_entries;
  // A narrative with text typed on the last screen: it was kept.
  std::string dump = read_all(scratch / "dump.txt");
  size_t last = dump.rfind("screen\n");
  size_t unused = last == std::string::npos ? std::string::npos : dump.find("Unused:", last);
  if (unused != std::string::npos && unused < dump.find('\n', last + 7)) {  // on the top row
    long left = std::atol(dump.c_str() + unused + 7);
    if (left > 0 && left < 698 && cut_entries == 0) wrong += "a narrative was being typed, and nothing was kept\n";
  }
  std::error_code ec;
  for (fs::directory_iterator it(scratch / "state" / "planwork", ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.find_first_not_of("0123456789") != name.find('.') || (!name.ends_with(".data") && !name.ends_with(".info")))
      wrong += "left in the store: " + name + "\n";
  }
  return wrong;
}

// What is wrong with the files a run left in its work folder; empty when nothing.
std::string check_files(const fs::path &work) {
  std::string wrong;
  for (const auto &e : fs::recursive_directory_iterator(work)) {
    std::string name = e.path().filename().string();
    if (name.rfind(".planwork-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
      wrong += "temporary file left: " + e.path().string() + "\n";
    if (e.is_regular_file() && name.size() > 4 && name.substr(name.size() - 4) == ".TXT" &&
        e.file_size() != kPlanSize)
      wrong += "plan file of " + std::to_string(e.file_size()) + " bytes: " + e.path().string() + "\n";
  }
  return wrong;
}

constexpr char kUsage[] =
    "Usage: random_keys [--seconds S] [--runs N] [--seed N] [--keep DIR]\n"
    "Runs the program again and again on random key scripts, each in a scratch\n"
    "folder with the sample plan, and fails when a run ends with a status other\n"
    "than 0 or 3, leaves a plan file that is not 14,174 bytes or a temporary\n"
    "file, or writes outside its folder. One run in four starts a session and\n"
    "is cut at a random key; the entry it left must be written back whole.\n"
    "  --seconds S  run for S seconds (default 10)\n"
    "  --runs N     run N times instead\n"
    "  --seed N     the random seed (default: a new one, printed first)\n"
    "  --keep DIR   where a failing run's folder and key script are kept\n"
    "               (default: the system's temporary folder)\n";

}  // namespace

int main(int argc, char **argv) {
  double seconds = 10;
  long runs = -1;
  unsigned seed = std::random_device{}();
  fs::path keep = fs::temp_directory_path();
  for (int i = 1; i < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (a != "--seconds" && a != "--runs" && a != "--seed" && a != "--keep") {
      std::fprintf(stderr, "random_keys: unknown option '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "random_keys: %s needs a value\n%s", a.c_str(), kUsage);
      return 2;
    }
    const char *v = argv[i + 1];
    char *end = nullptr;
    if (a == "--keep") {
      keep = v;
      continue;
    }
    double n = std::strtod(v, &end);
    if (*v == '\0' || *end != '\0' || !(n >= 0) || (a != "--seconds" && n != static_cast<double>(static_cast<long>(n)))) {
      std::fprintf(stderr, "random_keys: %s needs a number, not '%s'\n%s", a.c_str(), v, kUsage);
      return 2;
    }
    if (a == "--seconds") seconds = n;
    else if (a == "--runs") runs = static_cast<long>(n);
    else seed = static_cast<unsigned>(n);
  }
  const fs::path sample = fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT";
  const fs::path base = fs::temp_directory_path() / ("planwork-random-" + std::to_string(getpid()));
  fs::create_directories(base);
  std::vector<Watched> watched = {{PLANWORK_BUILD_DIR, "", {}}, {fs::temp_directory_path(), "planwork", {}}};
  // The recovery store where it would be without the run's own state folder.
  if (const char *home = std::getenv("HOME")) watched.push_back({fs::path(home) / ".local" / "state", "planwork", {}});
  if (const char *state = std::getenv("XDG_STATE_HOME")) watched.push_back({state, "planwork", {}});
  for (Watched &w : watched) w.before = names_in(w.dir, w.containing);

  std::printf("random_keys: seed %u\n", seed);
  std::mt19937 rng(seed);
  const char *const printers[] = {"printout.txt", "plan.pdf", "|cat > piped.txt", "|exit 3"};
  auto start = std::chrono::steady_clock::now();
  long done = 0, cut_runs = 0, cut_entries_checked = 0;
  int failures = 0;
  while (runs < 0 ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds
                  : done < runs) {
    fs::path scratch = base / ("run-" + std::to_string(done));
    for (const char *sub : {"work", "home", "state", "tmp"}) fs::create_directories(scratch / sub);
    fs::copy_file(sample, scratch / "work" / "SAMPLE.TXT");
    // One run in four works in a session from its start and is cut (its
    // keys run out) at a random key, and its entry is checked.
    const bool cut_case = rng() % 4 == 0;
    std::string script = cut_case ? session_start(rng) + random_script(rng) : random_script(rng);
    std::ofstream(scratch / "keys.txt", std::ios::binary) << script;
    const char *printer = printers[rng() % std::size(printers)];
    int status = run(scratch, printer);
    std::string wrong;
    if (status != 0 && status != 3) wrong += "exit status " + std::to_string(status) + "\n";
    wrong += check_files(scratch / "work");
    if (cut_case && status == 3) {
      ++cut_runs;
      wrong += check_cut_entry(scratch, cut_entries_checked);
    }
    for (const Watched &w : watched)
      for (const std::string &name : names_in(w.dir, w.containing))
        if (!w.before.count(name)) wrong += "written outside the scratch directory: " + (w.dir / name).string() + "\n";
    ++done;
    if (wrong.empty()) {
      fs::remove_all(scratch);
      continue;
    }
    ++failures;
    fs::path kept = keep / ("planwork-random-failure-" + std::to_string(seed) + "-" + std::to_string(done));
    std::error_code ec;
    fs::rename(scratch, kept, ec);
    if (ec) fs::copy(scratch, kept, fs::copy_options::recursive, ec);
    std::printf("run %ld (printer %s) failed, kept in %s:\n%s%s\n", done, printer, kept.c_str(), wrong.c_str(),
                tail_of(kept / "stderr").c_str());
    if (failures >= 3) break;
  }
  fs::remove_all(base);
  std::printf("random_keys: %ld runs (%ld cut at a random key in a session, %ld kept entries written back and read), %d failed\n",
              done, cut_runs, cut_entries_checked, failures);
  return failures == 0 ? 0 : 1;
}
