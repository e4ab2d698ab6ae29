// planwork report PLANFILE [--pdf OUT] [--paper a4] [--md OUT] [--docx OUT]
// [--check] [--rules FILE]: the typeset plan, with no terminal and no questions.
#include "shell/report_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "check/check.h"
#include "finance/forecast.h"
#include "plan/companion_file.h"
#include "plan/document_target.h"
#include "plan/plan_files.h"
#include "report/report.h"

namespace {

// Arguments are settled first, then the output names, the plan, its financial plan and the
// optional check, and the documents are written last. Any failure before that point returns with
// no document written. One basis from prepare_report feeds both the check and the document, and
// one ReportDocument feeds all the writers, so the formats asked for share the same content.
// Status 2 means a wrong command line, 1 a failure.
constexpr const char *kUsage =
    "Usage: planwork report PLANFILE --pdf OUT [--paper letter|a4] [--md OUT] [--docx OUT] [--check] [--rules FILE]";

int report_usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork report: %s\n%s\n", msg.c_str(), kUsage);
  return 2;
}

int failure(const std::string &msg) {
  std::fprintf(stderr, "planwork report: %s\n", msg.c_str());
  return 1;
}

// With --check: the errors of the plan check named on standard error, and
// the sentence that no document is made; empty when it finds none.
std::string check_refusal(const char *file, const std::vector<Finding> &findings) {
  // Findings of lesser severity neither stop the report nor get printed here.
  if (!has_error(findings)) return {};
  size_t errors = 0;
  for (const Finding &f : findings)
    if (f.severity == Severity::error) {
      std::fprintf(stderr, "planwork report: %s\n", finding_line(f).c_str());
      ++errors;
    }
  // Two errors give "the plan check finds 2 errors, so no document is made of" and the file's
  // name; the caller prints it after the findings themselves.
  return "the plan check finds " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
         ", so no document is made of " + file;
}

}  // namespace

int report_command(int argc, char **argv) {
  const char *file = nullptr, *pdf = nullptr, *md = nullptr, *docx = nullptr;
  std::string rules_path;
  bool check = false;
  PaperSize paper = paper_letter;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The next argument as this option's value, null when it is missing or empty. It is looked up
    // for every argument but used up only by the options that step `i` past it. A leading dash is
    // accepted, which lets "--pdf -" name standard output.
    const char *v = i + 1 < argc && argv[i + 1][0] != '\0' ? argv[i + 1] : nullptr;
    // The three options share one branch, and the conditional below selects which pointer is set.
    // A repeated option keeps its last value.
    if (a == "--pdf" || a == "--md" || a == "--docx") {
      if (!v) return report_usage_error(a + " needs a file name");
      (a == "--pdf" ? pdf : a == "--md" ? md : docx) = v;
      ++i;
    } else if (a == "--paper") {
      if (!v) return report_usage_error("--paper needs letter or a4");
      std::string name = v;
      if (name == "a4" || name == "A4") paper = paper_a4;
      else if (name != "letter") return report_usage_error("unknown paper '" + name + "' (letter or a4)");
      ++i;
    } else if (a == "--check") {
      check = true;
    } else if (a == "--rules") {
      if (!v) return report_usage_error("--rules needs a file");
      rules_path = v;
      // Naming a rules file turns the check on, with or without --check.
      check = true;
      ++i;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is not taken as an option and falls through to the plan file's place.
      return report_usage_error("unknown option '" + a + "'");
    } else if (!file) {
      file = argv[i];
    } else {
      return report_usage_error("one plan file only");
    }
  }
  if (!file) return report_usage_error("a plan file is needed");
  if (!pdf && !md && !docx) return report_usage_error("--pdf OUT, --md OUT or --docx OUT is needed");
  // "-" is standard output, whatever file of that name the folder holds.
  for (const char *out : {pdf, md, docx})
    if (std::string why = out && std::string_view(out) != "-" ? document_target_refusal(out, file) : "";
        !why.empty())
      return failure(std::string("cannot write the document to '") + out + "': " + why);
  // Cleared so that a failure without a system reason ends after the file's name, with no stale
  // text added.
  errno = 0;
  if (!open_plan_from(file)) {
    int err = errno;
    return failure(std::string("cannot read plan file '") + file + "'" + (err ? ": " : "") + (err ? file_problem(err) : ""));
  }
  Assumptions assumptions;
  std::string error;
  CompanionStatus companion = read_companion(file, plan, assumptions, error);
  // A financial plan that exists but is refused stops the report. An absent one leaves the pointer
  // below null, and the report goes on without it.
  if (companion == CompanionStatus::refused) return failure(companion_path(file) + ": " + error);
  const Assumptions *financial_plan = companion == CompanionStatus::read ? &assumptions : nullptr;
  ReportBasis basis;
  if (!prepare_report(plan, financial_plan, rules_path, check, basis, error)) return failure(error);
  // A problem with the rules is a warning here: the document is still made, without the parts the
  // message names.
  if (!basis.rules_problem.empty())
    std::fprintf(stderr, "planwork report: %s; the document has no loan summary and no Sensitivity section\n",
                 basis.rules_problem.c_str());
  // Runs before the first writer, so a plan with errors leaves the output files untouched.
  if (check) {
    if (std::string refusal = check_refusal(file, basis.findings); !refusal.empty()) return failure(refusal);
  }
  ReportDocument doc = report_document(plan, financial_plan, basis);
  // The writers run in the order PDF, Markdown, DOCX and the first failure ends the command;
  // documents already written stay.
  if (pdf && !write_report_pdf(pdf, doc, paper, error)) return failure(error);
  if (md && !write_report_markdown(md, doc, error)) return failure(error);
  if (docx && !write_report_docx(docx, doc, error)) return failure(error);
  return 0;
}
