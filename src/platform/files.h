// The file calls the plan files go through. They default to the system's
// own; a test swaps in its own to make a call fail, which permissions
// cannot do for a process running as root.
#pragma once
#include <sys/types.h>

#include <cstddef>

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
