// The command line: the options, --help, and the table of subcommands.
#include "shell/cli.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/printer_charset.h"
#include "platform/sound.h"
#include "screenfile/screenfile.h"
#include "shell/check_command.h"
#include "shell/finance_command.h"
#include "shell/json_commands.h"
#include "shell/print_command.h"
#include "shell/recover_command.h"
#include "shell/report_command.h"

// Decides from the arguments whether the process ends with an exit status or the interactive
// program starts with `options` filled in. parse_command_line sets program_dir first, because
// data_file_paths reads it when a command looks for a data file. A first word without a leading
// dash then goes to run_subcommand, which finds its function in kSubcommands; the same table
// supplies the command parts of help_text. The exception is `finance` without --json or --csv,
// which stays in the option loop and opens the workbook.
Options options;

namespace {

// A subcommand: `planwork NAME ARGS`, run without the terminal. argv[0] is
// its name; it returns the exit status. `help` is its description in
// --help, one line of text a line.
struct Subcommand {
  // Compared whole and case-sensitively with the first word of the command line.
  const char *name;
  // Shown in --help only; the function behind `run` reads its arguments by itself.
  const char *args;
  // The last line must end with a newline too, since help_text puts nothing of its own between two
  // commands.
  const char *help;
  int (*run)(int argc, char **argv);
};

// --help lists the commands in this order, and a new entry here is enough to make a command both
// runnable and documented.
const Subcommand kSubcommands[] = {
    {"print", "PLANFILE... [--lines N] [--pdf OUT|DIR/]",
     "write the printed plan to standard output, exactly as\n"
     "\"Print A Hard Copy\" prints it with N lines per page\n"
     "(default 66), each plan in turn; with --pdf, as a PDF in\n"
     "OUT (replaced), or one PDF a plan in the folder DIR/;\n"
     "text in UTF-8, or the PC's bytes with --printer-charset cp437\n",
     print_command},
    {"export", "PLANFILE...", "write each plan as JSON text to standard output\n", export_command},
    {"import", "JSONFILE PLANFILE",
     "write a plan file from JSON text (- = standard input);\n"
     "a field that breaks the plan's rules is named and\n"
     "nothing is written\n",
     import_command},
    {"recover", "[N FILE]",
     "list what the recovery store keeps (unsaved interviews\n"
     "and rewrites, files a save replaced or Erase deleted);\n"
     "with N FILE, write entry N to FILE as a save writes it\n",
     recover_command},
    {"check", "PLANFILE... [--rules FILE]",
     "check the plan as a lender will: one line a finding\n"
     "(error:, warning:, note:), then their count, the stress\n"
     "cases the financial plan passes, and the date the\n"
     "lending rules hold from; exit status 1 when\n"
     "there is an error. The rules are RULES.JSON, found\n"
     "where the screen files are, or FILE. Several plans:\n"
     "a block each, headed by its file name\n",
     check_command},
    {"finance", "PLANFILE... [--json | --csv] [--scenario NAME]",
     "the financial workbook on the plan's financial plan (its\n"
     "companion file NAME.FIN), at once, with the options\n"
     "above; with --json or --csv, its forecast as JSON, or its\n"
     "statements as CSV, to standard output; --scenario NAME\n"
     "gives that scenario's forecast instead; several plans\n"
     "give one JSON array or one CSV with a plan column\n",
     finance_command},
    {"report", "PLANFILE [--pdf OUT] [--md OUT] [--docx OUT] [--check] [--rules FILE]",
     "make the plan a typeset document: cover, contents with\n"
     "page numbers, the loan summary, narratives, tables and\n"
     "totals, and the financial plan (NAME.FIN) with its\n"
     "assumptions when there is one; --pdf writes a PDF (US\n"
     "Letter, or A4 with --paper a4), --md the same document\n"
     "as Markdown (- = standard output), --docx a Word file\n"
     "(made by pandoc), one or more of them; --check makes\n"
     "nothing while the plan check finds an error; --rules FILE\n"
     "checks so against the lending rules in FILE\n",
     report_command},
};

// The column where the descriptions in --help begin.
constexpr size_t kHelpColumn = 19;

// Returning the status lets a caller report and leave in one statement.
int usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork: %s\nTry 'planwork --help'.\n", msg.c_str());
  return 2;
}

