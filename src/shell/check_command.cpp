// planwork check: the findings of the plan check, with its financial plan
// when it has one, one line each, and a count.
#include "shell/check_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "check/check.h"
#include "finance/forecast.h"
#include "plan/companion_file.h"
#include "plan/plan_files.h"
#include "platform/files.h"

namespace {

constexpr char kUsage[] = "Usage: planwork check PLANFILE [--rules FILE]";

int usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork check: %s\n%s\n", msg.c_str(), kUsage);
  return 2;
}

int failure(const std::string &msg) {
  std::fprintf(stderr, "planwork check: %s\n", msg.c_str());
  return 1;
}

}  // namespace

int check_command(int argc, char **argv) {
  const char *file = nullptr;
  std::string rules_path;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rules") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return usage_error("--rules needs a file");
      rules_path = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option '" + a + "'");
    } else if (!file) {
      file = argv[i];
    } else {
      return usage_error("one plan file only");
    }
  }
  if (!file) return usage_error("a plan file is needed");

  Rules rules;
  std::string refusal;
  if (!load_rules(rules_path, rules, refusal)) return failure(refusal);
  errno = 0;
  if (!open_plan_from(file)) {
    int err = errno;
    return failure(std::string("cannot read plan file '") + file + "'" + (err ? ": " : "") +
                   (err ? file_problem(err) : ""));
  }
  // With a financial plan beside it (NAME.FIN), the forecast's checks too.
  Assumptions a;
  std::string error;
  CompanionStatus companion = read_companion(file, plan, a, error);
  if (companion == CompanionStatus::refused) return failure(error);
  Forecast f;
  if (companion == CompanionStatus::read) compute_forecast(a, plan, f);
  bool with_finance = companion == CompanionStatus::read;
  std::vector<Finding> findings = check_plan(plan, with_finance ? &a : nullptr, with_finance ? &f : nullptr, rules);
  for (const Finding &f : findings) std::printf("%s\n", finding_line(f).c_str());
  StressTally stresses = stress_tally(findings, rules);
  std::printf("%s\n", findings_summary(findings, rules, with_finance ? &stresses : nullptr).c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return failure(std::string("cannot write the findings: ") + std::strerror(errno));
  return has_error(findings) ? 1 : 0;
}
