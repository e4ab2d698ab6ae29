// Sessions of the recovery store: work under way kept in its one entry as
// it goes, written by a thread of the store's own so no key waits for it,
// and written at a cut (a signal handler's last act) with async-signal-safe
// calls alone.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/files.h"
#include "recovery/recovery.h"
#include "recovery/store_folder.h"

using namespace recovery_store;

namespace {

constexpr char kReport[] =
    "planwork: unsaved work was kept; 'planwork recover' lists it, "
    "'planwork recover N FILE' writes entry N back to FILE\n";
constexpr int kSlots = 4;
// How long a cut waits for a keep being written to finish: a sync of a
// slow disk, at most.
constexpr int kCutWaitMs = 3000;

volatile sig_atomic_t unsaved_kept = 0;
volatile sig_atomic_t reported = 0;

// The text being typed (RecoveryTypingScope).
std::atomic<RecoveryTypingScope *> typing{nullptr};

struct Slot {
  std::atomic<int> open{0};
  std::atomic<int> holding{0};  // a cut or the session's end has the entry: the keeper starts no write
  std::atomic<int> writing{0};  // the keeper is writing the entry
  int number = 0;
  Folder folder;  // with a descriptor of the session's own, for the cut path
  const void *volatile live = nullptr;
  volatile size_t size = 0;
  Record record;         // what its keeps write, their reason apart
  std::string written;   // the bytes the entry holds: its last keep
  std::string scratch;   // the live bytes with the text being typed, made by a cut
  std::string cut_record;  // the record a cut writes, after its time line
  char data_name[32] = {}, info_name[32] = {}, data_temporary[64] = {}, info_temporary[64] = {};
  // Asked of the keeper; under its lock.
  bool asked = false;
  std::string asked_bytes, asked_why;
};

// The sessions and the thread that writes their keeps. Made once and never
// destroyed: the thread may still run while the program ends.
struct Keeper {
  std::mutex lock;
  std::condition_variable work, done;
  bool started = false;
  Slot slots[kSlots];
};
std::atomic<Keeper *> made{nullptr};  // read by the cut path, which may not make it

Keeper &keeper() {
  static Keeper *k = [] {
    Keeper *one = new Keeper;
    made = one;
    return one;
  }();
  return *k;
}

// No signal in the middle of changing what the cut path reads.
struct SignalsHeld {
  sigset_t before;
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
};

bool all_zero(const void *bytes, size_t n) {
  const auto *p = static_cast<const unsigned char *>(bytes);
  return std::all_of(p, p + n, [](unsigned char c) { return c == 0; });
}

// Writes a keep: the bytes, then the record saying why, each through the
// safe save.
bool write_keep(const Slot &s, const std::string &bytes, const std::string &why) {
  Record r = s.record;
  r.when = std::time(nullptr);
  r.why = why;
  r.size = bytes.size();
  return safe_save(s.folder.path + "/" + s.data_name, bytes.data(), bytes.size(), file_mode) == save_done &&
         write_record(s.folder, s.number, r);
}

void keeper_thread(Keeper *k) {
  for (;;) {
    std::unique_lock<std::mutex> l(k->lock);
    Slot *s = nullptr;
    k->work.wait(l, [&] {
      for (Slot &one : k->slots)
        if (one.asked) return (s = &one) != nullptr;
      return false;
    });
    std::string bytes, why;
    bytes.swap(s->asked_bytes);
    why.swap(s->asked_why);
    s->asked = false;
    s->writing = 1;
    bool go = s->open && !s->holding;
    l.unlock();
    if (go && write_keep(*s, bytes, why)) s->written.swap(bytes);
    l.lock();
    s->writing = 0;
    k->done.notify_all();
  }
}

// Waits until the keeper writes nothing of the slot, and starts nothing
// more of it; the caller holds no lock.
void hold(Keeper &k, Slot &s) {
  std::unique_lock<std::mutex> l(k.lock);
  s.asked = false;
  s.asked_bytes.clear();
  s.holding = 1;
  k.done.wait(l, [&] { return !s.writing; });
}

void copy_name(char (&to)[32], const std::string &name) { std::snprintf(to, sizeof to, "%s", name.c_str()); }

// ---- the cut path: async-signal-safe calls only ----

bool raw_write_all(int fd, const char *p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Writes a file of the entry under a temporary name, puts it in place, and
// only then syncs it: what the cut keeps is there as soon as it can be.
bool raw_save(int dir, const char *temporary, const char *name, const char *a, size_t an, const char *b, size_t bn) {
  int fd = openat(dir, temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, file_mode);
  if (fd < 0) return false;
  bool ok = raw_write_all(fd, a, an) && raw_write_all(fd, b, bn);
  if (ok && renameat(dir, temporary, dir, name) == 0) {
    fsync(fd);
    close(fd);
    return true;
  }
  close(fd);
  unlinkat(dir, temporary, 0);
  return false;
}

// "time SECONDS\n" into `out`; returns its length.
size_t time_line(char (&out)[32]) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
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

// The slot's live bytes with the text being typed put into its field;
// the live bytes themselves when no text is being typed into them.
const char *bytes_at_cut(Slot &s, size_t size) {
  const char *live = static_cast<const char *>(s.live);
  const RecoveryTypingScope *t = typing.load();
  if (!t || !t->field || t->room == 0 || s.scratch.size() < size) return live;
  size_t typed = t->length.load();
  if (typed == RecoveryTypingScope::not_started) return live;
  const char *field = t->field;
  if (field < live || field >= live + size || t->room > static_cast<size_t>(live + size - field)) return live;
  char *out = s.scratch.data();
  std::memcpy(out, live, size);
  char *to = out + (field - live);
  size_t n = 0;
  for (size_t i = 0; i < t->head.size() && n + 1 < t->room; ++i) to[n++] = t->head[i];
  for (size_t i = 0; i < typed && n + 1 < t->room; ++i) to[n++] = t->text[i];
  to[n] = '\0';
  return out;
}

void cut_slot(Slot &s) {
  s.holding = 1;
  for (int waited = 0; s.writing && waited < kCutWaitMs; ++waited) {
    timespec ms{0, 1000000};
    nanosleep(&ms, nullptr);
  }
  if (!s.open) return;
  s.open = 0;
  int dir = s.folder.fd;
  size_t size = s.size;
  const char *bytes = bytes_at_cut(s, size);
  if (all_zero(bytes, size) && s.written.empty()) {
    unlinkat(dir, s.info_name, 0);  // nothing was kept, nor is there anything to keep
    return;
  }
  // Bytes the entry holds already are not written again.
  bool held = all_zero(bytes, size) || (s.written.size() == size && std::memcmp(s.written.data(), bytes, size) == 0);
  char line[32];
  size_t len = time_line(line);
  if ((held || raw_save(dir, s.data_temporary, s.data_name, bytes, size, "", 0)) &&
      raw_save(dir, s.info_temporary, s.info_name, line, len, s.cut_record.data(), s.cut_record.size()))
    unsaved_kept = 1;
  fsync(dir);
}

}  // namespace

RecoveryTypingScope::RecoveryTypingScope(char *field_, size_t room_, const char *text_, std::string_view head_)
    : field(field_), room(room_), text(text_), head(head_), before_(typing.load()) {
  typing = this;
}

RecoveryTypingScope::~RecoveryTypingScope() { typing = before_; }

void recovery_typed(const char *text, size_t n) {
  RecoveryTypingScope *t = typing.load(std::memory_order_relaxed);
  if (t && t->text == text) t->length = n;
}

int recovery_session_begin(const RecoveryNote &note, const void *live, size_t n, const std::string &why_if_cut) {
  Keeper &k = keeper();
  for (int i = 0; i < kSlots; ++i) {
    Slot &s = k.slots[i];
    if (s.open) continue;
    Folder f;
    if (!open_folder(true, f, nullptr)) return -1;
    // Its record names this program from the start: should the program be
    // killed, the listing tells its work from work still under way.
    Record r;
    r.when = std::time(nullptr);
    r.what = note.what;
    r.file = absolute_name(note.file);
    r.cut_why = why_if_cut;
    r.session_pid = getpid();
    r.session_start = process_start(getpid());
    int number = reserve_number(f, record_text(r), nullptr);
    if (number == 0) return -1;
    int fd = fcntl(f.fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      remove_entry(f, number);
      return -1;
    }
    Record cut = r;
    cut.why = why_if_cut;
    cut.cut_why.clear();
    cut.unsaved = true;
    cut.cut = true;
    cut.session_pid = 0;
    std::string cut_text = record_text(cut);
    cut_text.erase(0, cut_text.find('\n') + 1);  // the time line is the cut's own

    SignalsHeld held;
    if (s.folder.fd >= 0) close(s.folder.fd);
    s.folder = {f.path, fd};
    s.number = number;
    s.live = live;
    s.size = n;
    s.record = r;
    s.written.clear();
    s.scratch.assign(n, '\0');
    s.cut_record = cut_text;
    copy_name(s.data_name, entry_name(number, data_suffix));
    copy_name(s.info_name, entry_name(number, info_suffix));
    // Temporary names as the safe save's own (.planwork-PID-N.tmp), so one
    // a killed cut leaves behind goes as theirs do.
    std::snprintf(s.data_temporary, sizeof s.data_temporary, ".planwork-%ld-9%d0.tmp", static_cast<long>(getpid()), number);
    std::snprintf(s.info_temporary, sizeof s.info_temporary, ".planwork-%ld-9%d1.tmp", static_cast<long>(getpid()), number);
    s.holding = 0;
    s.open = 1;
    return i;
  }
  return -1;
}

void recovery_session_bytes(int session, const void *live, size_t n) {
  if (session < 0 || session >= kSlots) return;
  Slot &s = keeper().slots[session];
  if (!s.open) return;
  SignalsHeld held;
  s.live = live;
  s.size = n;
  if (s.scratch.size() < n) s.scratch.assign(n, '\0');
}

void recovery_session_keep(int session, const std::string &why) {
  if (session < 0 || session >= kSlots) return;
  Keeper &k = keeper();
  Slot &s = k.slots[session];
  if (!s.open || all_zero(s.live, s.size)) return;
  std::lock_guard<std::mutex> l(k.lock);
  s.asked_bytes.assign(static_cast<const char *>(s.live), s.size);
  s.asked_why = why;
  s.asked = true;
  if (!k.started) {
    // The thread takes no signal: they all go to the program's own handlers.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    std::thread(keeper_thread, &k).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    k.started = true;
  }
  k.work.notify_one();
}

void recovery_wait_kept() {
  Keeper &k = keeper();
  std::unique_lock<std::mutex> l(k.lock);
  k.done.wait(l, [&] {
    for (const Slot &s : k.slots)
      if (s.asked || s.writing) return false;
    return true;
  });
}

void recovery_session_end(int session, const std::string *why_unsaved) {
  if (session < 0 || session >= kSlots) return;
  Keeper &k = keeper();
  Slot &s = k.slots[session];
  if (!s.open) return;
  const bool unsaved = why_unsaved && !all_zero(s.live, s.size);
  // Work kept as unsaved stays open to a cut until it is written: a cut
  // meanwhile writes it itself, as the program ends there.
  auto close_slot = [&] {
    SignalsHeld held;
    s.open = 0;
  };
  if (!unsaved) close_slot();
  hold(k, s);
  if (unsaved) {
    std::string bytes(static_cast<const char *>(s.live), s.size);
    Record r = s.record;
    r.when = std::time(nullptr);
    r.why = *why_unsaved;
    r.size = bytes.size();
    r.unsaved = true;
    r.session_pid = 0;
    r.session_start = 0;
    r.cut_why.clear();
    if (safe_save(s.folder.path + "/" + s.data_name, bytes.data(), bytes.size(), file_mode) == save_done &&
        write_record(s.folder, s.number, r))
      unsaved_kept = 1;
    close_slot();
    prune(s.folder);
  } else {
    remove_entry(s.folder, s.number);
  }
  s.written.clear();
  s.holding = 0;
}

void recovery_cut() {
  int saved_errno = errno;
  if (Keeper *k = made.load())
    for (Slot &s : k->slots)
      if (s.open) cut_slot(s);
  errno = saved_errno;
}

void recovery_report(int fd) {
  if (!unsaved_kept || reported) return;
  reported = 1;
  raw_write_all(fd, kReport, sizeof kReport - 1);
}
