// A plan file and its companion written as one, and a pair left half
// written by a program that was stopped completed at the next read.
#include "plan/plan_pair.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "plan/plan_files.h"
#include "platform/files.h"

namespace {

// The files of a pair's write, beside the plan: the new plan, the new
// companion, and the note that both are whole and may be put in place.
struct PairNames {
  std::string dir, plan, companion, new_plan, new_companion, note;
  bool usable = false;  // names the file system takes
};

PairNames pair_names(const std::string &plan_target, const std::string &companion_target) {
  PairNames p;
  p.dir = directory_of(plan_target);
  p.plan = plan_target;
  p.companion = companion_target;
  std::string name = plan_target.substr(plan_target.find_last_of('/') + 1);
  std::string stem = p.dir + "/.planwork-pair-" + name;
  p.new_plan = stem + ".plan";
  p.new_companion = stem + ".fin";
  p.note = stem + ".note";
  p.usable = name.size() + 30 < NAME_MAX && directory_of(companion_target) == p.dir;
  return p;
}

bool exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The note: the program writing the pair, and the companion's name.
std::string note_text(const PairNames &p) {
  return std::to_string(getpid()) + "\n" + p.companion.substr(p.companion.find_last_of('/') + 1) + "\n";
}

}  // namespace

void complete_pair(const std::string &plan_path) {
  std::string plan_target = final_target(plan_path);
  PairNames p = pair_names(plan_target, plan_target);
  if (!exists(p.note)) return;
  std::string note;
  if (!read_whole_file(p.note, note, 4096)) return;
  size_t nl = note.find('\n');
  if (nl == std::string::npos || !note.ends_with('\n') || nl + 1 == note.size()) {
    file_ops.unlink(p.note.c_str());  // not a note this program wrote whole: no pair to complete
    return;
  }
  pid_t writer = static_cast<pid_t>(std::strtol(note.c_str(), nullptr, 10));
  if (writer > 0 && writer != getpid() && (kill(writer, 0) == 0 || errno == EPERM)) return;  // still writing it
  std::string companion = note.substr(nl + 1);
  if (!companion.empty() && companion.back() == '\n') companion.pop_back();
  if (companion.empty() || companion.find('/') != std::string::npos) return;
  // Both new files were whole before the note was written: what is left of
  // them goes in place, the companion first as the write does. A rename
  // that fails leaves the note, so the next read tries again.
  bool placed = (!exists(p.new_companion) ||
                 file_ops.rename(p.new_companion.c_str(), (p.dir + "/" + companion).c_str()) == 0) &&
                (!exists(p.new_plan) || file_ops.rename(p.new_plan.c_str(), p.plan.c_str()) == 0);
  sync_directory(p.dir);
  if (!placed) return;
  file_ops.unlink(p.note.c_str());
  sync_directory(p.dir);
}

int save_plan_pair(const std::string &plan_path, const void *plan_bytes, size_t n, const std::string &companion_path,
                   const std::string &companion_text, std::string *not_kept) {
  complete_pair(plan_path);  // a pair an earlier write left half done comes first
  Replacement plan = prepare_replacement(
      plan_path, "plan", [&](const std::string &t) { return file_holds(t, plan_bytes, n); }, not_kept);
  if (plan.status != save_done) return plan.status;
  Replacement companion = prepare_replacement(
      companion_path, companion_kept_as,
      [&](const std::string &t) { return file_holds(t, companion_text.data(), companion_text.size()); }, not_kept);
  if (companion.status != save_done) {
    int err = errno;
    finish_replacement(plan, companion.status);
    errno = err;
    return companion.status;
  }
  PairNames p = pair_names(plan.target, companion.target);
  auto finish = [&](int status) {
    int err = errno;
    if (status != save_done) {
      file_ops.unlink(p.new_plan.c_str());
      file_ops.unlink(p.new_companion.c_str());
    }
    finish_replacement(plan, status);
    finish_replacement(companion, status);
    errno = err;
    return status;
  };
  if (!p.usable) {
    // Names too long for a pair's files, or a companion elsewhere through a
    // link: the two saves one after the other.
    int status = safe_save(plan.target, plan_bytes, n, plan.mode, plan.owner);
    if (status == save_done)
      status = safe_save(companion.target, companion_text.data(), companion_text.size(), companion.mode, companion.owner);
    return finish(status);
  }
  int status = fill_named(p.new_companion, companion.mode, companion.owner, [&](int fd) {
    return write_all(fd, companion_text.data(), companion_text.size());
  });
  if (status == save_done)
    status = fill_named(p.new_plan, plan.mode, plan.owner, [&](int fd) { return write_all(fd, plan_bytes, n); });
  // The note whole, or none: written aside, then renamed into place.
  std::string note = note_text(p), note_part = p.note + ".part";
  if (status == save_done)
    status = fill_named(note_part, 0600, {}, [&](int fd) { return write_all(fd, note.data(), note.size()); });
  if (status == save_done && file_ops.rename(note_part.c_str(), p.note.c_str()) != 0) {
    file_ops.unlink(note_part.c_str());
    status = save_not_written;
  }
  if (status != save_done) return finish(status);
  sync_directory(p.dir);
  // From here the pair is the new one, whatever stops the renames: what is
  // not done here is done by the next read, as after a crash.
  bool renamed = file_ops.rename(p.new_companion.c_str(), p.companion.c_str()) == 0 &&
                 file_ops.rename(p.new_plan.c_str(), p.plan.c_str()) == 0;
  int err = errno;
  if (renamed) {
    sync_directory(p.dir);
    file_ops.unlink(p.note.c_str());
    sync_directory(p.dir);
  } else {
    complete_pair(plan_path);
  }
  finish_replacement(plan, save_done);  // the old files may be gone: their entries stay
  finish_replacement(companion, save_done);
  if (!exists(p.note)) return save_done;
  errno = err;
  return save_not_written;
}
