// The file calls the program's files go through, and the safe save built on them.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

int sys_open(const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr FileOps kSystemCalls = {sys_open, ::read, ::write, ::fsync, ::close, ::rename, ::unlink};

constexpr std::string_view kTemporaryStem = ".planwork-";
constexpr std::string_view kTemporaryEnd = ".tmp";

std::string in_directory(const std::string &dir, std::string_view name) {
  std::string path = dir;
  if (path.empty() || path.back() != '/') path += '/';
  return path.append(name);
}

// The process a temporary file's name tells: .planwork-PID-N.tmp; 0 when the
// name is not of that form.
pid_t temporary_owner(std::string_view name) {
  if (!name.starts_with(kTemporaryStem) || !name.ends_with(kTemporaryEnd)) return 0;
  name.remove_prefix(kTemporaryStem.size());
  name.remove_suffix(kTemporaryEnd.size());
  size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  for (char c : name.substr(dash + 1))
    if (c < '0' || c > '9') return 0;
  pid_t pid = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
  return ec == std::errc() && end == name.data() + dash && pid > 0 ? pid : 0;
}

// Removes the temporary files of processes that are gone.
void remove_stale_temporaries(const std::string &dir) {
  DIR *d = ::opendir(dir.c_str());
  if (!d) return;
  int saved = errno;
  while (const dirent *e = ::readdir(d)) {
    pid_t owner = temporary_owner(e->d_name);
    if (owner > 0 && owner != getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
      file_ops.unlink(in_directory(dir, e->d_name).c_str());
  }
  ::closedir(d);
  errno = saved;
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

int open_regular_file(const std::string &path) {
  int fd = file_ops.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat st = {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
  int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  file_ops.close(fd);
  errno = err;
  return -1;
}

bool read_whole_file(const std::string &path, std::string &out, size_t max) {
  out.clear();
  int fd = open_regular_file(path);
  if (fd < 0) return false;
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = file_ops.read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > max) {
      ok = false;
      errno = EFBIG;
      break;
    }
  }
  int err = errno;
  file_ops.close(fd);
  errno = ok ? 0 : err;
  return ok;
}

bool write_all(int fd, const void *bytes, size_t n) {
  const char *p = static_cast<const char *>(bytes);
  while (n > 0) {
    ssize_t done = file_ops.write(fd, p, n);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return false;
    if (done == 0) {
      errno = EIO;
      return false;
    }
    p += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

mode_t new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string directory_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string final_target(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[4096];
    ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return path;
    std::string to(target, static_cast<size_t>(n));
    path = to.front() == '/' ? to : in_directory(directory_of(path), to);
  }
  return path;
}

int create_temporary(const std::string &dir, mode_t mode, std::string &name) {
  remove_stale_temporaries(dir);
  std::string stem = in_directory(dir, std::string(kTemporaryStem) + std::to_string(getpid()) + "-");
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem + std::to_string(attempt) + std::string(kTemporaryEnd);
    int fd = file_ops.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool sync_directory(const std::string &dir) {
  int fd = file_ops.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = file_ops.fsync(fd) == 0;
  file_ops.close(fd);
  return ok;
}

namespace {

// The new file open on `fd` (at `name`) given its owner and mode and filled,
// synced and closed; save_done, or save_not_written with no file left.
int fill_new(int fd, const std::string &name, mode_t mode, FileOwner owner, const std::function<bool(int fd)> &fill) {
  give_owner(fd, owner);
  // After the owner, which may clear the set-id bits; and past the umask.
  bool ok = fchmod(fd, mode) == 0 || errno == EPERM;
  ok = ok && fill(fd) && file_ops.fsync(fd) == 0;
  int err = errno;
  if (file_ops.close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok) return save_done;
  file_ops.unlink(name.c_str());
  errno = err;
  return save_not_written;
}

}  // namespace

int fill_temporary(const std::string &dir, mode_t mode, FileOwner owner, std::string &name,
                   const std::function<bool(int fd)> &fill) {
  int fd = create_temporary(dir, 0600, name);
  if (fd < 0) return save_not_created;
  return fill_new(fd, name, mode, owner, fill);
}

int fill_named(const std::string &name, mode_t mode, FileOwner owner, const std::function<bool(int fd)> &fill) {
  file_ops.unlink(name.c_str());  // one left by a write that was cut off
  int fd = file_ops.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return save_not_created;
  return fill_new(fd, name, mode, owner, fill);
}

int write_temporary(const std::string &dir, const void *bytes, size_t n, mode_t mode, FileOwner owner,
                    std::string &name) {
  return fill_temporary(dir, mode, owner, name, [&](int fd) { return write_all(fd, bytes, n); });
}

namespace {

// The temporary file made by `fill` renamed over `path`, the folder synced.
int save_filled(const std::string &path, mode_t mode, FileOwner owner, const std::function<bool(int fd)> &fill) {
  std::string temporary;
  std::string dir = directory_of(path);
  int status = fill_temporary(dir, mode, owner, temporary, fill);
  if (status != save_done) return status;
  if (file_ops.rename(temporary.c_str(), path.c_str()) != 0) {
    int err = errno;
    file_ops.unlink(temporary.c_str());
    errno = err;
    return save_not_written;
  }
  sync_directory(dir);  // so that a power cut cannot bring the old file back
  return save_done;
}

// Copies bytes [from_at, end) of `from` into `to` at the same place.
bool copy_range(int from, int to, off_t at, off_t end, std::vector<char> &buf) {
  if (::lseek(from, at, SEEK_SET) != at || ::lseek(to, at, SEEK_SET) != at) return false;
  while (at < end) {
    size_t want = static_cast<size_t>(std::min<off_t>(end - at, static_cast<off_t>(buf.size())));
    ssize_t got = file_ops.read(from, buf.data(), want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;  // the file got shorter meanwhile: what is there is copied
    if (!write_all(to, buf.data(), static_cast<size_t>(got))) return false;
    at += got;
  }
  return true;
}

}  // namespace

int safe_save(const std::string &path, const void *bytes, size_t n, mode_t mode, FileOwner owner) {
  return save_filled(path, mode, owner, [&](int fd) { return write_all(fd, bytes, n); });
}

int safe_save_copy(const std::string &path, int from, mode_t mode, FileOwner owner) {
  return save_filled(path, mode, owner, [&](int fd) { return copy_file_data(from, fd); });
}

bool copy_file_data(int from, int to) {
  struct stat st;
  if (fstat(from, &st) != 0) return false;
  const off_t size = st.st_size;
  std::vector<char> buf(1 << 20);
  off_t at = 0;
  while (at < size) {
    off_t data = ::lseek(from, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // only a hole is left
    if (data < 0) data = at;                // holes not told: all of it is data
    off_t hole = data < size ? ::lseek(from, data, SEEK_HOLE) : size;
    if (hole < 0 || hole > size) hole = size;
    if (!copy_range(from, to, data, hole, buf)) return false;
    at = hole;
  }
  // The holes at the end, and the size the file had.
  return ftruncate(to, size) == 0;
}

const char *file_problem(int err) {
  return err == EINVAL || err == EISDIR ? "not a regular file" : std::strerror(err);
}
