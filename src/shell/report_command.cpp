// planwork report PLANFILE --pdf OUT [--paper a4] [--check] | --md OUT: the
// typeset plan, with no terminal and no questions.
#include "shell/report_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "plan/plan_files.h"
#include "report/report.h"

namespace {

constexpr const char *kUsage = "Usage: planwork report PLANFILE --pdf OUT [--paper letter|a4] [--check] [--md OUT]";

int report_usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork report: %s\n%s\n", msg.c_str(), kUsage);
  return 2;
}

}  // namespace

int report_command(int argc, char **argv) {
  const char *file = nullptr, *pdf = nullptr, *md = nullptr;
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
  errno = 0;
  if (!open_plan_from(file)) {
    int err = errno;
    std::fprintf(stderr, "planwork report: cannot read plan file '%s'%s%s\n", file, err ? ": " : "",
                 err ? std::strerror(err) : "");
    return 1;
  }
  std::string error;
  if (pdf && !write_report_pdf(pdf, error)) {
    std::fprintf(stderr, "planwork report: %s\n", error.c_str());
    return 1;
  }
  if (md && !write_report_markdown(md, error)) {
    std::fprintf(stderr, "planwork report: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
