// Reading a whole file named on the command line: a regular file, never
// waited for, or standard input for "-".
#include "shell/read_text.h"

#include <cerrno>
#include <cstdio>

#include "platform/files.h"

bool read_text(const std::string &path, std::string &out, int &err) {
  out.clear();
  if (path != "-") {
    errno = 0;
    bool ok = read_whole_file(path, out);
    err = ok ? 0 : errno;
    return ok;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) out.append(buf, n);
  bool ok = !std::ferror(stdin);
  err = ok ? 0 : errno;
  return ok;
}
