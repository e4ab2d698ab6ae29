// planwork recover [N FILE]: lists what the recovery store keeps, or writes
// one entry back through the plan files' safe save.
#include "shell/recover_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plan/plan_files.h"
#include "recovery/recovery.h"

namespace {

constexpr const char *kUsage = "Usage: planwork recover [N FILE]";

int usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork recover: %s\n%s\n", msg.c_str(), kUsage);
  return 2;
}

int list_entries() {
  std::string dir = recovery_directory();
  auto entries = recovery_entries();
  if (entries.empty()) {
    std::printf("Nothing has been kept in %s.\n", dir.c_str());
  } else {
    std::printf("Kept in %s (newest last):\n", dir.c_str());
    for (const RecoveryEntry &e : entries) std::printf("%s\n", recovery_line(e).c_str());
    std::printf("'planwork recover N FILE' writes entry N to FILE.\n");
  }
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "planwork recover: cannot write the list: %s\n", std::strerror(errno ? errno : EIO));
  return 1;
}

}  // namespace

int recover_command(int argc, char **argv) {
  if (argc == 1) return list_entries();
  if (argc != 3) return usage_error(argc == 2 ? "a file to write entry " + std::string(argv[1]) + " to is needed"
                                              : "too many operands");
  const char *n = argv[1];
  char *end = nullptr;
  errno = 0;
  long number = std::strtol(n, &end, 10);
  if (*n == '\0' || *end != '\0' || errno != 0 || number <= 0 || number > 999999999)
    return usage_error(std::string("N is an entry number as 'planwork recover' lists them, not '") + n + "'");
  if (argv[2][0] == '\0') return usage_error("the file name is empty");
  std::string bytes;
  if (!recovery_bytes(static_cast<int>(number), bytes)) {
    std::fprintf(stderr, "planwork recover: there is no entry %ld; 'planwork recover' lists them\n", number);
    return 1;
  }
  errno = 0;
  int status = save_bytes_to(argv[2], bytes.data(), bytes.size());
  if (status != save_done) {
    int err = errno;
    std::fprintf(stderr, "planwork recover: cannot write '%s'%s%s\n", argv[2], err ? ": " : "",
                 err ? std::strerror(err) : "");
    return 1;
  }
  std::printf("Entry %ld written to %s.\n", number, argv[2]);
  return 0;
}
