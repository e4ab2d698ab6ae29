// planwork report: the typeset plan as a PDF, Markdown or a DOCX file, without the terminal.
#pragma once

// argv[0] is the subcommand's name. Returns the exit status.
int report_command(int argc, char **argv);
