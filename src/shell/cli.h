// The command line: the options of the interactive program, --help, and the
// subcommands run without the terminal.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

// What the command line asks of the interactive program.
struct Options {
  std::string printer = "printout.txt";  // --printer: where the printer device "PRN" leads
  std::string sound = "auto";
  bool mono = false;                     // --mono, or NO_COLOR set and non-empty
  bool scripted = false;                 // --script given
  std::string script;                    // with scripted: the key script, - for standard input
  std::optional<std::string> dump;       // --dump: the snapshot file; else standard output
  std::string workbook_plan;             // planwork finance PLANFILE: the workbook on that plan
};
extern Options options;

// parse_command_line's answer when the interactive program is to run.
constexpr int run_the_program = -1;

// Reads the command line into `options`. Runs a subcommand, --help or
// --version, or reports a usage error, and then returns the exit status;
// returns run_the_program when the program itself is to run.
int parse_command_line(int argc, char **argv);
// What --help shows.
std::string help_text();
