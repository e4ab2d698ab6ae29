// planwork print: the printed plan without the terminal.
#pragma once

// argv[0] is the subcommand's name. Returns the exit status.
int print_command(int argc, char **argv);
