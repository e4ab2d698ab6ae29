// The file calls the plan files go through. They default to the system's
// own; a test swaps in its own to make a call fail, which permissions
// cannot do for a process running as root.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

struct FileOps {
  int (*open)(const char *path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void *buf, size_t n);
  ssize_t (*write)(int fd, const void *buf, size_t n);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char *from, const char *to);
  int (*unlink)(const char *path);
};

// The system's calls.
extern const FileOps system_file_ops;
// The calls in use; system_file_ops unless a test replaced them.
extern FileOps file_ops;

// Results of safe_save.
inline constexpr int save_done = 0;
inline constexpr int save_not_created = 1;  // no new file could be made in the directory
inline constexpr int save_not_written = 2;  // a write, fsync, close or rename failed

// The owner a new file is given: the process's own where a field is -1.
struct FileOwner {
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
};

// Writes `n` bytes to `path` through a new file beside it that is synced and
// renamed over it, so a failure leaves the file at `path` exactly as it was
// and no temporary file behind. The new file gets exactly `mode`, and the
// owner and group of `owner` as far as the system lets this user give them.
int safe_save(const std::string &path, const void *bytes, size_t n, mode_t mode, FileOwner owner = {});
// The directory part of a path ("." when there is none).
std::string directory_of(const std::string &path);
