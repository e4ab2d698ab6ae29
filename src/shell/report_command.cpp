// planwork report PLANFILE --pdf OUT [--paper a4] [--check] | --md OUT: the
// typeset plan, with no terminal and no questions.
#include "shell/report_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "check/check.h"
#include "finance/forecast.h"
#include "plan/companion_file.h"
#include "plan/document_target.h"
#include "plan/plan_files.h"
#include "report/report.h"

namespace {

constexpr const char *kUsage =
    "Usage: planwork report PLANFILE --pdf OUT [--paper letter|a4] [--check] [--rules FILE] [--md OUT]";

int report_usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork report: %s\n%s\n", msg.c_str(), kUsage);
  return 2;
}

}  // namespace

int failure(const std::string &msg) {
  std::fprintf(stderr, "planwork report: %s\n", msg.c_str());
  return 1;
}

// With --check: the error the plan check finds that stops the document, or
// an empty text when it finds none.
std::string check_refusal(const char *file, const Rules &rules, const Assumptions *financial_plan) {
  Forecast forecast;
  if (financial_plan) compute_forecast(*financial_plan, plan, forecast);
  std::vector<Finding> findings = check_plan(plan, financial_plan, financial_plan ? &forecast : nullptr, rules);
  if (!has_error(findings)) return {};
  size_t errors = 0;
  for (const Finding &f : findings)
    if (f.severity == Severity::error) {
      std::fprintf(stderr, "planwork report: %s\n", finding_line(f).c_str());
      ++errors;
    }
  return "the plan check finds " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
         ", so no document is made of " + file;
}

int report_command(int argc, char **argv) {
  const char *file = nullptr, *pdf = nullptr, *md = nullptr;
  std::string rules_path;
  bool check = false;
  report_paper = paper_letter;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char *v = i + 1 < argc && argv[i + 1][0] != '\0' ? argv[i + 1] : nullptr;
    if (a == "--pdf" || a == "--md") {
      if (!v) return report_usage_error(a + " needs a file name");
      (a == "--pdf" ? pdf : md) = v;
      ++i;
    } else if (a == "--paper") {
      if (!v) return report_usage_error("--paper needs letter or a4");
      std::string paper = v;
      if (paper == "a4" || paper == "A4") report_paper = paper_a4;
      else if (paper != "letter") return report_usage_error("unknown paper '" + paper + "' (letter or a4)");
      ++i;
    } else if (a == "--check") {
      check = true;
    } else if (a == "--rules") {
      if (!v) return report_usage_error("--rules needs a file");
      rules_path = v;
      check = true;
      ++i;
    } else if (a.size() > 1 && a[0] == '-') {
      return report_usage_error("unknown option '" + a + "'");
    } else if (!file) {
      file = argv[i];
    } else {
      return report_usage_error("one plan file only");
    }
  }
  if (!file) return report_usage_error("a plan file is needed");
  if (!pdf && !md) return report_usage_error("--pdf OUT or --md OUT is needed");
  for (const char *out : {pdf, md})
    if (std::string why = out ? document_target_refusal(out, file) : ""; !why.empty())
      return failure(std::string("cannot write the document to '") + out + "': " + why);
  errno = 0;
  if (!open_plan_from(file)) {
    int err = errno;
    return failure(std::string("cannot read plan file '") + file + "'" + (err ? ": " : "") + (err ? std::strerror(err) : ""));
  }
  Assumptions assumptions;
  std::string error;
  CompanionStatus companion = read_companion(file, plan, assumptions, error);
  if (companion == CompanionStatus::refused) return failure(companion_path(file) + ": " + error);
  const Assumptions *financial_plan = companion == CompanionStatus::read ? &assumptions : nullptr;
  // The rules: for the check, and for the financial plan's Sensitivity
  // section (its stress cases). Without --check a document is made all the
  // same when they cannot be read, without that section, and says so.
  Rules rules;
  bool have_rules = false;
  if (check || financial_plan) {
    std::string refusal;
    have_rules = load_rules(rules_path, rules, refusal);
    if (!have_rules && check) return failure(refusal);
    if (!have_rules)
      std::fprintf(stderr, "planwork report: %s; the document has no Sensitivity section\n", refusal.c_str());
  }
  if (check) {
    if (std::string refusal = check_refusal(file, rules, financial_plan); !refusal.empty()) return failure(refusal);
  }
  const Rules *stresses = have_rules ? &rules : nullptr;
  if (pdf && !write_report_pdf(plan, pdf, financial_plan, error, stresses)) return failure(error);
  if (md && !write_report_markdown(plan, md, financial_plan, error, stresses)) return failure(error);
  return 0;
}
