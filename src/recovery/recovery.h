// The recovery store: what the program would otherwise throw away, kept in
// $XDG_STATE_HOME/planwork/ (default ~/.local/state/planwork/), private to
// the user (the folder 0700, its files 0600, each written through the safe
// save), the newest 20 entries. Entry N is two files: N.data, the bytes as
// they were, and N.info, a few "key value" lines saying when, what, which
// file and why.
//
// Nothing here shows on the screen or stops the program: when the store
// cannot be written, the call does nothing and says so only by its result.
#pragma once
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

inline constexpr int recovery_kept_most = 20;
// `what` of a plan image; the listing names its business. Bytes of any
// other size kept under this name are listed as a file that is not a plan.
inline constexpr const char *recovery_plan = "plan";  // as save_bytes_to's default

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
  size_t size = 0;
  std::string data_path;  // the file holding the bytes
};

// The store's folder ($XDG_STATE_HOME/planwork, else ~/.local/state/planwork).
std::string recovery_directory();

// Keeps `n` bytes as a new entry. Bytes that are all zero hold nothing and
// are not kept. Returns the entry's number, 0 when nothing was kept.
int recovery_keep(const void *bytes, size_t n, const RecoveryNote &note);

// Removes entry `number` (one kept for a deletion that then failed).
void recovery_drop(int number);

// The entries, oldest first; the listing of `planwork recover`.
std::vector<RecoveryEntry> recovery_entries();
// One line of the listing: number, date and time, business name (or what
// the bytes are), why, and the file.
std::string recovery_line(const RecoveryEntry &e);
// The bytes of entry `number`. False when there is no such entry.
bool recovery_bytes(int number, std::string &out);

// A session: work under way (an interview, a rewrite, a workbook) whose
// bytes live in the caller's buffer `live`. While it is open, a cut session
// (recovery_cut) keeps those bytes as they are at that moment, noted with
// `why_if_cut`; recovery_session_keep writes them now, into the one entry
// the session updates in place. The buffer must stay valid until the
// session ends; recovery_session_bytes gives it a new place or size.
// Returns a handle, -1 when no session can be had (the work goes on).
int recovery_session_begin(const RecoveryNote &note, const void *live, size_t n, const std::string &why_if_cut);
void recovery_session_bytes(int session, const void *live, size_t n);
// Writes the live bytes now, as the session's entry, with this reason (the
// session stays open). Call it after a step, never inside a key loop.
void recovery_session_keep(int session, const std::string &why);
// Ends the session. With a reason, the live bytes are kept as unsaved work;
// without one (the work was saved, or nothing was changed), the session's
// entry is removed.
void recovery_session_end(int session, const std::string *why_unsaved);
inline void recovery_session_end(int session, const std::string &why_unsaved) {
  recovery_session_end(session, &why_unsaved);
}
inline void recovery_session_saved(int session) { recovery_session_end(session, nullptr); }

// The session was cut (a hang-up, a kill, the terminal gone, the keys run
// out): every open session keeps its live bytes, then the line of
// recovery_report is written. Async-signal-safe: a signal handler may call
// it after it has given the terminal back.
void recovery_cut();
// Once a run: when unsaved work was kept, one line on `fd` (standard error)
// saying so and how to get it back. Async-signal-safe.
void recovery_report(int fd = 2);
