// Plan files: the image written, read and erased, and the paths they go by.
#include "plan/plan_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "plan/plan_record.h"
#include "platform/files.h"

namespace {

std::string directory_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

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

// A new, empty file in `dir` for the image; -1 when none can be made.
int create_temporary(const std::string &dir, mode_t mode, std::string &name) {
  std::string stem = join_plan_path(dir, ".planwork-" + std::to_string(getpid()) + "-");
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem + std::to_string(attempt) + ".tmp";
    int fd = file_ops.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string host_path(std::string_view typed) {
  std::string path = with_separators(std::string(typed));
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    path.erase(0, 2);
    if (path.empty()) path = "/";
  }
  return path;
}

std::string with_separators(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

std::string join_plan_path(const std::string &dir, const std::string &name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

void plan_from_bytes(const void *bytes, size_t n) {
  std::memset(&plan, 0, plan_image_size);
  std::memcpy(&plan, bytes, std::min(n, plan_image_size));
}

bool open_plan_from(const std::string &path) {
  int fd = file_ops.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  static char bytes[plan_image_size];
  size_t got = 0;
  bool ok = true;
  while (got < plan_image_size) {
    ssize_t n = file_ops.read(fd, bytes + got, plan_image_size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  file_ops.close(fd);
  if (ok) plan_from_bytes(bytes, got);
  return ok;
}

int save_plan_to(const std::string &path) { return save_bytes_to(path, &plan, plan_image_size); }

bool read_whole_file(const std::string &path, std::string &out) {
  out.clear();
  int fd = file_ops.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = file_ops.read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  int err = errno;
  file_ops.close(fd);
  errno = ok ? 0 : err;
  return ok;
}

int save_bytes_to(const std::string &path, const void *bytes, size_t n) {
  // A file saved over an older one keeps that file's permissions.
  mode_t mode = 0666;
  struct stat old;
  if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;

  std::string temporary;
  int fd = create_temporary(directory_of(path), mode, temporary);
  if (fd < 0) return save_not_created;
  bool ok = write_all(fd, static_cast<const char *>(bytes), n) && file_ops.fsync(fd) == 0;
  if (file_ops.close(fd) != 0) ok = false;
  if (ok && file_ops.rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (ok) return save_done;
  file_ops.unlink(temporary.c_str());
  return save_not_written;
}

EraseResult erase_plan_file(const std::string &path) {
  int fd = file_ops.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return EraseResult::not_found;
  file_ops.close(fd);
  return file_ops.unlink(path.c_str()) == 0 ? EraseResult::erased : EraseResult::not_erased;
}
