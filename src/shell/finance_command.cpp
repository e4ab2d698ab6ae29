// planwork finance PLANFILE --json | --csv: the forecast of the plan's
// companion file on standard output.
#include "shell/finance_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "finance/forecast.h"
#include "finance/report.h"
#include "plan/companion_file.h"
#include "plan/plan_files.h"

namespace {

int usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork: finance: %s\nUsage: planwork finance PLANFILE --json | --csv\n", msg.c_str());
  return 2;
}

int failure(const std::string &msg) {
  std::fprintf(stderr, "planwork: finance: %s\n", msg.c_str());
  return 1;
}

}  // namespace

int finance_command(int argc, char **argv) {
  const char *file = nullptr;
  enum { none, json, csv } format = none;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--json" || a == "--csv") {
      if (format != none) return usage_error("--json or --csv, once");
      format = a == "--json" ? json : csv;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option '" + a + "'");
    } else if (!file) {
      file = argv[i];
    } else {
      return usage_error("one plan file only");
    }
  }
  if (!file) return usage_error("a plan file is needed");
  if (format == none) return usage_error("--json or --csv is needed");
  errno = 0;
  if (!open_plan_from(file)) {
    int err = errno;
    return failure(std::string("cannot read plan file '") + file + "'" + (err ? ": " : "") +
                   (err ? std::strerror(err) : ""));
  }
  Assumptions a;
  std::string error;
  switch (read_companion(file, plan, a, error)) {
    case CompanionStatus::absent:
      return failure("the plan '" + std::string(file) + "' has no financial plan (no " + companion_path(file) + ")");
    case CompanionStatus::refused:
      return failure(error);
    case CompanionStatus::read:
      break;
  }
  Forecast f;
  compute_forecast(a, plan, f);
  std::string text = format == json ? forecast_json(a, f) : forecast_csv(a, f);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return failure(std::string("cannot write the report: ") + std::strerror(errno));
  return 0;
}
