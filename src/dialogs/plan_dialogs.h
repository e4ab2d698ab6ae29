// The plan-file dialogs: save, open and erase with the file name and the
// drive-and-path questions, and the messages when a file cannot be used.
#pragma once
#include <string>

// What a dialog did: done (saved, opened into `plan`, erased), abandoned
// with ESC, or failed (its message shown and a key waited for). `path` is
// the file the dialog named, when it got that far.
enum class DialogOutcome { done, abandoned, failed };
struct DialogResult {
  DialogOutcome outcome = DialogOutcome::abandoned;
  std::string path;
  bool done() const { return outcome == DialogOutcome::done; }
};

// The name and the directory asked, then `plan` saved there.
DialogResult save_plan();
// The name and the directory asked, then the plan file read into `plan`.
DialogResult open_plan();
// The name asked, then the plan file in the present directory erased.
DialogResult erase_plan();
// Says on the screen, once a run, that a file a save replaced or Erase
// deleted could not be kept in the recovery store first (`why`, when it
// is not empty), and waits for a key.
void tell_not_kept(const std::string &why);
