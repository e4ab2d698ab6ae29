// Where the printer device "PRN" leads: a file the jobs are appended to,
// |COMMAND, a shell command that takes the job on its standard input, or a
// file ending in ".pdf", where each job becomes a PDF of its own. One
// destination is open at a time; every job opens it once and closes it at
// its end.
#pragma once
#include <cstdio>
#include <string>

// Where the device leads; main sets it from --printer before the program
// runs. By default the file printout.txt in the present directory.
extern std::string printer_destination;

// How long a piped job waits for its command, in milliseconds: a write that
// the command takes nothing of for command_write_wait_ms gives the job up,
// and the end of a job waits command_finish_wait_ms for the command to end; a
// command still running then is left to finish on its own (and is reaped
// when it does).
extern int command_write_wait_ms;
extern int command_finish_wait_ms;

// Opens the destination for one job without waiting on it. nullptr when it
// cannot be opened: a printer file that cannot be opened for appending or is
// neither a regular file nor a character device, a command that cannot be
// started, or the folder of a PDF that cannot take a new file. The printer
// is then not on line.
std::FILE *device_open(const std::string &destination);
// Ends the job on the stream device_open gave: flushes and closes it and,
// for a command, waits for the command to finish; a PDF job is laid out
// lines_per_page lines to a page and saved beside earlier printouts. What
// went wrong, in a few words for the screen ("Print Command Failed, Exit
// Status 2"); empty when the job went through.
std::string device_close(std::FILE *stream, int lines_per_page = 0);
// Ends a job that is given up half way: a file or a command gets what was
// written so far and is closed as device_close closes it; a PDF job is
// dropped, no PDF made.
void device_abandon(std::FILE *stream);
