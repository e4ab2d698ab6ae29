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

struct OpenedFile;
// The name and the directory asked, then `plan` saved there. `opened`: the
// plan file as it was opened, when the plan came from one: saving over that
// file after another program changed it asks first ("... Was Changed By
// Another Program Since It Was Opened - Replace It? (Y/N)"); N asks for the
// name again.
DialogResult save_plan(const OpenedFile *opened = nullptr);
// That question, for the file at `path`: true for Y.
bool replace_changed_file(const std::string &path);
// The name and the directory asked, then the plan file read into `plan`.
DialogResult open_plan();
// The name asked, then the plan file in the present directory erased.
DialogResult erase_plan();
// Says on the screen, once a run, that a file a save replaced or Erase
// deleted could not be kept in the recovery store first (`why`, when it
// is not empty), and waits for a key.
void tell_not_kept(const std::string &why);
