// The recovery store's folder: made and opened, its entries' names and
// numbers, their records written and read, pruning, and the processes the
// records of sessions name.
#include "recovery/store_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "recovery/recovery.h"

namespace recovery_store {

namespace {

// The folder opened last, kept open for the cut path.
Folder opened;

std::string home_directory() {
  const char *home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd *pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

// Makes `path` with `mode`, and its missing parents as folders usually are.
bool make_folders(const std::string &path, mode_t mode) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  std::string parent = directory_of(path);
  if (parent != path && parent != "." && !make_folders(parent, 0755)) return false;
  return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

void say(std::string *problem, const std::string &what) {
  if (problem) *problem = what;
}

// The legacy names of a cut's temporary files, ".cut-N.data" and
// ".cut-N.info", which tell no process: left by a cut that was killed.
bool legacy_cut_name(const char *name) { return std::strncmp(name, ".cut-", 5) == 0; }

// Reads a small file whole; false when it cannot be opened or read.
bool read_small(int dir_fd, const std::string &name, std::string &out) {
  out.clear();
  int fd = openat(dir_fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 65536) {
    close(fd);
    return false;
  }
  char buf[4096];
  bool ok = true;
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return ok;
}

// One line of the record; a value never holds a line break.
void add_line(std::string &out, const char *key, std::string value) {
  std::replace(value.begin(), value.end(), '\n', ' ');
  std::replace(value.begin(), value.end(), '\r', ' ');
  out += key;
  out += ' ';
  out += value;
  out += '\n';
}

}  // namespace

}  // namespace recovery_store

std::string recovery_directory() {
  const char *state = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (state && state[0] == '/') base = state;
  else {
    std::string home = recovery_store::home_directory();
    if (home.empty()) return "";
    base = home + "/.local/state";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/planwork";
}

namespace recovery_store {

bool open_folder(bool make, Folder &out, std::string *problem) {
  std::string path = recovery_directory();
  if (path.empty()) {
    say(problem, make ? "no home folder to keep it in" : "");
    return false;
  }
  struct stat st;
  // The folder still there (one removed meanwhile is made again).
  if (opened.fd >= 0 && path == opened.path && fstat(opened.fd, &st) == 0 && st.st_nlink > 0) {
    out = opened;
    return true;
  }
  if (opened.fd >= 0) close(opened.fd);
  opened = {};
  if (make) {
    // The state folder, when it is made here, is private as the store is.
    if (!make_folders(directory_of(path), folder_mode) || !make_folders(path, folder_mode)) {
      say(problem, path + ": " + std::strerror(errno));
      return false;
    }
  } else if (stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    say(problem, "");
    return false;
  }
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    say(problem, path + ": " + std::strerror(errno));
    return false;
  }
  if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 07777) != folder_mode) fchmod(fd, folder_mode);
  opened = {path, fd};
  out = opened;
  return true;
}

std::string entry_name(int number, const char *suffix) { return std::to_string(number) + suffix; }

std::vector<int> numbers_present(const Folder &f) {
  std::vector<int> out;
  int fd = dup(f.fd);
  DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return out;
  }
  rewinddir(d);
  while (const dirent *e = readdir(d)) {
    const char *name = e->d_name;
    char *end = nullptr;
    long n = std::strtol(name, &end, 10);
    if (end == name || n <= 0 || n > 999999999 || name[0] < '0' || name[0] > '9') continue;
    if (std::strcmp(end, data_suffix) != 0 && std::strcmp(end, info_suffix) != 0) continue;
    out.push_back(static_cast<int>(n));
  }
  closedir(d);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

int reserve_number(const Folder &f, const std::string &record, std::string *problem) {
  std::vector<int> present = numbers_present(f);
  int number = present.empty() ? 1 : present.back() + 1;
  for (int attempt = 0; attempt < 100; ++attempt, ++number) {
    int fd = openat(f.fd, entry_name(number, info_suffix).c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, file_mode);
    if (fd >= 0) {
      bool ok = write_all(fd, record.data(), record.size());
      int err = errno;
      if (close(fd) != 0) ok = false;
      if (ok) return number;
      unlinkat(f.fd, entry_name(number, info_suffix).c_str(), 0);
      say(problem, f.path + ": " + std::strerror(err));
      return 0;
    }
    if (errno != EEXIST) {
      say(problem, f.path + ": " + std::strerror(errno));
      return 0;
    }
  }
  say(problem, f.path + ": no free entry number");
  return 0;
}

void remove_entry(const Folder &f, int number) {
  if (f.fd < 0 || number <= 0) return;
  unlinkat(f.fd, entry_name(number, data_suffix).c_str(), 0);
  unlinkat(f.fd, entry_name(number, info_suffix).c_str(), 0);
}

