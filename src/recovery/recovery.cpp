// The recovery store: entries kept, listed and read back; sessions and the
// write of a cut session.
#include "recovery/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "plan/plan_files.h"
#include "plan/plan_record.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/visible.h"

namespace {

constexpr mode_t kFolderMode = 0700, kFileMode = 0600;
constexpr char kData[] = ".data", kInfo[] = ".info";
constexpr char kReport[] =
    "planwork: unsaved work was kept; 'planwork recover' lists it, "
    "'planwork recover N FILE' writes entry N back to FILE\n";

// The folder, opened once for the cut path (which may not look up names).
std::string store_path;
// It is -1 until open_store succeeds; remove_entry and recovery_cut touch no file while it is.
// Both name files relative to this descriptor.
int store_fd = -1;

// Set by normal saves and by the cut path, which may run in a signal handler, hence the type.
// Neither flag is ever cleared.
volatile sig_atomic_t unsaved_kept = 0;
volatile sig_atomic_t reported = 0;

// An unset or empty HOME falls back to the password database. An empty result makes
// recovery_directory return an empty path, and open_store then fails.
std::string home_directory() {
  const char *home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd *pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

// Makes `path` with `mode`, and its missing parents as folders usually are.
bool make_folders(const std::string &path, mode_t mode) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::string parent = directory_of(path);
  // The recursion ends at a folder that exists, or where directory_of gives back the same path or
  // ".".
  if (parent != path && parent != "." && !make_folders(parent, 0755)) return false;
  // EEXIST counts as success: another process may have made the folder since the stat above.
  return mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

// The folder, made and opened; false when it cannot be had.
bool open_store() {
  // The path is worked out anew on each call, so a change of HOME or XDG_STATE_HOME moves the
  // store to the new place.
  std::string path = recovery_directory();
  if (path.empty()) return false;
  struct stat st;
  // The folder still there (one removed meanwhile is made again).
  if (store_fd >= 0 && path == store_path && fstat(store_fd, &st) == 0 && st.st_nlink > 0) return true;
  if (store_fd >= 0) close(store_fd);
  // Forgotten at once, so that a failure further down leaves no closed descriptor number behind
  // for the cut path to use.
  store_fd = -1;
  // The state folder, when it is made here, is private as the store is.
  if (!make_folders(directory_of(path), kFolderMode) || !make_folders(path, kFolderMode)) return false;
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // A folder of this user's with another mode, say 0755, is brought back to 0700. A failing fchmod
  // does not stop the store from being used.
  if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 07777) != kFolderMode) fchmod(fd, kFolderMode);
  store_fd = fd;
  store_path = path;
  return true;
}

// Builds on store_path, so open_store must have succeeded before.
std::string entry_path(int number, const char *suffix) {
  return store_path + "/" + std::to_string(number) + suffix;
}

