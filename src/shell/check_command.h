// planwork check PLANFILE [--rules FILE]: the plan check without a terminal.
#pragma once

// argv[0] is the subcommand's name. Returns the exit status: 1 when a
// finding is an error (or the plan or the rules cannot be read), 0
// otherwise, 2 for a usage error.
int check_command(int argc, char **argv);
