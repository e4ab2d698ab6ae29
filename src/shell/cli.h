// The command line: --help text and the subcommands run without the terminal.
#pragma once
#include <cstdio>

void print_help(std::FILE *out);
// argv[0] is the subcommand's name. Returns the exit status.
int run_subcommand(int argc, char **argv);