int run_subcommand(int argc, char **argv) {
  // argv[0] exists here, because parse_command_line calls this only when argc was above 1 before
  // the shift.
  for (const Subcommand &c : kSubcommands)
    if (std::strcmp(argv[0], c.name) == 0) return c.run(argc, argv);
  // An empty first argument ends here as well: it has no leading dash, and no entry has an empty
  // name.
  std::fprintf(stderr, "planwork: unknown command '%s'\nTry 'planwork --help'.\n", argv[0]);
  return 2;
}

// The folder the program itself lies in, where its screen files are sought.
std::string exe_dir(const char *argv0) {
  char buf[4096];
  // readlink adds no terminating zero, so the string below is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // Without a readable /proc link, the name the program was started by has to do.
  std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0);
  size_t slash = path.rfind('/');
  // "/usr/bin/planwork" gives "/usr/bin"; a bare "planwork" has no slash and gives ".", the
  // present directory.
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

std::string help_text() {
  std::string out;
  out += "Usage: planwork [OPTIONS]\n";
  // Seven spaces put each command under the text that follows "Usage: ".
  for (const Subcommand &c : kSubcommands) out += std::string("       planwork ") + c.name + " " + c.args + "\n";
  out +=
      "A keyboard-driven business-plan writer for the terminal.\n"
      "\n"
      "Options:\n"
      "  --script FILE    run without a terminal, keys from FILE (- = standard input)\n"
      "  --dump FILE      with --script: where screen snapshots go (default standard output)\n"
      "  --printer DEST   where print jobs go: a file (appended; default printout.txt)\n"
      "                   or |COMMAND to pipe each job to a shell command\n"
      "                   or NAME.pdf for a PDF of every job (NAME-2.pdf, ... when taken)\n"
      "  --printer-charset utf8|cp437\n"
      "                   text printouts in UTF-8 (the default) or the PC's raw bytes\n"
      "  --mono           behave as on a monochrome display\n"
      "  --sound MODE     the speaker's tones: speaker (through the sound server),\n"
      "                   bell (the terminal bell, once a tune or alarm), off, or\n"
      "                   auto (the default: the bell over SSH, else the speaker\n"
      "                   when a sound server answers, else off); wav:FILE records\n"
      "                   them into a WAV file, with --script too (where the rest\n"
      "                   are silent)\n"
      "  --help           show this help\n"
      "  --version        show the version\n"
      "\n"
      "Commands:\n";
  for (const Subcommand &c : kSubcommands) {
    // The description needs two spaces after the head to share its line, so the head may have at
    // most 17 characters. "  recover [N FILE]" has 18, and 18 + 2 is above 19, so its description
    // begins on the next line.
    std::string head = std::string("  ") + c.name + " " + c.args;
    // A short head takes the first line of the description beside it.
    head += head.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - head.size(), ' ') : "\n" + std::string(kHelpColumn, ' ');
    std::string text = head;
    for (const char *p = c.help; *p; ++p) {
      text += *p;
      // Indents after each newline but the last, so the next command's head starts at the left
      // edge.
      if (*p == '\n' && p[1]) text += std::string(kHelpColumn, ' ');
    }
    out += text;
  }
  out +=
      "\n"
      "Exit status: 0 after the menu's exit choice, 3 when a key script runs out,\n"
      "2 for a usage error, 1 for any other failure.\n";
  return out;
}

