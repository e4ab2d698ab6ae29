// Plan files: the image written, read and erased, and the paths they go by.
#include "plan/plan_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "plan/plan_pair.h"
#include "plan/plan_record.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "recovery/recovery.h"

std::string host_path(std::string_view typed) {
  std::string path = host_text(typed);
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    path.erase(0, 2);
    if (path.empty()) path = "/";
  }
  const char *home = std::getenv("HOME");
  if (!path.empty() && path[0] == '~' && (path.size() == 1 || path[1] == '/') && home && *home)
    path = home + path.substr(1);
  return path;
}

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string lower_case(std::string_view text) {
  std::string out(text);
  for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The names of the directory's entries, in byte order; none when it cannot be read.
std::vector<std::string> directory_names(const std::string &dir) {
  std::vector<std::string> names;
  DIR *d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (const dirent *e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

constexpr std::string_view kPlanExtension = ".TXT";
constexpr size_t kPlanNameMax = 8;

}  // namespace

std::string matching_plan_file(const std::string &path) { return FolderNames().matching(path); }

std::string FolderNames::matching(const std::string &path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) == 0) return path;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto [at, fresh] = folders_.try_emplace(dir);
  Folder &folder = at->second;
  if (fresh)
    for (const std::string &entry : directory_names(dir.empty() ? "." : dir)) {  // in byte order: the first is kept
      folder.by_name.try_emplace(lower_case(entry), entry);
      folder.by_page.try_emplace(lower_case(cp437::page_text(entry)), entry);
    }
  auto found = folder.by_name.find(lower_case(name));
  if (found != folder.by_name.end()) return dir + found->second;
  found = folder.by_page.find(lower_case(cp437::page_text(name)));
  return found == folder.by_page.end() ? path : dir + found->second;
}

std::string shortened_middle(const std::string &text, size_t room) {
  constexpr std::string_view kLeftOut = "...";
  if (text.size() <= room) return text;
  if (room <= kLeftOut.size()) return text.substr(text.size() - room);
  size_t keep = room - kLeftOut.size();
  size_t head = keep / 2;  // the end (the file name) keeps the odd character
  return text.substr(0, head) + std::string(kLeftOut) + text.substr(text.size() - (keep - head));
}

std::vector<ListedPlan> plans_in_directory(const std::string &dir) {
  std::vector<ListedPlan> plans;
  for (const std::string &entry : directory_names(dir)) {
    if (entry.size() <= kPlanExtension.size()) continue;
    if (!same_ignoring_case(std::string_view(entry).substr(entry.size() - kPlanExtension.size()), kPlanExtension))
      continue;
    std::string stem = entry.substr(0, entry.size() - kPlanExtension.size());
    std::string shown = cp437::page_text(stem);
    if (shown.size() > kPlanNameMax) continue;  // more than the name field holds
    std::string path = join_plan_path(dir, entry);
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) != plan_image_size)
      continue;
    std::string bytes;
    if (!read_whole_file(path, bytes, plan_image_size)) continue;
    std::string business = bytes.substr(0, sizeof plan.business_name);
    business = business.substr(0, business.find('\0'));
    plans.push_back({stem, shown, business});
  }
  return plans;
}

