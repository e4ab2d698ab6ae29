#include "shell/cli.h"

#include <cstring>
#include <string>

#include "shell/options.h"

Options options;

void print_help(std::FILE *out) {
  std::fputs(
      "Usage: planwork [OPTIONS]\n"
      "A keyboard-driven business-plan writer for the terminal.\n"
      "\n"
      "Options:\n"
      "  --script FILE    run without a terminal, keys from FILE (- = standard input)\n"
      "  --dump FILE      with --script: where screen snapshots go (default standard output)\n"
      "  --printer DEST   where print jobs go: a file (appended; default printout.txt)\n"
      "                   or |COMMAND to pipe each job to a shell command\n"
      "  --mono           behave as on a monochrome display\n"
      "  --sound MODE     auto, speaker, bell, off\n"
      "  --help           show this help\n"
      "  --version        show the version\n"
      "\n"
      "Exit status: 0 after the menu's exit choice, 3 when a key script runs out,\n"
      "2 for a usage error, 1 for any other failure.\n",
      out);
}

int run_subcommand(int argc, char **argv) {
  (void)argc;
  std::fprintf(stderr, "planwork: unknown command '%s'\nTry 'planwork --help'.\n", argv[0]);
  return 2;
}
