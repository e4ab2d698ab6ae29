// Reading a whole file named on the command line.
#pragma once
#include <string>

// The whole of the regular file at `path` (standard input for "-") in `out`.
// False, with errno's value in `err`, when it cannot be opened or read or is
// not a regular file (a FIFO or a device is never waited for).
bool read_text(const std::string &path, std::string &out, int &err);
