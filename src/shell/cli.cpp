#include "shell/cli.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/pdf_printer.h"
#include "output/plan_print.h"
#include "output/printer.h"
#include "plan/plan_files.h"
#include "shell/json_commands.h"
#include "shell/options.h"

Options options;

void print_help(std::FILE *out) {
  std::fputs(
      "Usage: planwork [OPTIONS]\n"
      "       planwork print PLANFILE [--lines N] [--pdf OUT]\n"
      "       planwork export PLANFILE\n"
      "       planwork import JSONFILE PLANFILE\n"
      "A keyboard-driven business-plan writer for the terminal.\n"
      "\n"
      "Options:\n"
      "  --script FILE    run without a terminal, keys from FILE (- = standard input)\n"
      "  --dump FILE      with --script: where screen snapshots go (default standard output)\n"
      "  --printer DEST   where print jobs go: a file (appended; default printout.txt)\n"
      "                   or |COMMAND to pipe each job to a shell command\n"
      "                   or NAME.pdf for a PDF of every job (NAME-2.pdf, ... when taken)\n"
      "  --mono           behave as on a monochrome display\n"
      "  --sound MODE     the speaker's tones: speaker (through the sound server),\n"
      "                   bell (the terminal bell, once a tone), off, or auto (the\n"
      "                   default: the bell over SSH, else the speaker when a sound\n"
      "                   server answers, else off); wav:FILE records them into a\n"
      "                   WAV file, with --script too (where the rest are silent)\n"
      "  --help           show this help\n"
      "  --version        show the version\n"
      "\n"
      "Commands:\n"
      "  print PLANFILE [--lines N] [--pdf OUT]\n"
      "                   write the printed plan to standard output, exactly as\n"
      "                   \"Print A Hard Copy\" prints it with N lines per page\n"
      "                   (default 66); with --pdf, as a PDF in OUT (replaced)\n"
      "  export PLANFILE  write the plan as JSON text to standard output\n"
      "  import JSONFILE PLANFILE\n"
      "                   write a plan file from JSON text (- = standard input);\n"
      "                   a field that breaks the plan's rules is named and\n"
      "                   nothing is written\n"
      "\n"
      "Exit status: 0 after the menu's exit choice, 3 when a key script runs out,\n"
      "2 for a usage error, 1 for any other failure.\n",
      out);
}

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
                 err ? std::strerror(err) : "the PDF library failed");
    return 1;
  }
  return 0;
}

// planwork print PLANFILE [--lines N] [--pdf OUT]: the pages of "Print A
// Hard Copy" on standard output, or as a PDF in OUT, with no terminal and
// no questions.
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

}  // namespace

int run_subcommand(int argc, char **argv) {
  if (std::strcmp(argv[0], "print") == 0) return print_command(argc, argv);
  if (std::strcmp(argv[0], "export") == 0) return export_command(argc, argv);
  if (std::strcmp(argv[0], "import") == 0) return import_command(argc, argv);
  std::fprintf(stderr, "planwork: unknown command '%s'\nTry 'planwork --help'.\n", argv[0]);
  return 2;
}
