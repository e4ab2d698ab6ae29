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

// Opens the destination for one job. nullptr when it cannot be opened (the
// file cannot be opened for appending, the command cannot be started, or the
// folder of a PDF cannot take a new file): the printer is not on line.
std::FILE *device_open(const std::string &destination);
// Ends the job on the stream device_open gave: flushes and closes it and,
// for a command, waits for the command to finish; a PDF job is laid out
// lines_per_page lines to a page and saved beside earlier printouts.
void device_close(std::FILE *stream, int lines_per_page = 0);
