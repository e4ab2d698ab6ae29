// planwork recover [N FILE]: lists what the recovery store keeps, each entry
// titled by what it holds (a plan's business name), or writes one entry back
// through the plan files' safe save.
#include "shell/recover_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plan/companion_file.h"
#include "plan/plan_files.h"
#include "plan/plan_record.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "recovery/recovery.h"

namespace {

// Operand count picks the path: none goes to list_entries, two go through the number check, a
// lookup in a fresh read of the store and the save. Both paths read the store through
// recovery_entries and stop if it reports a problem, so a partial list is neither shown nor
// searched. Messages about the work go to standard error; results go to standard output and end in
// flushed, whose value becomes the exit status. Status 2 means a wrong command line, 1 a failure.
constexpr const char *kUsage = "Usage: planwork recover [N FILE]";

int usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork recover: %s\n%s\n", msg.c_str(), kUsage);
  return 2;
}

// Standard output written out: 0, or 1 after saying why it could not be.
int flushed(const char *what) {
  // Cleared so that a stale reason is not reported. The stream's error flag also catches a printf
  // that failed earlier, when this flush itself may succeed and leave errno at 0; EIO then stands
  // in.
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "planwork recover: cannot write %s: %s\n", what, std::strerror(errno ? errno : EIO));
  return 1;
}

// Lowers the letters of `s` alone, so `end` must be given in lower case. With "PLAN.FIN" and
// ".fin" the comparison starts at index 8 - 4 = 4 and matches; a string shorter than `end` never
// does.
bool ends_with_ignoring_case(const std::string &s, const char *end) {
  size_t n = std::strlen(end);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != end[i]) return false;
  return true;
}

// The listing's title of an entry: the business name of a plan image, else
// what the bytes are.
std::string entry_title(const RecoveryEntry &e) {
  if (e.copied && e.what == recovery_plan && e.size != plan_image_size && ends_with_ignoring_case(e.file, ".fin"))
    return companion_kept_as;  // a companion kept by an earlier version, as though a plan
  // Past this line the entry is a stored copy with exactly a plan image's size, so its bytes may
  // be read as a plan record.
  if (!e.copied || e.what != recovery_plan || e.size != plan_image_size) return recovery_title(e, plan_image_size);
  // The name is read from the file's first bytes, which holds as long as business_name stands at
  // the start of the plan image.
  char name[sizeof(PlanRecord::business_name)];
  int fd = open_regular_file(e.data_path);
  ssize_t got = fd >= 0 ? read(fd, name, sizeof name) : -1;
  if (fd >= 0) close(fd);
  // One test covers a failed open, a failed read (both -1) and a file shorter than the field.
  if (got != static_cast<ssize_t>(sizeof name)) return "(unreadable)";
  std::string_view business = field_text(name, sizeof name);
  if (business.empty()) return "(no business name)";
  return cp437::to_utf8(business);
}

int list_entries() {
  std::string dir = recovery_directory();
  std::string problem;
  auto entries = recovery_entries(&problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "planwork recover: the recovery store cannot be read: %s\n", problem.c_str());
    return 1;
  }
  if (entries.empty()) {
    std::printf("Nothing has been kept in %s.\n", dir.c_str());
  } else {
    std::printf("Kept in %s (newest last):\n", dir.c_str());
    for (const RecoveryEntry &e : entries) std::printf("%s\n", recovery_line(e, entry_title(e)).c_str());
    std::printf("'planwork recover N FILE' writes entry N to FILE.\n");
  }
  return flushed("the list");
}

}  // namespace

int recover_command(int argc, char **argv) {
  if (argc == 1) return list_entries();
  if (argc != 3) return usage_error(argc == 2 ? "a file to write entry " + std::string(argv[1]) + " to is needed"
                                              : "too many operands");
  const char *n = argv[1];
  char *end = nullptr;
  // strtol reports overflow through errno alone, so it is cleared first. "12x" fails because `end`
  // stops at the x, an empty N by the test of its first character, and 0 by the range. The upper
  // limit also keeps the number within an int for the cast when the entry is marked.
  errno = 0;
  long number = std::strtol(n, &end, 10);
  if (*n == '\0' || *end != '\0' || errno != 0 || number <= 0 || number > 999999999)
    return usage_error(std::string("N is an entry number as 'planwork recover' lists them, not '") + n + "'");
  if (argv[2][0] == '\0') return usage_error("the file name is empty");
  std::string problem;
  const RecoveryEntry *entry = nullptr;
  std::vector<RecoveryEntry> entries = recovery_entries(&problem);
  // `entry` points into `entries`, so the vector must stay unchanged and alive until the last use.
  for (const RecoveryEntry &e : entries)
    if (e.number == number) entry = &e;
  if (!problem.empty()) {
    std::fprintf(stderr, "planwork recover: the recovery store cannot be read: %s\n", problem.c_str());
    return 1;
  }
  if (!entry) {
    std::fprintf(stderr, "planwork recover: there is no entry %ld; 'planwork recover' lists them\n", number);
    return 1;
  }
  // An entry can be listed without its bytes having been kept; this must be settled before
  // data_path is opened.
  if (!entry->copied) {
    std::fprintf(stderr, "planwork recover: entry %ld was too large to copy into the store; nothing to write back\n",
                 number);
    return 1;
  }
  int from = open_regular_file(entry->data_path);
  if (from < 0) {
    std::fprintf(stderr, "planwork recover: entry %ld cannot be read: %s\n", number, file_problem(errno));
    return 1;
  }
  // Cleared so that the message gives a reason only if the save left one; it is copied before
  // close, which may change errno.
  errno = 0;
  int status = save_file_to(argv[2], from, entry->what.c_str());
  int err = errno;
  close(from);
  if (status != save_done) {
    std::fprintf(stderr, "planwork recover: cannot write '%s'%s%s\n", argv[2], err ? ": " : "",
                 err ? file_problem(err) : "");
    return 1;
  }
  // Reached after a completed save, so an entry whose write failed is not marked. If the message
  // below cannot be written the status is 1, although FILE is already in place.
  recovery_mark_written_back(static_cast<int>(number));
  std::printf("Entry %ld written to %s.\n", number, argv[2]);
  return flushed("the message");
}
