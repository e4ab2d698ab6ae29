// planwork finance PLANFILE --json | --csv [--scenario NAME]: the forecast
// of the plan's companion file (or of one of its scenarios) on standard output.
#include "shell/finance_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "finance/forecast.h"
#include "finance/report.h"
#include "finance/scenarios.h"
#include "plan/companion_file.h"
#include "plan/plan_files.h"

namespace {

int usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork: finance: %s\nUsage: planwork finance PLANFILE --json | --csv [--scenario NAME]\n", msg.c_str());
  return 2;
}

int failure(const std::string &msg) {
  std::fprintf(stderr, "planwork: finance: %s\n", msg.c_str());
  return 1;
}

}  // namespace

int finance_command(int argc, char **argv) {
  const char *file = nullptr;
  const char *scenario = nullptr;
  enum { none, json, csv } format = none;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--scenario") {
      if (scenario) return usage_error("--scenario, once");
      if (i + 1 >= argc) return usage_error("--scenario needs the name of a scenario");
      scenario = argv[++i];
    } else if (a == "--json" || a == "--csv") {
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
  // One scenario's whole report, or the forecast with every scenario's figures.
  const Scenario *changes = nullptr;
  if (scenario && !(changes = find_scenario(a, scenario)))
    return failure("the financial plan of '" + std::string(file) + "' has no scenario named '" + scenario + "'");
  Forecast f;
  compute_forecast(a, plan, f, changes ? *changes : Scenario{});
  std::string text = format == csv ? forecast_csv(a, f)
                                   : forecast_json(a, f, changes ? std::vector<ScenarioFigures>{} : scenarios_figures(a, plan));
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return failure(std::string("cannot write the report: ") + std::strerror(errno));
  return 0;
}