// The entry numbers present in the folder (any file N.data or N.info).
std::vector<int> numbers_present() {
  std::vector<int> out;
  DIR *d = opendir(store_path.c_str());
  if (!d) return out;
  while (const dirent *e = readdir(d)) {
    const char *name = e->d_name;
    char *end = nullptr;
    // The number must be followed by exactly one of the two suffixes: "12.data" gives 12, while
    // ".cut-12.data", a temporary of the cut path, begins with no number and is passed over. The
    // upper bound keeps the value within an int.
    long n = std::strtol(name, &end, 10);
    if (end == name || n <= 0 || n > 999999999) continue;
    if (std::strcmp(end, kData) != 0 && std::strcmp(end, kInfo) != 0) continue;
    out.push_back(static_cast<int>(n));
  }
  closedir(d);
  // Sorted because reserve_number takes the last as the highest and recovery_entries lists in this
  // order; made unique because N.data and N.info both yield N.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A new number, held by an empty N.info until the entry is written.
int reserve_number() {
  if (!open_store()) return 0;
  std::vector<int> present = numbers_present();
  // One above the highest, so gaps are not filled: with 3 and 7 present the new number is 8, and
  // number order stays the order of age.
  int number = present.empty() ? 1 : present.back() + 1;
  for (int attempt = 0; attempt < 100; ++attempt, ++number) {
    // O_EXCL lets just one process create a given N.info. A program that loses the race gets
    // EEXIST and tries the next number.
    int fd = openat(store_fd, (std::to_string(number) + kInfo).c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (fd >= 0) {
      close(fd);
      return number;
    }
    // Any other error, such as a full disk, would meet the next number too.
    if (errno != EEXIST) return 0;
  }
  return 0;
}

void remove_entry(int number) {
  if (store_fd < 0 || number <= 0) return;
  // Results are ignored, since a reservation has no N.data. With the data gone first, a stop
  // between the two calls leaves an N.info that recovery_entries does not list.
  unlinkat(store_fd, (std::to_string(number) + kData).c_str(), 0);
  unlinkat(store_fd, (std::to_string(number) + kInfo).c_str(), 0);
}

// One line of the record; a value never holds a line break.
void add_line(std::string &out, const char *key, std::string value) {
  // A line break inside a file name would otherwise be read back as a further line of the record.
  std::replace(value.begin(), value.end(), '\n', ' ');
  std::replace(value.begin(), value.end(), '\r', ' ');
  out += key;
  out += ' ';
  out += value;
  out += '\n';
}

// The record after its time line.
std::string record_body(const RecoveryNote &note, const std::string &why, size_t n) {
  // recovery_entries finds the values by key, not by position. The size line is what it checks the
  // data file against.
  std::string out;
  add_line(out, "what", note.what);
  add_line(out, "file", note.file);
  add_line(out, "why", why);
  add_line(out, "size", std::to_string(n));
  if (note.unsaved) add_line(out, "unsaved", "1");
  return out;
}

// A file named as from the present directory, so the listing means the
// same from anywhere.
std::string absolute_name(const std::string &file) {
  if (file.empty() || file.front() == '/') return file;
  char here[4096];
  if (!getcwd(here, sizeof here)) return file;
  std::string dir = here;
  // In /home/u, "./a.pln" becomes "/home/u/a.pln"; the test for a final slash avoids a double one
  // when the present directory is "/".
  return dir + (dir.ends_with('/') ? "" : "/") + (file.starts_with("./") ? file.substr(2) : file);
}

bool all_zero(const void *bytes, size_t n) {
  const auto *p = static_cast<const unsigned char *>(bytes);
  // True for n == 0 as well, so an empty buffer is treated like a blank one and is not kept.
  return std::all_of(p, p + n, [](unsigned char c) { return c == 0; });
}

bool is_open_session(int number);

// The newest entries stay; older ones, and reservations left by a program
// that was stopped, go.
void prune() {
  std::vector<RecoveryEntry> entries = recovery_entries();
  // With 23 entries, index 3 is the oldest that stays. The comparison below is by number, so files
  // under that number go even when they form no listed entry.
  int oldest_kept = entries.size() > static_cast<size_t>(recovery_kept_most)
                        ? entries[entries.size() - recovery_kept_most].number
                        : 0;
  // A number held a day without an entry belongs to a program stopped
  // before its first step was kept.
  const std::time_t stale = std::time(nullptr) - 24 * 60 * 60;
  for (int number : numbers_present()) {
    // A session may hold just its empty N.info for a long time, which would look like an abandoned
    // reservation.
    if (is_open_session(number)) continue;
    struct stat st;
    // The order matters: size and time of N.info are tested before the second stat reuses st for
    // N.data.
    bool held_only = stat(entry_path(number, kInfo).c_str(), &st) == 0 && st.st_size == 0 &&
                     st.st_mtime < stale && stat(entry_path(number, kData).c_str(), &st) != 0;
    if (number < oldest_kept || held_only) remove_entry(number);
  }
}

// ---- sessions ----

constexpr int kSlots = 4;
// A fixed size, so that a cut needs no memory allocation.
constexpr size_t kRecordBytes = 8192;

// Plain data: the cut path reads it from a signal handler.
struct Slot {
  // Set last when a session begins and cleared first when it ends, so a signal handler never uses
  // a slot that is half filled.
  volatile sig_atomic_t open = 0;
  int number = 0;
  const void *volatile live = nullptr;
  volatile size_t size = 0;
  RecoveryNote note;       // not read by the cut path
  std::string why_if_cut;  // nor this
  char cut_record[kRecordBytes] = {};  // the record after its time line, for a cut
  size_t cut_record_len = 0;
  // Made when the session begins, because the cut path may not format strings.
  char data_name[32] = {}, info_name[32] = {}, data_temporary[48] = {}, info_temporary[48] = {};
};
Slot slots[kSlots];

bool is_open_session(int number) {
  for (const Slot &s : slots)
    if (s.open && s.number == number) return true;
  return false;
}

// No signal in the middle of changing what the cut path reads.
struct SignalsHeld {
  // The mask found on entry is put back, instead of everything being unblocked, so signals the
  // caller had already blocked stay blocked.
  sigset_t before;
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
};

void copy_name(char (&to)[32], const std::string &name) { std::snprintf(to, sizeof to, "%s", name.c_str()); }

// The record a cut writes after its time line; with signals held.
void prepare_cut_record(Slot &s) {
  // The size is part of this text, so it must be made again whenever the size of the live bytes
  // changes.
  std::string body = record_body(s.note, s.why_if_cut, s.size);
  s.cut_record_len = std::min(body.size(), kRecordBytes);
  std::memcpy(s.cut_record, body.data(), s.cut_record_len);
}

void write_entry_now(int number, const void *bytes, size_t n, const RecoveryNote &note, const std::string &why) {
  std::string record = "time " + std::to_string(std::time(nullptr)) + "\n" + record_body(note, why, n);
  // The data goes first: an entry is listed only when its N.info gives the size of an N.data that
  // is there. Only after both are written does the run count as having kept unsaved work.
  if (safe_save(entry_path(number, kData), bytes, n, kFileMode) != save_done) return;
  if (safe_save(entry_path(number, kInfo), record.data(), record.size(), kFileMode) != save_done) return;
  if (note.unsaved) unsaved_kept = 1;
}

// ---- the cut path: async-signal-safe calls only ----

bool raw_write_all(int fd, const char *p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    // A result of 0 is taken as failure, since trying again might never end. A short write simply
    // goes on from where it stopped.
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// The bytes come in two parts so that the time line and the prepared record need not be joined in
// a buffer. They go to a temporary name, are synced, and only then renamed, so `name` never holds
// a half-written file.
bool raw_save(const char *temporary, const char *name, const char *a, size_t an, const char *b, size_t bn) {
  int fd = openat(store_fd, temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kFileMode);
  if (fd < 0) return false;
  bool ok = raw_write_all(fd, a, an) && raw_write_all(fd, b, bn) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && renameat(store_fd, temporary, store_fd, name) == 0) return true;
  unlinkat(store_fd, temporary, 0);
  return false;
}

// "time SECONDS\n" into `out`; returns its length.
size_t time_line(char (&out)[32]) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Digits come out lowest first and are copied back in reverse: 170 is stored as "071" and
  // written as "170". At most 20 digits, with "time " and the line end, make 26 bytes, which fit
  // in `out`.
  char digits[24];
  size_t n = 0;
  unsigned long long s = now.tv_sec > 0 ? static_cast<unsigned long long>(now.tv_sec) : 0;
  do {
    digits[n++] = static_cast<char>('0' + s % 10);
    s /= 10;
  } while (s > 0 && n < sizeof digits);
  size_t len = 0;
  for (char c : {'t', 'i', 'm', 'e', ' '}) out[len++] = c;
  while (n > 0) out[len++] = digits[--n];
  out[len++] = '\n';
  return len;
}

}  // namespace

