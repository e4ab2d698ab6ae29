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
#include "recovery/recovery.h"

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

bool usable_plan_name(std::string_view typed) {
  size_t last = typed.find_last_of("/\\");
  if (last != std::string_view::npos && last + 1 == typed.size()) return false;
  for (char c : typed)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return !typed.empty();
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
  int fd = open_regular_file(path);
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

int save_bytes_to(const std::string &path, const void *bytes, size_t n, const char *kept_as) {
  std::string target = final_target(path);
  mode_t mode = new_file_mode();
  FileOwner owner;
  struct stat old;
  bool replaces = stat(target.c_str(), &old) == 0;
  if (replaces && !S_ISREG(old.st_mode)) {  // a folder, a FIFO or a device is never replaced by a plan
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return save_not_created;
  }
  if (replaces) {
    // A file this user may not write is not replaced, as opening it for
    // writing would not have.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return save_not_created;
    mode = old.st_mode & 07777;
    owner = {old.st_uid, old.st_gid};
    // The old file, whatever it holds, goes into the recovery store first.
    std::string before;
    if (read_whole_file(target, before) && (before.size() != n || std::memcmp(before.data(), bytes, n) != 0))
      recovery_keep(before.data(), before.size(), {kept_as, target, "replaced by a save"});
  }
  return safe_save(target, bytes, n, mode, owner);
}

EraseResult erase_plan_file(const std::string &path) {
  // Opened without waiting, so that a FIFO cannot hold the program up.
  int fd = file_ops.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return EraseResult::not_found;
  file_ops.close(fd);
  // What is deleted stays in the recovery store.
  std::string before;
  int kept = 0;
  if (read_whole_file(path, before)) kept = recovery_keep(before.data(), before.size(), {recovery_plan, path, "deleted by Erase"});
  if (file_ops.unlink(path.c_str()) == 0) return EraseResult::erased;
  if (kept) recovery_drop(kept);
  return EraseResult::not_erased;
}
