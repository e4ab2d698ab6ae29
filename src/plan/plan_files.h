// Plan files: the image saved, opened and erased, and the paths they go by.
// Nothing here touches the screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"  // save_done, save_not_created, save_not_written, read_whole_file

// Writes the plan image to `path` and shows nothing, as save_bytes_to.
int save_plan_to(const std::string &path, std::string *not_kept = nullptr);
// Writes `n` bytes to the plan file `path` through the safe save
// (platform/files.h): a failed save leaves the file at `path` exactly as it
// was and no temporary file behind. A symbolic link is saved through to its
// target and stays a link; a replaced file keeps its mode, and its owner and
// group where this user may give them, and goes into the recovery store
// first, whatever it holds. An existing file this user may not write, or
// one that is not a regular file (a folder, a FIFO, a device: errno EISDIR
// or EINVAL), is not replaced (save_not_created). The companion file goes
// through it too. `kept_as` is what the store's listing calls the replaced
// file: "plan" (a plan image: its business name) unless the caller says
// otherwise. The old file is kept without reading it into memory (only one
// of the new bytes' size is read, to see whether it holds them already); a
// save that fails keeps nothing. When the old file could not be kept (the
// store cannot be written), the save goes on and `not_kept` (if given)
// says why.
int save_bytes_to(const std::string &path, const void *bytes, size_t n, const char *kept_as = "plan",
                  std::string *not_kept = nullptr);
// A file about to be replaced by a save: where the new content goes (a
// symbolic link followed), the mode and owner it keeps, and the recovery
// store's entry holding the old content (0 for none).
struct Replacement {
  int status = save_done;  // save_not_created when it may not be replaced (errno says why)
  std::string target;
  mode_t mode = 0;
  FileOwner owner;
  int kept = 0;
};
// The checks and the keep of save_bytes_to before it writes: the old file,
// unless `unchanged` says it holds the new content already, is kept first.
Replacement prepare_replacement(const std::string &path, const char *kept_as,
                                const std::function<bool(const std::string &target)> &unchanged,
                                std::string *not_kept);
// After the write (`status`): the kept entry settled, or dropped when the
// old file is still there.
void finish_replacement(const Replacement &r, int status);
// True when the file at `target` holds exactly the `n` bytes (only a file
// of that size is read).
bool file_holds(const std::string &target, const void *bytes, size_t n);
// save_bytes_to of the whole content of the open file `from`, copied a
// piece at a time.
int save_file_to(const std::string &path, int from, const char *kept_as, std::string *not_kept = nullptr);
// Reads the plan file at `path` into the image (as plan_from_bytes). False
// when it cannot be opened or read, or is not a regular file (errno EISDIR
// or EINVAL; a FIFO or a device is never waited for); the image is then
// unchanged.
bool open_plan_from(const std::string &path);
// The image from a plan file's bytes: its first 14,174 bytes, and zero where
// the file is shorter.
void plan_from_bytes(const void *bytes, size_t n);

// What a file held when it was opened, to tell whether another program
// has changed it since.
struct OpenedFile {
  std::string path;  // the file its name led to, as an absolute path
  bool present = false;
  long long size = 0;
  long long mtime_ns = 0;  // its modification time
  std::string head;        // its first 14,174 bytes (a plan image's size)
};
// The state of the file at `path` now (not present when there is none).
OpenedFile opened_file(const std::string &path);
// True when saving to `path` would replace the very file `opened` was
// taken of (the same name, through links) and that file was changed since:
// its size, modification time or first 14,174 bytes differ. A file gone
// since, or another file, is no change.
bool changed_since_opened(const OpenedFile &opened, const std::string &path);

enum class EraseResult { erased, not_found, not_erased };
// What the recovery store's listing calls a companion file it keeps.
inline constexpr const char *companion_kept_as = "financial plan, JSON text";
struct Erased {
  EraseResult plan = EraseResult::not_found;
  bool companion_erased = false;  // the companion went with it
  bool companion_stayed = false;  // there was one, and it could not be removed
  std::string not_kept;           // why a file removed could not be kept in the recovery store first
};
// Removes the plan file at `path` and, when `companion` names a file, that
// companion with it; both are kept in the recovery store before either
// goes. not_found when the plan cannot be opened; not_erased when it is
// there but cannot be removed (then nothing is removed, nor kept). A file
// that could not be kept is removed all the same, and `not_kept` says why.
Erased erase_plan_file(const std::string &path, const std::string &companion = "");

// A typed name or directory as a path here: "\" becomes "/", a leading
// drive designation is dropped ("C:" and "C:\" are the root, "C:PLANS" is
// PLANS in the working directory), and a leading "~" is the home directory
// ("~" alone, or before a separator).
std::string host_path(std::string_view typed);
// The file a typed plan name leads to. Plan names ignore case, as they did on
// the PC: `path` itself when there is a file of that name; otherwise a file in
// the same directory whose name matches ignoring case (the first in byte order
// when several do); otherwise one whose name, as the page shows it (its
// characters the PC's set lacks as their nearest forms: "OEuvre" for
// "Œuvre"), matches so; otherwise `path`, the name as typed, for a new file.
std::string matching_plan_file(const std::string &path);

// The names of folders, each read the first time a lookup needs it and then
// kept, so that a run over many plans of one folder reads it once, not once
// a plan. For a run that changes none of the folders it looks in.
class FolderNames {
 public:
  // As matching_plan_file.
  std::string matching(const std::string &path);

 private:
  // A folder's names by their lower-case form, and by the lower-case form of
  // how the page shows them (cp437::page_text); the first in byte order.
  struct Folder {
    std::map<std::string, std::string> by_name, by_page;
  };
  std::map<std::string, Folder> folders_;
};
// A text shortened in its middle to `room` characters ("..." in place of what
// is left out), so that a long path stays on its row; shorter ones unchanged.
std::string shortened_middle(const std::string &text, size_t room);

// A plan file of a directory, for the list of plans.
struct ListedPlan {
  std::string name;      // the file name without its ".TXT"
  std::string shown;     // the same in the PC's characters, as a name prompt takes it
  std::string business;  // its business name, in the PC's character set
};
// The plan files of `dir`: files named NAME.TXT in any case, NAME of 1 to 8
// characters as the page shows them, holding a plan's 14,174 bytes; in name
// order. `name` is the file's own (UTF-8), `shown` its page form, which
// matching_plan_file leads back to the file.
std::vector<ListedPlan> plans_in_directory(const std::string &dir);
// A typed text (a plan's name, a folder) as the machine spells it: the PC's
// characters as UTF-8 (a typed "Café" is the file "Café", not its CP437
// bytes), every "\" as "/".
std::string host_text(std::string_view typed);
// True when a typed plan name can name a plan file: its last part (after
// any "\" or "/") is not empty, and no character of it is a control
// character (Tab, Ctrl-G, ...), which would end up in a file name.
bool usable_plan_name(std::string_view typed);
// directory, "/" unless it ends with one, name.
std::string join_plan_path(const std::string &dir, const std::string &name);