std::string recovery_directory() {
  const char *state = std::getenv("XDG_STATE_HOME");
  std::string base;
  // Only an absolute path is taken; a relative or empty XDG_STATE_HOME counts as unset.
  if (state && state[0] == '/') base = state;
  else {
    std::string home = home_directory();
    if (home.empty()) return "";
    base = home + "/.local/state";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/planwork";
}

int recovery_keep(const void *bytes, size_t n, const RecoveryNote &given) {
  if (all_zero(bytes, n)) return 0;
  int number = reserve_number();
  if (number == 0) return 0;
  RecoveryNote note = given;
  note.file = absolute_name(note.file);
  write_entry_now(number, bytes, n, note, note.why);
  struct stat st;
  // write_entry_now returns nothing, so the presence of N.data is the test. Without it the
  // reserved number is given up.
  if (stat(entry_path(number, kData).c_str(), &st) != 0) {
    remove_entry(number);
    return 0;
  }
  // Done after the write, so the new entry counts among the newest.
  prune();
  return number;
}

void recovery_drop(int number) {
  // The store may not have been opened yet in this run, and remove_entry needs its descriptor.
  if (open_store()) remove_entry(number);
}

std::vector<RecoveryEntry> recovery_entries() {
  std::vector<RecoveryEntry> out;
  if (!open_store()) return out;
  for (int number : numbers_present()) {
    std::string record;
    // An empty N.info is only a reserved number.
    if (!read_whole_file(entry_path(number, kInfo), record) || record.empty()) continue;
    RecoveryEntry e;
    e.number = number;
    e.data_path = entry_path(number, kData);
    bool sized = false;
    // Splits the record at line breaks. Text after the last one is dropped, as add_line ends every
    // line with one.
    for (const std::string &line : [&] {
           std::vector<std::string> lines;
           size_t start = 0;
           for (size_t nl; (nl = record.find('\n', start)) != std::string::npos; start = nl + 1)
             lines.push_back(record.substr(start, nl - start));
           return lines;
         }()) {
      // Only the first space divides, so a value may hold spaces: "why replaced by a save" gives
      // the key "why" and the rest as its value.
      size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      std::string key = line.substr(0, space), value = line.substr(space + 1);
      if (key == "time") e.when = static_cast<std::time_t>(std::strtoll(value.c_str(), nullptr, 10));
      else if (key == "what") e.what = value;
      else if (key == "file") e.file = value;
      else if (key == "why") e.why = value;
      else if (key == "size") {
        e.size = static_cast<size_t>(std::strtoull(value.c_str(), nullptr, 10));
        sized = true;
      }
    }
    struct stat st;
    // Leaves out an entry without a size line, without its data file, or with data of another
    // length, as after a write that was interrupted.
    if (!sized || stat(e.data_path.c_str(), &st) != 0 || static_cast<size_t>(st.st_size) != e.size) continue;
    out.push_back(std::move(e));
  }
  return out;
}

bool recovery_bytes(int number, std::string &out) {
  // Goes through the listing, so only a complete entry can be read. The length is checked again
  // because the file may change after its stat.
  for (const RecoveryEntry &e : recovery_entries())
    if (e.number == number) return read_whole_file(e.data_path, out) && out.size() == e.size;
  return false;
}

namespace {

// Control characters as visible stand-ins: nothing of the store reaches a
// terminal raw.
std::string visible(std::string_view text) { return visible_text(text, false); }

std::string padded(const std::string &utf8, size_t width) {
  size_t shown = 0;
  // Counts the bytes that begin a character, so "é", two bytes in UTF-8, takes one column. Text
  // longer than `width` is not cut.
  for (unsigned char c : utf8) shown += (c & 0xC0) != 0x80;
  return utf8 + std::string(shown < width ? width - shown : 0, ' ');
}

// What the listing names: the business of a plan image, else what the bytes are.
std::string entry_title(const RecoveryEntry &e) {
  if (e.what != recovery_plan) return visible(e.what);
  if (e.size != plan_image_size) {
    std::string n = std::to_string(e.size);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (int at = static_cast<int>(n.size()) - 3; at > 0; at -= 3) n.insert(static_cast<size_t>(at), ",");
    return "not a plan: a file of " + n + (e.size == 1 ? " byte" : " bytes");
  }
  std::string bytes;
  if (!read_whole_file(e.data_path, bytes) || bytes.size() < sizeof(PlanRecord::business_name)) return "(unreadable)";
  // The name is taken from the very start of the image, so this relies on business_name being at
  // offset 0 of the record.
  std::string_view name = field_text(bytes.data(), sizeof(PlanRecord::business_name));
  if (name.empty()) return "(no business name)";
  return cp437::to_utf8(name);
}

}  // namespace

std::string recovery_line(const RecoveryEntry &e) {
  // This text stays when the time cannot be converted.
  char when[32] = "(no time)";
  std::tm tm{};
  if (localtime_r(&e.when, &tm)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
  char number[16];
  std::snprintf(number, sizeof number, "%3d", e.number);
  std::string line = std::string(number) + "  " + when + "  " + padded(entry_title(e), 38) + "  " + visible(e.why);
  if (!e.file.empty()) line += ": " + visible(e.file);
  return line;
}

int recovery_session_begin(const RecoveryNote &note, const void *live, size_t n, const std::string &why_if_cut) {
  for (int i = 0; i < kSlots; ++i) {
    Slot &s = slots[i];
    if (s.open) continue;
    int number = reserve_number();
    if (number == 0) return -1;
    // Held only after the number is reserved, so the file work is done with signals let through.
    // From here until `open` is set, no cut can see the slot half filled.
    SignalsHeld held;
    s.number = number;
    s.live = live;
    s.size = n;
    s.note = note;
    s.note.file = absolute_name(note.file);
    s.note.unsaved = true;
    s.why_if_cut = why_if_cut;
    prepare_cut_record(s);
    copy_name(s.data_name, std::to_string(number) + kData);
    copy_name(s.info_name, std::to_string(number) + kInfo);
    std::snprintf(s.data_temporary, sizeof s.data_temporary, ".cut-%d%s", number, kData);
    std::snprintf(s.info_temporary, sizeof s.info_temporary, ".cut-%d%s", number, kInfo);
    s.open = 1;
    return i;
  }
  return -1;
}

void recovery_session_bytes(int session, const void *live, size_t n) {
  if (session < 0 || session >= kSlots || !slots[session].open) return;
  // Address and size must change together: a cut between the two could read the new buffer with
  // the old length. The old buffer must stay valid until this call returns.
  SignalsHeld held;
  slots[session].live = live;
  slots[session].size = n;
  prepare_cut_record(slots[session]);
}

void recovery_session_keep(int session, const std::string &why) {
  if (session < 0 || session >= kSlots || !slots[session].open) return;
  Slot &s = slots[session];
  // A blank buffer writes nothing, so what an earlier keep stored stays.
  if (all_zero(s.live, s.size)) return;
  RecoveryNote note = s.note;
  note.unsaved = false;  // the session is still under way: nothing to tell at the end yet
  write_entry_now(s.number, s.live, s.size, note, why);
}

void recovery_session_end(int session, const std::string *why_unsaved) {
  if (session < 0 || session >= kSlots || !slots[session].open) return;
  Slot &s = slots[session];
  {
    SignalsHeld held;
    // From here on a cut passes this session over, so it cannot write the same entry while it is
    // being finished below.
    s.open = 0;
  }
  // A blank buffer is treated like a session without a reason: its entry is removed, the reserved
  // number with it.
  if (why_unsaved && !all_zero(s.live, s.size)) {
    write_entry_now(s.number, s.live, s.size, s.note, *why_unsaved);
    prune();
  } else {
    remove_entry(s.number);
  }
}

void recovery_cut() {
  // The interrupted code may be about to read errno, which the calls below can change.
  int saved_errno = errno;
  for (Slot &s : slots) {
    if (!s.open || store_fd < 0) continue;
    // Cleared before the writing, so a second signal or call does not save the session again.
    s.open = 0;
    const char *live = static_cast<const char *>(s.live);
    size_t size = s.size;
    bool any = false;
    for (size_t i = 0; i < size && !any; ++i) any = live[i] != 0;
    if (!any) {
      unlinkat(store_fd, s.info_name, 0);
      continue;
    }
    char line[32];
    size_t len = time_line(line);
    // Data before record, as in write_entry_now, using names and text prepared beforehand. If
    // either fails, the loop still goes on to the other sessions.
    if (raw_save(s.data_temporary, s.data_name, live, size, "", 0) &&
        raw_save(s.info_temporary, s.info_name, line, len, s.cut_record, s.cut_record_len))
      unsaved_kept = 1;
  }
  recovery_report(2);
  errno = saved_errno;
}

void recovery_report(int fd) {
  if (!unsaved_kept || reported) return;
  // Set before the write, so a cut arriving during it adds no second line.
  reported = 1;
  raw_write_all(fd, kReport, sizeof kReport - 1);
}
