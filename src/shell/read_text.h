// Reading a whole file named on the command line.
#pragma once
#include <string>

// Appends the whole of the file at `path` (standard input for "-") to `out`.
// False, with errno's value in `err`, when it cannot be opened or read.
bool read_text(const std::string &path, std::string &out, int &err);
