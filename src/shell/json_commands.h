// planwork export and planwork import: plans as JSON text.
#pragma once

// argv[0] is the subcommand's name. Each returns the exit status.
int export_command(int argc, char **argv);
int import_command(int argc, char **argv);
