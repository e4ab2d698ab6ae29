// planwork report: the typeset plan as a PDF or as Markdown, without the terminal.
#pragma once

// argv[0] is the subcommand's name. Returns the exit status.
int report_command(int argc, char **argv);
