// planwork print PLANFILE [--lines N] [--pdf OUT]: the pages of "Print A
// Hard Copy" on standard output, or as a PDF, with no terminal and no questions.
#include "shell/print_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/pdf_library.h"
#include "output/pdf_printer.h"
#include "output/plan_print.h"
#include "output/printer.h"
#include "plan/plan_files.h"

namespace {

int print_usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork print: %s\nUsage: planwork print PLANFILE [--lines N] [--pdf OUT]\n", msg.c_str());
  return 2;
}

// The pages of the plan as a PDF in `out`, which they replace, laid out as
// a PDF printer destination lays out a job.
int print_to_pdf(const char *out) {
  printer_stream = pdf_job_open(out);
  if (!printer_stream) {
    std::fprintf(stderr, "planwork print: cannot write the PDF '%s': its folder is missing or not writable\n", out);
    return 1;
  }
  print_plan_pages();
  errno = 0;
  bool saved = pdf_job_close(printer_stream, page_lines - 2, PdfNaming::replace);
  int err = errno;
  printer_stream = nullptr;
  if (!saved) {
    std::fprintf(stderr, "planwork print: cannot write the PDF '%s': %s\n", out,
                 err                                  ? std::strerror(err)
                 : !pdf_library_missing().empty() ? pdf_library_missing().c_str()
                                                  : "the PDF library failed");
    return 1;
  }
  return 0;
}

}  // namespace

int print_command(int argc, char **argv) {
  const char *file = nullptr;
  const char *pdf = nullptr;
  long lines = 66;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--lines") {
      if (i + 1 >= argc) return print_usage_error("--lines needs a number");
      const char *v = argv[++i];
      char *end = nullptr;
      errno = 0;
      lines = std::strtol(v, &end, 10);
      if (*v == '\0' || *end != '\0' || errno != 0 || lines < 0 || lines > 9999)
        return print_usage_error(std::string("--lines needs a number from 0 to 9999, not '") + v + "'");
    } else if (a == "--pdf") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return print_usage_error("--pdf needs a file name");
      pdf = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return print_usage_error("unknown option '" + a + "'");
    } else if (!file) {
      file = argv[i];
    } else {
      return print_usage_error("one plan file only");
    }
  }
  if (!file) return print_usage_error("a plan file is needed");
  errno = 0;
  if (!open_plan_from(file)) {
    int err = errno;
    std::fprintf(stderr, "planwork print: cannot read plan file '%s'%s%s\n", file, err ? ": " : "",
                 err ? std::strerror(err) : "");
    return 1;
  }
  page_lines = static_cast<int16_t>(lines + 2);
  if (pdf) return print_to_pdf(pdf);
  printer_stream = stdout;
  print_plan_pages();
  printer_stream = nullptr;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "planwork print: cannot write the printout: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
