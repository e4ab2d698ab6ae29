// The recovery store's entries: bytes and files kept, dropped and settled,
// listed, and marked as written back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/visible.h"
#include "recovery/recovery.h"
#include "recovery/store_folder.h"

using namespace recovery_store;

namespace {

// No bytes at all count as all zero too, so an empty buffer is treated as nothing worth keeping.
bool all_zero(const void *bytes, size_t n) {
  const auto *p = static_cast<const unsigned char *>(bytes);
  return std::all_of(p, p + n, [](unsigned char c) { return c == 0; });
}

// The file's name is made absolute here, since the record may be read later by a program started
// in another folder.
Record record_of(const RecoveryNote &note, uint64_t size) {
  Record r;
  r.when = std::time(nullptr);
  r.what = note.what;
  r.file = absolute_name(note.file);
  r.why = note.why;
  r.size = size;
  r.unsaved = note.unsaved;
  return r;
}

std::string data_path(const Folder &f, int number) { return f.path + "/" + entry_name(number, data_suffix); }

// The file at `path` copied into the new entry's N.data, holes kept.
bool copy_into(const Folder &f, int number, const std::string &path, std::string *problem) {
  int from = open_regular_file(path);
  if (from < 0) {
    if (problem) *problem = path + ": " + file_problem(errno);
    return false;
  }
  int status = safe_save_copy(data_path(f, number), from, file_mode);
  // Taken before close, which may set errno itself and so hide why the copy failed.
  int err = errno;
  close(from);
  if (status != save_done && problem) *problem = f.path + ": " + std::strerror(err);
  return status == save_done;
}

// Control characters as visible stand-ins: nothing of the store reaches a
// terminal raw.
std::string visible(std::string_view text) { return visible_text(text, false); }

// Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so "é", two
// bytes, counts as one. Text already at `width` or beyond comes back uncut.
std::string padded(const std::string &utf8, size_t width) {
  size_t shown = 0;
  for (unsigned char c : utf8) shown += (c & 0xC0) != 0x80;
  return utf8 + std::string(shown < width ? width - shown : 0, ' ');
}

std::string with_thousands(uint64_t n) {
  std::string s = std::to_string(n);
  // Goes from the right, so a comma put in never shifts a place still to come: 1234567 becomes
  // 1234,567 and then 1,234,567. With three digits or fewer `at` starts at 0 or below and nothing
  // is put in, which is why it is signed.
  for (int at = static_cast<int>(s.size()) - 3; at > 0; at -= 3) s.insert(static_cast<size_t>(at), ",");
  return s;
}

}  // namespace

// Returns the entry's number, or 0 both when there is nothing to keep and on failure; only a
// failure fills `problem`. The number is reserved with an empty record, which listings skip, and
// the real record comes after the bytes, so an entry is never listed before its bytes are in
// place.
int recovery_keep(const void *bytes, size_t n, const RecoveryNote &note, std::string *problem) {
  if (all_zero(bytes, n)) return 0;
  Folder f;
  if (!open_folder(true, f, problem)) return 0;
  int number = reserve_number(f, "", problem);
  if (number == 0) return 0;
  if (safe_save(data_path(f, number), bytes, n, file_mode) != save_done ||
      !write_record(f, number, record_of(note, n))) {
    if (problem) *problem = f.path + ": " + std::strerror(errno);
    remove_entry(f, number);
    return 0;
  }
  // Comes after the record is written, as prune counts only entries whose record can be read.
  prune(f);
  return number;
}

int recovery_keep_file(const std::string &path, const RecoveryNote &note, std::string *problem) {
  struct stat st;
  // stat follows a symbolic link, so a link to a regular file is accepted, with its target's size.
  // Anything else returns 0 with `problem` untouched.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  Folder f;
  if (!open_folder(true, f, problem)) return 0;
  int number = reserve_number(f, "", problem);
  if (number == 0) return 0;
  Record r = record_of(note, static_cast<uint64_t>(st.st_size));
  // A second name for it, when the store lies on its file system and the
  // system lets this user give one; else a copy, when it is not too large.
  // (A symbolic link's target is not the one going away: it is copied.)
  struct stat link_st;
  bool kept = lstat(path.c_str(), &link_st) == 0 && !S_ISLNK(link_st.st_mode) &&
              linkat(AT_FDCWD, path.c_str(), f.fd, entry_name(number, data_suffix).c_str(), 0) == 0;
  // Too large to copy: the entry is a record alone, and listings take its size from there. A file
  // of exactly recovery_copy_most bytes is still copied.
  if (!kept && static_cast<uint64_t>(st.st_size) > recovery_copy_most) {
    r.named_only = true;
    kept = true;
  }
  if (!kept) kept = copy_into(f, number, path, problem);
  if (!kept || !write_record(f, number, r)) {
    // When the copy failed, copy_into has already told the problem; only a failed record is told
    // here.
    if (kept && problem) *problem = f.path + ": " + std::strerror(errno);
    remove_entry(f, number);
    return 0;
  }
  prune(f);
  return number;
}

