// Reading a whole file named on the command line, through stdio.
#include "shell/read_text.h"

#include <cerrno>
#include <cstdio>

bool read_text(const std::string &path, std::string &out, int &err) {
  std::FILE *in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!in) {
    err = errno;
    return false;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) out.append(buf, n);
  bool ok = !std::ferror(in);
  err = ok ? 0 : errno;
  if (in != stdin) std::fclose(in);
  return ok;
}
