// planwork print PLANFILE... [--lines N] [--pdf OUT]: the pages of "Print A
// Hard Copy" of each plan in turn on standard output, or as PDFs, with no
// terminal and no questions.
#include "shell/print_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/printer_charset.h"
#include "output/pdf_library.h"
#include "output/pdf_printer.h"
#include "output/plan_job.h"
#include "plan/companion_file.h"
#include "plan/document_target.h"
#include "plan/plan_files.h"
#include "platform/files.h"
#include "platform/visible.h"

namespace {

int print_usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork print: %s\nUsage: planwork print PLANFILE... [--lines N] [--pdf OUT|DIR/]\n", msg.c_str());
  return 2;
}

// The pages of the plan as a PDF in `out`, which they replace, laid out as
// a PDF printer destination lays out a job.
int print_to_pdf(const char *out, long lines, const Assumptions *finance) {
  PrintJob job(pdf_job_open(out), static_cast<int>(lines));
  if (!job.printer_stream) {
    std::fprintf(stderr, "planwork print: cannot write the PDF '%s': its folder is missing or not writable\n", out);
    return 1;
  }
  print_plan_job(job, plan, finance);
  errno = 0;
  bool saved = pdf_job_close(job.printer_stream, job.page_lines - 2, PdfNaming::replace);
  int err = errno;
  if (!saved) {
    std::fprintf(stderr, "planwork print: cannot write the PDF '%s': %s\n", out,
                 err                              ? file_problem(err)
                 : !pdf_library_missing().empty() ? pdf_library_missing().c_str()
                                                  : "the PDF library failed");
    return 1;
  }
  return 0;
}

// True when the --pdf operand names a folder: it ends in "/" or is one.
bool names_folder(const std::string &out) {
  struct stat st;
  return (!out.empty() && out.back() == '/') || (::stat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// FOLDER/NAME.pdf for the plan file FOLDER2/NAME.TXT.
std::string pdf_in_folder(std::string folder, const std::string &plan_file) {
  if (folder.back() != '/') folder += '/';
  std::string name = plan_file.substr(plan_file.find_last_of('/') + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return folder + name + ".pdf";
}

}  // namespace

int print_command(int argc, char **argv) {
  std::vector<const char *> files;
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
    } else if (a == "--printer-charset") {
      std::optional<PrinterCharset> c = i + 1 < argc ? parse_printer_charset(argv[i + 1]) : std::nullopt;
      if (!c) return print_usage_error("--printer-charset needs utf8 or cp437");
      printer_charset = *c;
      ++i;
    } else if (a == "--pdf") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return print_usage_error("--pdf needs a file name");
      pdf = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return print_usage_error("unknown option '" + a + "'");
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) return print_usage_error("a plan file is needed");
  const bool pdf_folder = pdf && names_folder(pdf);
  if (pdf && files.size() > 1 && !pdf_folder)
    return print_usage_error("several plans make several PDFs: --pdf needs a folder (ending in /)");

  if (!pdf) make_stdout_visible_on_terminal();
  int status = 0;
  FolderNames folders;  // each folder read once, however many plans it holds
  for (const char *file : files) {  // each plan in turn; one that cannot be read is skipped
    errno = 0;
    if (!open_plan_from(file)) {
      int err = errno;
      std::fprintf(stderr, "planwork print: cannot read plan file '%s'%s%s\n", file, err ? ": " : "",
                   err ? file_problem(err) : "");
      status = 1;
      continue;
    }
    // Its financial plan after it; one that cannot be read is said, and the
    // plan prints without it.
    Assumptions finance;
    std::string refusal;
    CompanionStatus companion = read_companion(file, plan, finance, refusal, &folders);
    if (companion == CompanionStatus::refused)
      std::fprintf(stderr, "planwork print: %s; '%s' prints without its financial plan\n", refusal.c_str(), file);
    const Assumptions *with = companion == CompanionStatus::read ? &finance : nullptr;
    if (pdf) {
      std::string out = pdf_folder ? pdf_in_folder(pdf, file) : pdf;
      if (std::string why = document_target_refusal(out, file); !why.empty()) {
        std::fprintf(stderr, "planwork print: cannot write the PDF '%s': %s\n", out.c_str(), why.c_str());
        status = 1;
      } else if (print_to_pdf(out.c_str(), lines, with) != 0) {
        status = 1;
      }
      continue;
    }
    PrintJob job(charset_stream(stdout), static_cast<int>(lines));
    errno = 0;
    print_plan_job(job, plan, with);
    // A write that failed while the pages were printed (a printout longer
    // than the stream's buffer) leaves its reason in errno.
    int failed = std::ferror(job.printer_stream) || std::ferror(stdout) ? errno : 0;
    errno = 0;
    bool written = close_charset_stream(job.printer_stream, stdout);
    if (!written || std::fflush(stdout) != 0 || std::ferror(stdout)) {  // no later plan would fare better
      int why = errno ? errno : failed ? failed : EIO;
      std::fprintf(stderr, "planwork print: cannot write the printout: %s\n", std::strerror(why));
      return 1;
    }
  }
  return status;
}
