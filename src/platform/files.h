// The file calls the plan files go through. They default to the system's
// own; a test swaps in its own to make a call fail, which permissions
// cannot do for a process running as root.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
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
// and no temporary file behind; the folder is synced after the rename. The
// new file gets exactly `mode`, and the owner and group of `owner` as far as
// the system lets this user give them.
int safe_save(const std::string &path, const void *bytes, size_t n, mode_t mode, FileOwner owner = {});
// The first half of safe_save: a new temporary file in `dir` (`name`) that
// holds the bytes, synced and closed, with `mode` and `owner`. save_done,
// or the failure with errno and no file left.
int write_temporary(const std::string &dir, const void *bytes, size_t n, mode_t mode, FileOwner owner,
                    std::string &name);
// write_temporary with the bytes put in by `fill`, given the new file's
// descriptor: true when it wrote them all (errno tells a failure).
int fill_temporary(const std::string &dir, mode_t mode, FileOwner owner, std::string &name,
                   const std::function<bool(int fd)> &fill);
// fill_temporary at the name given (a file left there first is removed):
// for a write whose temporary file must keep its name until it is used.
int fill_named(const std::string &name, mode_t mode, FileOwner owner, const std::function<bool(int fd)> &fill);
// safe_save of the whole content of the open file `from`, read from its
// start without holding it in memory (copy_file_data).
int safe_save_copy(const std::string &path, int from, mode_t mode, FileOwner owner = {});
// Copies the whole of the open file `from` into `to` (empty, at its start),
// a piece at a time; holes in `from` stay holes in `to`. False on a read or
// write error, errno telling it.
bool copy_file_data(int from, int to);
// The mode a new file gets: read and write for all, less the umask.
mode_t new_file_mode();
// The folder a path lies in: "." for a bare name, "/" for the root.
std::string directory_of(const std::string &path);
// The file a path leads to: a symbolic link is followed to its target
// (which need not exist yet), so a save replaces the target and the link
// stays a link.
std::string final_target(std::string path);
// Opens a regular file for reading through file_ops.open without waiting
// (a FIFO or a device never holds the program up): the descriptor, or -1
// with errno, EISDIR for a folder and EINVAL for any other file that is not
// a regular one.
int open_regular_file(const std::string &path);
// The whole of the regular file at `path`, opened as open_regular_file
// does, so that a FIFO or a device never holds the program up. False when
// it cannot be opened or read, is not a regular file, or holds more than
// `max` bytes (errno says why: EFBIG for the size).
bool read_whole_file(const std::string &path, std::string &out, size_t max = SIZE_MAX);
// Writes all n bytes through file_ops.write, again after a short write or
// an interruption. False on a write error (errno tells it).
bool write_all(int fd, const void *bytes, size_t n);
// A new, empty file in `dir` for a save that is renamed into place:
// .planwork-PID-N.tmp, created exclusively with `mode`. Temporary files of
// that form whose process is gone (a save killed midway) are removed
// first. The descriptor, or -1 (errno tells why) when none can be made.
int create_temporary(const std::string &dir, mode_t mode, std::string &name);
// Syncs a folder, so that a rename in it survives a power cut. False when
// the folder cannot be synced.
bool sync_directory(const std::string &dir);
// The reason for a failed file call, in words: strerror, except that
// EINVAL and EISDIR, which the file routines give for a FIFO, a socket, a
// device or a folder where a regular file belongs, are "not a regular file".
const char *file_problem(int err);
