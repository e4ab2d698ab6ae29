// planwork recover: the recovery store without a terminal.
#pragma once

// argv[0] is "recover". `planwork recover` lists the entries; `planwork
// recover N FILE` writes entry N's bytes to FILE. Returns the exit status.
int recover_command(int argc, char **argv);
