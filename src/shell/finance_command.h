// planwork finance PLANFILE --json | --csv: the financial plan's forecast
// as machine-readable text, without the terminal.
#pragma once

// argv[0] is the subcommand's name. Returns the exit status.
int finance_command(int argc, char **argv);