// An entry made as a second name shares its mode with the original file. The mode is therefore
// changed only once the entry's name is the last one left (st_nlink is 1); earlier, this would
// change the user's own file.
void recovery_settle(int number) {
  Folder f;
  if (number <= 0 || !open_folder(false, f, nullptr)) return;
  struct stat st;
  std::string name = entry_name(number, data_suffix);
  if (fstatat(f.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
      st.st_uid == geteuid() && (st.st_mode & 07777) != file_mode)
    fchmodat(f.fd, name.c_str(), file_mode, 0);
}

void recovery_drop(int number) {
  Folder f;
  if (open_folder(false, f, nullptr)) remove_entry(f, number);
}

void recovery_mark_written_back(int number) {
  Folder f;
  Record r;
  if (!open_folder(false, f, nullptr) || !read_record(f, number, r)) return;
  // The rest of the record is read first and written again with this time. The entry stays in the
  // store, but recovery_waiting no longer counts it.
  r.written_back = std::time(nullptr);
  write_record(f, number, r);
}

// Entries come in rising number order. An empty list with an empty `problem` means nothing is
// kept, even when the folder doesn't exist; a folder that cannot be opened leaves its reason in
// `problem`.
std::vector<RecoveryEntry> recovery_entries(std::string *problem) {
  std::vector<RecoveryEntry> out;
  Folder f;
  if (problem) problem->clear();
  if (!open_folder(false, f, problem)) return out;
  for (int number : numbers_present(f)) {
    Record r;
    if (!read_record(f, number, r)) continue;
    RecoveryEntry e;
    e.number = number;
    e.when = r.when;
    e.what = r.what;
    e.file = r.file;
    e.why = r.why;
    e.unsaved = r.unsaved;
    e.cut = r.cut;
    e.written_back = r.written_back != 0;
    e.data_path = data_path(f, number);
    if (r.named_only) {
      e.copied = false;
      e.size = r.size;
    } else {
      struct stat st;
      if (fstatat(f.fd, entry_name(number, data_suffix).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        continue;  // a number held for work not kept yet
      // Taken from the file, as a session's keep saves its bytes before its record, whose size may
      // lag behind.
      e.size = static_cast<uint64_t>(st.st_size);
    }
    // Only a session not yet ended or cut names a process. Whether it was cut is worked out anew
    // at each listing; the record on disk is left as it is.
    if (r.session_pid) {
      if (process_runs(r.session_pid, r.session_start)) {
        e.under_way = true;
      } else {  // its program is gone: the session was cut where its last keep left it
        e.cut = true;
        e.unsaved = true;
        if (!r.cut_why.empty()) e.why = r.cut_why;
      }
    }
    out.push_back(std::move(e));
  }
  return out;
}

// False also for an entry kept by name only or above the copy limit, and when the file's size
// changed between listing and reading. `out` may then hold bytes, so it counts only when true is
// returned.
bool recovery_bytes(int number, std::string &out) {
  out.clear();
  for (const RecoveryEntry &e : recovery_entries())
    if (e.number == number && e.copied && e.size <= recovery_copy_most)
      return read_whole_file(e.data_path, out, recovery_copy_most) && out.size() == e.size;
  return false;
}

bool recovery_waiting() {
  for (const RecoveryEntry &e : recovery_entries())
    if (e.cut && !e.written_back) return true;
  return false;
}

std::string recovery_title(const RecoveryEntry &e, size_t plan_size) {
  if (!e.copied) return "not kept: a file of " + with_thousands(e.size) + (e.size == 1 ? " byte" : " bytes");
  // Something recorded as a plan must have a plan's exact size: with plan_size 5000, a file of
  // 1234 bytes is titled "not a plan: a file of 1,234 bytes".
  if (e.what != recovery_plan || e.size == plan_size) return visible(e.what);
  return "not a plan: a file of " + with_thousands(e.size) + (e.size == 1 ? " byte" : " bytes");
}

std::string recovery_line(const RecoveryEntry &e, const std::string &title) {
  char when[32] = "(no time)";
  std::tm tm{};
  if (localtime_r(&e.when, &tm)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
  char number[16];
  std::snprintf(number, sizeof number, "%3d", e.number);
  std::string line = std::string(number) + "  " + when + "  " + padded(visible(title), 38) + "  " + visible(e.why);
  if (!e.file.empty()) line += ": " + visible(e.file);
  return line;
}
