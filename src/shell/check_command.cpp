// planwork check: the findings of the plan check, with its financial plan
// when it has one, one line each, and a count; of several plans, a block a
// plan headed by its file name.
#include "shell/check_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/check.h"
#include "finance/forecast.h"
#include "plan/companion_file.h"
#include "plan/plan_files.h"
#include "platform/files.h"

namespace {

constexpr char kUsage[] = "Usage: planwork check PLANFILE... [--rules FILE]";

int usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork check: %s\n%s\n", msg.c_str(), kUsage);
  return 2;
}

void say(const std::string &msg) { std::fprintf(stderr, "planwork check: %s\n", msg.c_str()); }

int failure(const std::string &msg) {
  say(msg);
  return 1;
}

enum class Outcome { passed, errors, unread };

// The findings of one plan on standard output, and their count; unread,
// with `why`, when the plan or its financial plan cannot be read.
Outcome check_one(const char *file, const Rules &rules, FolderNames &folders, std::string &why) {
  errno = 0;
  if (!open_plan_from(file)) {
    int err = errno;
    why = std::string("cannot read plan file '") + file + "'" + (err ? ": " : "") + (err ? file_problem(err) : "");
    return Outcome::unread;
  }
  // With a financial plan beside it (NAME.FIN), the forecast's checks too.
  Assumptions a;
  CompanionStatus companion = read_companion(file, plan, a, why, &folders);
  if (companion == CompanionStatus::refused) return Outcome::unread;
  Forecast f;
  if (companion == CompanionStatus::read) compute_forecast(a, plan, f);
  bool with_finance = companion == CompanionStatus::read;
  std::vector<Finding> findings = check_plan(plan, with_finance ? &a : nullptr, with_finance ? &f : nullptr, rules);
  for (const Finding &f : findings) std::printf("%s\n", finding_line(f).c_str());
  StressTally stresses = stress_tally(findings, rules);
  std::printf("%s\n", findings_summary(findings, rules, with_finance ? &stresses : nullptr).c_str());
  return has_error(findings) ? Outcome::errors : Outcome::passed;
}

}  // namespace

int check_command(int argc, char **argv) {
  std::vector<const char *> files;
  std::string rules_path;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rules") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return usage_error("--rules needs a file");
      rules_path = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option '" + a + "'");
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) return usage_error("a plan file is needed");

  Rules rules;
  std::string refusal;
  if (!load_rules(rules_path, rules, refusal)) return failure(refusal);
  // Several plans: a block each, headed by its file name, a blank line between.
  FolderNames folders;  // each folder read once, however many plans it holds
  int status = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    if (files.size() > 1) std::printf("%s%s:\n", i ? "\n" : "", files[i]);
    std::string why;
    Outcome outcome = check_one(files[i], rules, folders, why);
    if (outcome != Outcome::passed) status = 1;
    if (outcome != Outcome::unread) continue;
    say(why);
    if (files.size() == 1) return 1;
    std::printf("not checked: %s\n", why.c_str());
  }
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return failure(std::string("cannot write the findings: ") + std::strerror(errno ? errno : EIO));
  return status;
}