std::string host_text(std::string_view typed) {
  std::string text = cp437::to_utf8(typed);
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

namespace {

// Reads the first `room` bytes of `fd` (fewer when the file is shorter)
// into `buf`: how many in `got`; false on a read error.
bool read_head(int fd, char *buf, size_t room, size_t &got) {
  got = 0;
  while (got < room) {
    ssize_t n = file_ops.read(fd, buf + got, room - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool open_plan_from(const std::string &path) {
  complete_pair(path);  // a plan written with its companion and cut off half way
  int fd = open_regular_file(path);
  if (fd < 0) return false;
  static char bytes[plan_image_size];
  size_t got = 0;
  bool ok = read_head(fd, bytes, plan_image_size, got);
  file_ops.close(fd);
  if (ok) plan_from_bytes(bytes, got);
  return ok;
}

int save_plan_to(const std::string &path, std::string *not_kept) {
  return save_bytes_to(path, &plan, plan_image_size, recovery_plan, not_kept);
}

namespace {

// True when the open files `a` and `b` hold the same bytes.
bool same_content(int a, int b) {
  struct stat sa, sb;
  if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0 || sa.st_size != sb.st_size) return false;
  if (lseek(a, 0, SEEK_SET) != 0 || lseek(b, 0, SEEK_SET) != 0) return false;
  std::vector<char> x(65536), y(65536);
  for (;;) {
    ssize_t n = file_ops.read(a, x.data(), x.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0 && file_ops.read(b, y.data(), 1) == 0;
    size_t got = 0;
    while (got < static_cast<size_t>(n)) {
      ssize_t m = file_ops.read(b, y.data() + got, static_cast<size_t>(n) - got);
      if (m < 0 && errno == EINTR) continue;
      if (m <= 0) return false;
      got += static_cast<size_t>(m);
    }
    if (std::memcmp(x.data(), y.data(), got) != 0) return false;
  }
}

}  // namespace

bool file_holds(const std::string &target, const void *bytes, size_t n) {
  struct stat st;
  std::string before;  // only a file of that size is read
  return stat(target.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) == n &&
         read_whole_file(target, before, n) && before.size() == n && std::memcmp(before.data(), bytes, n) == 0;
}

Replacement prepare_replacement(const std::string &path, const char *kept_as,
                                const std::function<bool(const std::string &target)> &unchanged,
                                std::string *not_kept) {
  Replacement r;
  r.target = final_target(path);
  r.mode = new_file_mode();
  struct stat old;
  bool replaces = stat(r.target.c_str(), &old) == 0;
  if (replaces && !S_ISREG(old.st_mode)) {  // a folder, a FIFO or a device is never replaced by a plan
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    r.status = save_not_created;
    return r;
  }
  if (!replaces) return r;
  // A file this user may not write is not replaced, as opening it for
  // writing would not have.
  if (faccessat(AT_FDCWD, r.target.c_str(), W_OK, AT_EACCESS) != 0) {
    r.status = save_not_created;
    return r;
  }
  r.mode = old.st_mode & 07777;
  r.owner = {old.st_uid, old.st_gid};
  // The old file, whatever it holds, goes into the recovery store first.
  if (!unchanged(r.target)) {
    std::string problem;
    r.kept = recovery_keep_file(r.target, {kept_as, r.target, "replaced by a save"}, &problem);
    if (!r.kept && not_kept && not_kept->empty()) *not_kept = problem;
  }
  return r;
}

void finish_replacement(const Replacement &r, int status) {
  int err = errno;
  if (r.kept && status == save_done) recovery_settle(r.kept);
  else if (r.kept) recovery_drop(r.kept);  // the old file is still there as it was
  errno = err;
}

namespace {

// A save over `path` with the new content written by `write` (given the
// target, its mode and owner).
int save_over(const std::string &path, const char *kept_as, std::string *not_kept,
              const std::function<bool(const std::string &target)> &unchanged,
              const std::function<int(const std::string &target, mode_t, FileOwner)> &write) {
  Replacement r = prepare_replacement(path, kept_as, unchanged, not_kept);
  if (r.status != save_done) return r.status;
  int status = write(r.target, r.mode, r.owner);
  finish_replacement(r, status);
  return status;
}

}  // namespace

int save_bytes_to(const std::string &path, const void *bytes, size_t n, const char *kept_as, std::string *not_kept) {
  return save_over(
      path, kept_as, not_kept, [&](const std::string &target) { return file_holds(target, bytes, n); },
      [&](const std::string &target, mode_t mode, FileOwner owner) { return safe_save(target, bytes, n, mode, owner); });
}

int save_file_to(const std::string &path, int from, const char *kept_as, std::string *not_kept) {
  return save_over(
      path, kept_as, not_kept,
      [&](const std::string &target) {
        int fd = open_regular_file(target);
        if (fd < 0) return false;
        bool same = same_content(fd, from);
        file_ops.close(fd);
        return same;
      },
      [&](const std::string &target, mode_t mode, FileOwner owner) {
        if (lseek(from, 0, SEEK_SET) != 0) return save_not_written;
        return safe_save_copy(target, from, mode, owner);
      });
}

namespace {

// Keeps the file at `path` in the recovery store (0 when it could not be,
// and `problem` then says why).
int keep_before_erase(const std::string &path, const char *what, const char *why, std::string &problem) {
  std::string p;
  int kept = recovery_keep_file(path, {what, path, why}, &p);
  if (!kept && problem.empty()) problem = p;  // none: nothing to keep (not a regular file)
  return kept;
}

bool regular_file(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

}  // namespace

Erased erase_plan_file(const std::string &path, const std::string &companion) {
  Erased out;
  // Opened without waiting, so that a FIFO cannot hold the program up.
  int fd = file_ops.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return out;
  file_ops.close(fd);
  // Both are kept in the recovery store before either goes.
  const bool pair = !companion.empty() && regular_file(companion);
  int kept = keep_before_erase(path, recovery_plan, "deleted by Erase", out.not_kept);
  int kept_companion = pair ? keep_before_erase(companion, companion_kept_as, "deleted by Erase with its plan", out.not_kept) : 0;
  if (file_ops.unlink(path.c_str()) != 0) {
    recovery_drop(kept);
    recovery_drop(kept_companion);
    out.plan = EraseResult::not_erased;
    out.not_kept.clear();  // nothing was lost
    return out;
  }
  recovery_settle(kept);
  out.plan = EraseResult::erased;
  if (!pair) return out;
  if (file_ops.unlink(companion.c_str()) == 0) {
    recovery_settle(kept_companion);
    out.companion_erased = true;
  } else {
    recovery_drop(kept_companion);
    out.companion_stayed = true;
  }
  return out;
}

namespace {

// The file a path leads to, as an absolute path without "." and "..".
std::string resolved(const std::string &path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(final_target(path), ec), ec);
  return ec ? final_target(path) : p.string();
}

}  // namespace

OpenedFile opened_file(const std::string &path) {
  OpenedFile out;
  out.path = resolved(path);
  int fd = open_regular_file(out.path);
  if (fd < 0) return out;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    out.present = true;
    out.size = static_cast<long long>(st.st_size);
    out.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    char buf[plan_image_size];
    size_t got = 0;
    read_head(fd, buf, sizeof buf, got);  // what was read before a read error
    out.head.assign(buf, got);
  }
  file_ops.close(fd);
  return out;
}

bool changed_since_opened(const OpenedFile &opened, const std::string &path) {
  if (!opened.present || resolved(path) != opened.path) return false;
  OpenedFile now = opened_file(path);
  return now.present && (now.size != opened.size || now.mtime_ns != opened.mtime_ns || now.head != opened.head);
}
