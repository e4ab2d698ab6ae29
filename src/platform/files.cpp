// The file calls the program's files go through, and the safe save built on them.
#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int sys_open(const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr FileOps kSystemCalls = {sys_open, ::read, ::write, ::fsync, ::close, ::rename, ::unlink};

bool write_all(int fd, const char *bytes, size_t n) {
  while (n > 0) {
    ssize_t done = file_ops.write(fd, bytes, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

// A new, empty file in `dir`; -1 when none can be made.
int create_temporary(const std::string &dir, std::string &name) {
  std::string stem = dir + (dir.ends_with('/') ? "" : "/") + ".planwork-" + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem + std::to_string(attempt) + ".tmp";
    int fd = file_ops.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The owner and group asked for, or failing that the group alone; a user
// who may give neither keeps the file as their own.
void give_owner(int fd, FileOwner owner) {
  if (owner.uid == static_cast<uid_t>(-1) && owner.gid == static_cast<gid_t>(-1)) return;
  if (fchown(fd, owner.uid, owner.gid) == 0) return;
  if (owner.gid != static_cast<gid_t>(-1)) [[maybe_unused]] int r = fchown(fd, static_cast<uid_t>(-1), owner.gid);
}

}  // namespace

const FileOps system_file_ops = kSystemCalls;
constinit FileOps file_ops = kSystemCalls;

std::string directory_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int safe_save(const std::string &path, const void *bytes, size_t n, mode_t mode, FileOwner owner) {
  std::string temporary;
  int fd = create_temporary(directory_of(path), temporary);
  if (fd < 0) return save_not_created;
  give_owner(fd, owner);
  // After the owner, which may clear the set-id bits; and past the umask.
  bool ok = fchmod(fd, mode) == 0 || errno == EPERM;
  ok = ok && write_all(fd, static_cast<const char *>(bytes), n) && file_ops.fsync(fd) == 0;
  if (file_ops.close(fd) != 0) ok = false;
  if (ok && file_ops.rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (ok) return save_done;
  file_ops.unlink(temporary.c_str());
  return save_not_written;
}
