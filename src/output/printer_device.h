// Where the printer device "PRN" leads: a file the jobs are appended to, or
// |COMMAND, a shell command that takes the job on its standard input. One
// destination is open at a time; every job opens it once and closes it at
// its end.
#pragma once
#include <cstdio>
#include <string>

// Opens the destination for one job. nullptr when it cannot be opened (the
// file cannot be opened for appending, or the command cannot be started):
// the printer is not on line.
std::FILE *device_open(const std::string &destination);
// Ends the job on the stream device_open gave: flushes and closes it and,
// for a command, waits for the command to finish.
void device_close(std::FILE *stream);