void prune(const Folder &f) {
  std::vector<int> entries;  // numbers with a record and their bytes (or a name)
  const std::time_t now = std::time(nullptr), day_ago = now - 24 * 60 * 60;
  std::vector<int> present = numbers_present(f);
  for (int number : present) {
    Record r;
    struct stat st;
    bool has_data = fstatat(f.fd, entry_name(number, data_suffix).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!read_record(f, number, r)) {
      // An empty record: a number held (by an earlier version of the
      // program) for a session that never kept a step. A day old, it
      // belongs to a program stopped long ago.
      if (!has_data && fstatat(f.fd, entry_name(number, info_suffix).c_str(), &st, 0) == 0 && st.st_mtime < day_ago)
        remove_entry(f, number);
      continue;
    }
    bool kept_something = has_data || r.named_only;
    if (!kept_something) {
      // A session's number whose program is gone before its first keep.
      if (r.session_pid && !process_runs(r.session_pid, r.session_start)) remove_entry(f, number);
      continue;
    }
    entries.push_back(number);
  }
  if (entries.size() > static_cast<size_t>(recovery_kept_most)) {
    int oldest_kept = entries[entries.size() - recovery_kept_most];
    for (int number : present)
      if (number < oldest_kept) {
        Record r;
        // A session still under way keeps its entry, however old.
        if (read_record(f, number, r) && r.session_pid && process_runs(r.session_pid, r.session_start)) continue;
        remove_entry(f, number);
      }
  }
  // Temporary files of a cut that was killed before it could rename them.
  int fd = dup(f.fd);
  DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return;
  }
  rewinddir(d);
  while (const dirent *e = readdir(d)) {
    struct stat st;
    if (legacy_cut_name(e->d_name) && fstatat(f.fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_mtime < now - 60)
      unlinkat(f.fd, e->d_name, 0);
  }
  closedir(d);
}

std::string record_text(const Record &r) {
  std::string out;
  add_line(out, "time", std::to_string(r.when));
  add_line(out, "what", r.what);
  add_line(out, "file", r.file);
  add_line(out, "why", r.why);
  add_line(out, "size", std::to_string(r.size));
  if (r.unsaved) add_line(out, "unsaved", "1");
  if (r.cut) add_line(out, "cut", "1");
  if (r.named_only) add_line(out, "kept", "name");
  if (!r.cut_why.empty()) add_line(out, "cut-why", r.cut_why);
  if (r.session_pid) add_line(out, "session", std::to_string(r.session_pid) + " " + std::to_string(r.session_start));
  if (r.written_back) add_line(out, "written-back", std::to_string(r.written_back));
  return out;
}

bool parse_record(const std::string &text, Record &r) {
  r = {};
  bool any = false;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string line = text.substr(start, nl - start);
    size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    std::string key = line.substr(0, space), value = line.substr(space + 1);
    any = true;
    if (key == "time") r.when = static_cast<std::time_t>(std::strtoll(value.c_str(), nullptr, 10));
    else if (key == "what") r.what = value;
    else if (key == "file") r.file = value;
    else if (key == "why") r.why = value;
    else if (key == "size") r.size = std::strtoull(value.c_str(), nullptr, 10);
    else if (key == "unsaved") r.unsaved = value == "1";
    else if (key == "cut") r.cut = value == "1";
    else if (key == "kept") r.named_only = value == "name";
    else if (key == "cut-why") r.cut_why = value;
    else if (key == "written-back") r.written_back = static_cast<std::time_t>(std::strtoll(value.c_str(), nullptr, 10));
    else if (key == "session") {
      char *end = nullptr;
      r.session_pid = std::strtol(value.c_str(), &end, 10);
      r.session_start = std::strtoull(end, nullptr, 10);
      if (r.session_pid < 0) r.session_pid = 0;
    }
  }
  return any;
}

bool write_record(const Folder &f, int number, const Record &r) {
  std::string text = record_text(r);
  return safe_save(f.path + "/" + entry_name(number, info_suffix), text.data(), text.size(), file_mode) == save_done;
}

bool read_record(const Folder &f, int number, Record &r) {
  std::string text;
  return read_small(f.fd, entry_name(number, info_suffix), text) && parse_record(text, r);
}

namespace {

// What /proc tells of a process: its state letter and start time (0 when
// it cannot tell).
struct ProcessStat {
  char state = 0;
  unsigned long long start = 0;
};

ProcessStat process_stat(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%ld/stat", static_cast<long>(pid));
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[1024];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return {};
  buf[n] = '\0';
  // After the name in parentheses (which may hold anything): the state is
  // field 3, the start time field 22.
  const char *p = std::strrchr(buf, ')');
  if (!p || p[1] != ' ') return {};
  ProcessStat out;
  out.state = p[2];
  p += 2;
  for (int field = 3; field < 22; ++field) {
    while (*p && *p != ' ') ++p;
    while (*p == ' ') ++p;
    if (!*p) return out;
  }
  out.start = std::strtoull(p, nullptr, 10);
  return out;
}

}  // namespace

unsigned long long process_start(pid_t pid) { return process_stat(pid).start; }

bool process_runs(long pid, unsigned long long start) {
  if (pid <= 0) return false;
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  ProcessStat now = process_stat(static_cast<pid_t>(pid));
  // A program that has ended but is not yet reaped runs no more.
  if (now.state == 'Z' || now.state == 'X') return false;
  // The same number given to a later process is not the session's program.
  return start == 0 || now.start == 0 || now.start == start;
}

std::string absolute_name(const std::string &file) {
  if (file.empty() || file.front() == '/') return file;
  char here[4096];
  if (!getcwd(here, sizeof here)) return file;
  std::string dir = here;
  return dir + (dir.ends_with('/') ? "" : "/") + (file.starts_with("./") ? file.substr(2) : file);
}

}  // namespace recovery_store