namespace {

// 0 when standard output took `text` whole; else the write error said, 1.
int written_out(const std::string &text, const char *what) {
  // Cleared so that a value left by an earlier call is not reported as the reason; if the failure
  // sets none, EIO stands in below.
  errno = 0;
  // fwrite may only fill the buffer, so a full disk can first show at the flush; without it the
  // status would be 0 for lost output.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 &&
      !std::ferror(stdout))
    return 0;
  std::fprintf(stderr, "planwork: cannot write %s: %s\n", what, std::strerror(errno ? errno : EIO));
  return 1;
}

// True for `planwork finance PLANFILE ...` without --json or --csv: the
// financial workbook itself, which takes the interactive program's options.
bool asks_for_workbook(int argc, char **argv) {
  if (argc < 2 || std::strcmp(argv[1], "finance") != 0) return false;
  // The whole line is searched, because the format may follow the plan files.
  for (int i = 2; i < argc; ++i)
    if (std::strcmp(argv[i], "--json") == 0 || std::strcmp(argv[i], "--csv") == 0) return false;
  return true;
}

}  // namespace

int parse_command_line(int argc, char **argv) {
  program_dir = exe_dir(argv[0]);
  bool workbook = asks_for_workbook(argc, argv);
  // Shifted by one, so that the command finds its own name in argv[0] and its arguments from 1 on.
  if (argc > 1 && argv[1][0] != '-' && !workbook) return run_subcommand(argc - 1, argv + 1);

  // For the workbook, the word "finance" at index 1 is already dealt with.
  for (int i = workbook ? 2 : 1; i < argc; ++i) {
    std::string a = argv[i];
    // Null at the last argument. A value may begin with a dash, as in `--script -`, so each option
    // that uses v must step i past it, or the value would be read as an option.
    const char *v = i + 1 < argc ? argv[i + 1] : nullptr;  // the option's value, if it takes one
    // Arguments are taken left to right: an error before --help is reported instead of the help,
    // and what follows --help is not read.
    if (a == "--help" || a == "-h") {
      return written_out(help_text(), "the help");
    } else if (a == "--version") {
      return written_out(std::string("planwork ") + PLANWORK_VERSION + "\n", "the version");
    } else if (a == "--script") {
      if (!v) return usage_error("--script needs a file (or - for standard input)");
      options.script = v;
      options.scripted = true;
      ++i;
    } else if (a == "--dump") {
      if (!v) return usage_error("--dump needs a file");
      options.dump = v;
      ++i;
    } else if (a == "--printer") {
      if (!v) return usage_error("--printer needs a destination");
      options.printer = v;
      ++i;
    } else if (a == "--printer-charset") {
      // A missing value and an unknown charset both end as nullopt and share one message.
      std::optional<PrinterCharset> c = v ? parse_printer_charset(v) : std::nullopt;
      if (!c) return usage_error("--printer-charset needs utf8 or cp437");
      printer_charset = *c;
      ++i;
    } else if (a == "--sound") {
      if (!v) return usage_error("--sound needs a mode");
      // Checked here so that a bad mode is a usage error before anything starts; `options` keeps
      // the text as given.
      if (!parse_sound_mode(v))
        return usage_error(std::string("unknown sound mode '") + v + "' (auto, speaker, bell, off or wav:FILE)");
      options.sound = v;
      ++i;
    } else if (a == "--mono") {
      options.mono = true;
    } else if (workbook && options.workbook_plan.empty() && !a.empty() && a[0] != '-') {
      options.workbook_plan = a;
    } else if (workbook && a[0] != '-') {
      return usage_error("planwork finance takes one plan file");
    } else {
      // Commands are recognised only as the first word, so `planwork --mono check FILE` stops here
      // at "check".
      return usage_error("unknown option '" + a + "'");
    }
  }
  if (workbook && options.workbook_plan.empty()) return usage_error("planwork finance needs a plan file");
  // Tested after the loop because --dump may come before --script.
  if (options.dump && !options.scripted) return usage_error("--dump works only with --script");
  // Can only switch mono on; an unset or empty NO_COLOR leaves what --mono chose.
  const char *no_color = std::getenv("NO_COLOR");
  if (no_color && *no_color) options.mono = true;
  return run_the_program;
}
