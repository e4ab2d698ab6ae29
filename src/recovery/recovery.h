// The recovery store: what the program would otherwise throw away, kept in
// $XDG_STATE_HOME/planwork/ (default ~/.local/state/planwork/), private to
// the user (the folder 0700, its files 0600), the newest 20 entries. Entry N
// is two files: N.data, the bytes as they were, and N.info, a few
// "key value" lines saying when, what, which file and why.
//
// The store keeps bytes and knows nothing of what they are: the caller says
// what they are (`what`), and the listing's title comes from the caller.
//
// Nothing here shows on the screen or stops the program: when the store
// cannot be written, the call does nothing and says so only by its result.
#pragma once
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int recovery_kept_most = 20;
// A file kept from another file system than the store's is copied up to
// this size; a larger one is named in the listing with its size, not copied.
// (On the store's own file system a kept file is a second name for it, at
// no cost whatever its size.)
inline constexpr uint64_t recovery_copy_most = uint64_t{100} << 20;
// `what` of a plan image, as its callers name it.
inline constexpr const char *recovery_plan = "plan";

struct RecoveryNote {
  std::string what;  // recovery_plan, or a short description ("financial workbook, JSON text")
  std::string file;  // the file the bytes belong to; may be empty
  std::string why;   // why they were kept ("replaced by a save")
  bool unsaved = false;  // work not saved anywhere: the end-of-run line tells of it
};

struct RecoveryEntry {
  int number = 0;
  std::time_t when = 0;
  std::string what, file, why;
  uint64_t size = 0;       // the bytes kept, or the size of the file named when not copied
  bool copied = true;      // false: a file too large to copy, named only
  bool unsaved = false;    // work not saved anywhere
  bool cut = false;        // a session cut off: a hang-up, a kill, its program gone
  bool under_way = false;  // a session of a program still running
  bool written_back = false;  // `planwork recover N FILE` has written it back
  std::string data_path;   // the file holding the bytes
};

// The store's folder ($XDG_STATE_HOME/planwork, else ~/.local/state/planwork).
std::string recovery_directory();

// Keeps `n` bytes as a new entry. Bytes that are all zero hold nothing and
// are not kept. Returns the entry's number, 0 when nothing was kept; then,
// when the store could not be used, `problem` (if given) says why.
int recovery_keep(const void *bytes, size_t n, const RecoveryNote &note, std::string *problem = nullptr);
// Keeps the regular file at `path` as a new entry without reading it into
// memory: a second name for it in the store when it lies on the store's file
// system, else a copy (holes kept as holes) up to recovery_copy_most, else
// its name and size alone. The number, or 0 with `problem` as above.
int recovery_keep_file(const std::string &path, const RecoveryNote &note, std::string *problem = nullptr);
// After the file kept by recovery_keep_file was replaced or removed: the
// store's name for it made private (0600) where it is this user's and the
// store's name is its only one.
void recovery_settle(int number);
// Removes entry `number` (one kept for a save or a deletion that then failed).
void recovery_drop(int number);
// Notes that entry `number` was written back, so it no longer counts as
// work waiting (recovery_waiting).
void recovery_mark_written_back(int number);

// The entries, oldest first; the listing of `planwork recover`. When the
// store is there but cannot be read, none, and `problem` says why; a store
// not made yet holds nothing.
std::vector<RecoveryEntry> recovery_entries(std::string *problem = nullptr);
// The bytes of entry `number`, when it holds no more than
// recovery_copy_most of them. False when there is no such entry.
bool recovery_bytes(int number, std::string &out);
// True when the store holds a cut session not yet written back.
bool recovery_waiting();
// One line of the listing: number, date and time, the title the caller
// gives (a business name, or what the bytes are), why, and the file.
std::string recovery_line(const RecoveryEntry &e, const std::string &title);
// The title of an entry that is not a plan image: what the bytes are, or
// for bytes kept as a plan that are no plan's size, "not a plan: a file
// of N bytes".
std::string recovery_title(const RecoveryEntry &e, size_t plan_size);

// A session: work under way (an interview, a rewrite, a workbook, a table
// of contents) whose bytes live in the caller's buffer `live`. While it is
// open, its entry holds the bytes of its last recovery_session_keep and
// names this program, so that even a kill leaves the work kept as of then,
// listed as a cut session (`why_if_cut`) once the program is gone; a cut
// (recovery_cut) writes the live bytes as they are at that moment. The
// buffer must stay valid until the session ends; recovery_session_bytes
// gives it a new place or size. Returns a handle, -1 when no session can be
// had (the work goes on).
int recovery_session_begin(const RecoveryNote &note, const void *live, size_t n, const std::string &why_if_cut);
void recovery_session_bytes(int session, const void *live, size_t n);
// Keeps the live bytes as the session's entry, with this reason: they are
// copied now and written by a thread of the store's own, with its syncs,
// so the call returns at once. Call it after a change, never inside a key
// loop.
void recovery_session_keep(int session, const std::string &why);
// Waits until every keep asked for has been written.
void recovery_wait_kept();
// Ends the session. With a reason, the live bytes are kept as unsaved work;
// without one (the work was saved, or nothing was changed), the session's
// entry is removed.
void recovery_session_end(int session, const std::string *why_unsaved);
inline void recovery_session_end(int session, const std::string &why_unsaved) {
  recovery_session_end(session, &why_unsaved);
}
inline void recovery_session_saved(int session) { recovery_session_end(session, nullptr); }

// Text being typed into a field of a session's live bytes, for its scope:
// once the editor has started on it (recovery_typed), a cut writes the
// session's bytes with the field as though the entry had ended there:
// `head` (may be empty), then the `length` characters typed at `text`, at
// most room - 1 bytes in all, and a terminator. A field that lies in no
// open session's bytes is left alone. The scope set before comes back at
// the end of this one.
class RecoveryTypingScope {
 public:
  RecoveryTypingScope(char *field, size_t room, const char *text, std::string_view head = {});
  ~RecoveryTypingScope();
  RecoveryTypingScope(const RecoveryTypingScope &) = delete;
  RecoveryTypingScope &operator=(const RecoveryTypingScope &) = delete;

  char *const field;
  const size_t room;
  const char *const text;
  const std::string_view head;
  static constexpr size_t not_started = SIZE_MAX;
  std::atomic<size_t> length{not_started};  // the characters typed so far

 private:
  RecoveryTypingScope *before_;
};
// The editor typing into `text` has `n` characters there now (the first
// call starts the text being typed of the scope whose text it is). Costs a
// few instructions; call it after each key that changes the text.
void recovery_typed(const char *text, size_t n);

// The session was cut (a hang-up, a kill, the terminal gone, the keys run
// out): every open session keeps its live bytes (recovery_report then
// tells of them). Async-signal-safe: a signal handler may call it, first of
// all it does.
void recovery_cut();
// Once a run: when unsaved work was kept, one line on `fd` (standard error)
// saying so and how to get it back. Async-signal-safe.
void recovery_report(int fd = 2);
