// planwork finance PLANFILE... --json | --csv [--scenario NAME]: the forecast
// of each plan's companion file (or of one of its scenarios) on standard
// output; several plans as one JSON array or one CSV.
#include "shell/finance_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "finance/forecast.h"
#include "finance/report.h"
#include "finance/scenarios.h"
#include "plan/companion_file.h"
#include "plan/plan_files.h"
#include "platform/files.h"

namespace {

int usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork: finance: %s\nUsage: planwork finance PLANFILE... --json | --csv [--scenario NAME]\n",
               msg.c_str());
  return 2;
}

void say(const std::string &msg) { std::fprintf(stderr, "planwork: finance: %s\n", msg.c_str()); }

int failure(const std::string &msg) {
  say(msg);
  return 1;
}

enum class Format { none, json, csv };

// One plan's report (of `scenario` when one is named) in `text`; false with
// the one line that says why there is none in `error`.
bool plan_report(const char *file, Format format, const char *scenario, FolderNames &folders, std::string &text,
                 std::string &error) {
  errno = 0;
  if (!open_plan_from(file)) {
    int err = errno;
    error = std::string("cannot read plan file '") + file + "'" + (err ? ": " : "") + (err ? file_problem(err) : "");
    return false;
  }
  Assumptions a;
  switch (read_companion(file, plan, a, error, &folders)) {
    case CompanionStatus::absent:
      error = "the plan '" + std::string(file) + "' has no financial plan (no " + companion_path(file) + ")";
      return false;
    case CompanionStatus::refused:
      return false;
    case CompanionStatus::read:
      break;
  }
  // One scenario's whole report, or the forecast with every scenario's figures.
  const Scenario *changes = nullptr;
  if (scenario && !(changes = find_scenario(a, scenario))) {
    error = "the financial plan of '" + std::string(file) + "' has no scenario named '" + scenario + "'";
    return false;
  }
  Forecast f;
  compute_forecast(a, plan, f, changes ? *changes : Scenario{});
  text = format == Format::csv ? forecast_csv(a, f)
                               : forecast_json(a, f, changes ? std::vector<ScenarioFigures>{} : scenarios_figures(a, plan));
  return true;
}

std::string json_quoted(const std::string &s) {
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string csv_field(const std::string &s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Several plans' reports as finance.md has them: a JSON array of
// {"plan", "report"} or {"plan", "error"}, or one CSV with a plan column.
// A CSV header is written again before a plan whose months differ from the
// ones above it, so that every row reads under its own months.
std::string many_reports(const std::vector<const char *> &files, Format format, const char *scenario, bool &failed) {
  FolderNames folders;  // each folder read once, however many plans it holds
  std::string out = format == Format::json ? "[" : "";
  std::string header;  // the CSV's month columns in force
  for (size_t i = 0; i < files.size(); ++i) {
    std::string text, error;
    bool ok = plan_report(files[i], format, scenario, folders, text, error);
    if (!ok) {
      say(error);
      failed = true;
    }
    if (format == Format::json) {
      while (!text.empty() && text.back() == '\n') text.pop_back();
      out += std::string(i ? ",\n " : "\n ") + "{\"plan\": " + json_quoted(files[i]) +
             (ok ? ", \"report\": " + text : ", \"error\": " + json_quoted(error)) + "}";
      continue;
    }
    if (!ok) continue;
    // Each line of the report, its own last one too, ends at a newline or at
    // the end of the text.
    auto line_end = [&](size_t at) { return std::min(text.find('\n', at), text.size()); };
    size_t header_end = line_end(0);
    if (text.compare(0, header_end, header) != 0 || header.empty()) {
      header = text.substr(0, header_end);
      out += "plan," + header + "\n";
    }
    std::string field = csv_field(files[i]) + ",";
    for (size_t at = header_end + 1; at < text.size();) {
      size_t end = line_end(at);
      out += field + text.substr(at, end - at) + "\n";
      at = end + 1;
    }
  }
  if (format == Format::json) out += "\n]\n";
  return out;
}

}  // namespace

int finance_command(int argc, char **argv) {
  std::vector<const char *> files;
  const char *scenario = nullptr;
  Format format = Format::none;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--scenario") {
      if (scenario) return usage_error("--scenario, once");
      if (i + 1 >= argc) return usage_error("--scenario needs the name of a scenario");
      scenario = argv[++i];
    } else if (a == "--json" || a == "--csv") {
      if (format != Format::none) return usage_error("--json or --csv, once");
      format = a == "--json" ? Format::json : Format::csv;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option '" + a + "'");
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) return usage_error("a plan file is needed");
  if (format == Format::none) return usage_error("--json or --csv is needed");
  std::string text;
  bool failed = false;
  if (files.size() == 1) {  // one plan: its report alone
    FolderNames folders;
    std::string error;
    if (!plan_report(files[0], format, scenario, folders, text, error)) return failure(error);
  } else {
    text = many_reports(files, format, scenario, failed);
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return failure(std::string("cannot write the report: ") + std::strerror(errno));
  return failed ? 1 : 0;
}
