// Whole-program runs on random keys: menu choices, answers, names, function
// keys, editing keys, waits, short runs and long ones, each in a scratch
// directory of its own with the sample plan in it. Every run must end with
// status 0 (the exit choice) or 3 (the keys ran out), every plan file left
// must be a whole plan image of 14,174 bytes, no temporary file may stay
// behind, and nothing may be written outside the scratch directory.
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

// Runs the program on the script in `scratch`; its exit status, or -1 for
// a run that had to be stopped, 128 + N for one ended by signal N.
int run(const fs::path &scratch, const std::string &printer) {
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir((scratch / "work").c_str()) != 0) _exit(125);
    setenv("HOME", (scratch / "home").c_str(), 1);
    setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
    setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
    int out = open((scratch / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open((scratch / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::string script = (scratch / "keys.txt").string(), dump = (scratch / "dump.txt").string();
    execl(PLANWORK_BINARY, PLANWORK_BINARY, "--script", script.c_str(), "--dump", dump.c_str(), "--printer",
          printer.c_str(), static_cast<char *>(nullptr));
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

std::string tail_of(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

constexpr char kUsage[] =
    "Usage: random_keys [--seconds S] [--runs N] [--seed N] [--keep DIR]\n"
    "Runs the program again and again on random key scripts, each in a scratch\n"
    "folder with the sample plan, and fails when a run ends with a status other\n"
    "than 0 or 3, leaves a plan file that is not 14,174 bytes or a temporary\n"
    "file, or writes outside its folder.\n"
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
  long done = 0;
  int failures = 0;
  while (runs < 0 ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds
                  : done < runs) {
    fs::path scratch = base / ("run-" + std::to_string(done));
    for (const char *sub : {"work", "home", "state", "tmp"}) fs::create_directories(scratch / sub);
    fs::copy_file(sample, scratch / "work" / "SAMPLE.TXT");
    std::string script = random_script(rng);
    std::ofstream(scratch / "keys.txt", std::ios::binary) << script;
    const char *printer = printers[rng() % std::size(printers)];
    int status = run(scratch, printer);
    std::string wrong;
    if (status != 0 && status != 3) wrong += "exit status " + std::to_string(status) + "\n";
    wrong += check_files(scratch / "work");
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
  std::printf("random_keys: %ld runs, %d failed\n", done, failures);
  return failures == 0 ? 0 : 1;
}
