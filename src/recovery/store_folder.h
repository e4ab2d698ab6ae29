// The recovery store's folder as the store's own parts share it: opened
// and made, the names of an entry's files, an entry's record as text and
// back, and the processes that records name.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace recovery_store {

inline constexpr mode_t folder_mode = 0700, file_mode = 0600;
inline constexpr char data_suffix[] = ".data", info_suffix[] = ".info";

// The folder: its path and a descriptor of it open for the cut path, which
// may not look names up.
struct Folder {
  std::string path;
  int fd = -1;
};

// The store's folder made (when `make`) and opened. False, with `problem`
// saying why, when it cannot be had; a folder that is not there and is not
// to be made is no problem (false, `problem` empty).
bool open_folder(bool make, Folder &out, std::string *problem);

// "N.data", "N.info".
std::string entry_name(int number, const char *suffix);
// The entry numbers of the folder (any file N.data or N.info), in order.
std::vector<int> numbers_present(const Folder &f);
// A new number, held by an N.info of its own made with `record` as it is
// (written without a sync: it holds no work yet). 0 when none can be had;
// `problem` then says why.
int reserve_number(const Folder &f, const std::string &record, std::string *problem);
// Removes both files of an entry.
void remove_entry(const Folder &f, int number);
// The newest recovery_kept_most entries stay; older ones go, and so do
// numbers held by programs that are gone without keeping anything.
void prune(const Folder &f);

// What an entry's N.info says.
struct Record {
  std::time_t when = 0;
  std::string what, file, why;
  uint64_t size = 0;
  bool unsaved = false;
  bool cut = false;          // written when the session was cut
  bool named_only = false;   // a file too large to copy: no N.data
  std::string cut_why;       // the reason once the session's program is gone
  long session_pid = 0;      // the program whose session it is, while it runs
  unsigned long long session_start = 0;  // that program's start, as the system counts it
  std::time_t written_back = 0;
};
// The record as its lines.
std::string record_text(const Record &r);
// The record of an N.info's text; false when it holds none (empty).
bool parse_record(const std::string &text, Record &r);
// Writes entry `number`'s record through the safe save.
bool write_record(const Folder &f, int number, const Record &r);
// Reads entry `number`'s record.
bool read_record(const Folder &f, int number, Record &r);

// When this system started process `pid`, in its own count (0 when it
// cannot tell).
unsigned long long process_start(pid_t pid);
// True while the process a record names still runs.
bool process_runs(long pid, unsigned long long start);

// A file named as from the present directory, so the listing means the
// same from anywhere.
std::string absolute_name(const std::string &file);

}  // namespace recovery_store
