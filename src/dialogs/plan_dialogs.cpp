// The plan-file dialogs: the file name, the drive and path, and the messages of a failed save, open or erase.
#include "dialogs/plan_dialogs.h"

#include <filesystem>
#include <string>

#include "entry/field_editor.h"
#include "plan/companion_file.h"
#include "plan/plan_files.h"
#include "dialogs/plan_list.h"
#include "plan/plan_record.h"
#include "platform/cp437.h"
#include "platform/pc.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"

namespace {

constexpr std::string_view kExtension = ".TXT";
constexpr int kBlankWidth = 75;  // blanking a row writes this many blanks from column 0
constexpr size_t kDirectoryMax = 79;  // the characters a typed directory keeps

// Writes a sentence at (col, row) with a path in it (in the PC's characters:
// a file's own name goes through cp437::page_text), the path shortened in
// its middle where the whole would run past the row.
void con_at_with_path(int col, int row, const std::string &before, const std::string &path,
                      const std::string &after = "") {
  size_t used = static_cast<size_t>(col) + before.size() + after.size();
  size_t room = used < static_cast<size_t>(pc::columns) ? pc::columns - used : 0;
  con_at(col, row, before + shortened_middle(path, room) + after);
}

void blank_row(int row) { con_blank(0, row, kBlankWidth); }

// The message of a failed dialog: a cleared screen, one sentence, a key.
DialogResult report_failure(const std::string &sentence, const std::string &path) {
  clear_page();
  con_at(15, 12, sentence);
  wait_key();
  return {DialogOutcome::failed, path};
}

// The same for a sentence that names a file: "Cannot Open %s, - ...".
DialogResult report_file_failure(const std::string &verb, const std::string &path) {
  clear_page();
  con_at_with_path(15, 12, verb + " ", cp437::page_text(path), ", - Press Any Key To Continue");
  wait_key();
  return {DialogOutcome::failed, path};
}

std::string present_directory() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}


enum class DirectoryInput { line, field };

// The prompts' row the screen leaves empty, and what it says.
constexpr int kListHintRow = 20;
constexpr std::string_view kListHint = "Press F2 (or Alt+2) For A List Of The Plans In This Directory";

enum class NameInput { field, line };

// Takes a plan name at the prompt that `draw` writes, the cursor at
// (col, row): with the field editor into `buffer` (`size` bytes), or with the
// line input (at most size - 1 characters). F2 lists the plans; the one
// chosen fills the name, as if typed and ended with Enter. False when the
// field was abandoned.
bool take_plan_name(NameInput input, int col, int row, void (*draw)(), char *buffer, size_t size) {
  for (;;) {
    draw();
    con_at((pc::columns - static_cast<int>(kListHint.size())) / 2, kListHintRow, std::string(kListHint));
    move_cursor(col, row);
    plan_list_key = 1;
    FieldEnd end;
    if (input == NameInput::field) {
      EntryModes name_field(LineMode::single, HintMode::none);
      end = field_editor(buffer, static_cast<int>(size)).end;
    } else {
      end = line_input(buffer, size - 1);
    }
    plan_list_key = 0;
    if (end != FieldEnd::list_asked) return end == FieldEnd::finished;
    std::string chosen;
    bool picked = choose_listed_plan(chosen);
    clear_page();  // the list is not kept under the prompt
    if (!picked) continue;
    draw();
    con_at((pc::columns - static_cast<int>(kListHint.size())) / 2, kListHintRow, std::string(kListHint));
    store_text(buffer, size, chosen);
    con_at(col, row, chosen);
    move_cursor(col + static_cast<int>(chosen.size()), row);
    return true;
  }
}

void draw_save_prompt() {
  con_at(8, 12, "Please Enter File Name In Which To Save Data. (8 Characters or Less)");
  con_at(33, 13, "(        .TXT)");
}

void draw_name_prompt() {
  con_at(22, 12, "Please Enter File Name ");
  con_at(34, 13, "(        .TXT)");
}

// Shows the present directory and lets the user give another; `dir` is the
// one to use. False when the user abandoned the field with ESC.
bool directory_dialog(DirectoryInput input, std::string &dir) {
  dir = present_directory();
  con_at_with_path(21, 15, "Present Drive and Path: ", cp437::page_text(dir));
  con_at(18, 16, "Is this the correct drive and path? (Y/N) ");
  move_cursor(60, 16);
  if (is_yes(wait_key())) return true;

  blank_row(16);
  for (;;) {
    con_at(25, 16, "Enter Correct Drive and Path: ");
    con_at(8, 17, "NOTE: If path is a Root Directory, just enter Drive Designation");
    move_cursor(55, 16);
    // Up to 79 characters, scrolling in the row's last cells. The save's
    // line starts over at Esc, as the console's does; the open's field is
    // abandoned by it.
    char typed[kDirectoryMax + 1];
    if (!path_input(typed, kDirectoryMax, input == DirectoryInput::field)) return false;
    for (int row : {15, 16, 17}) blank_row(row);
    con_blank(kBlankWidth, 16, pc::columns - kBlankWidth);  // the end of the row, where a long path scrolled
    con_at_with_path(21, 15, "New Drive and Path: ", typed);
    con_at(32, 16, "Correct? (Y/N) ");
    move_cursor(47, 16);
    if (is_yes(wait_key())) {
      show_cursor(0);
      dir = host_path(typed);
      return true;
    }
    blank_row(15);
    blank_row(16);
  }
}

}  // namespace

bool replace_changed_file(const std::string &path) {
  clear_page();
  const std::string shown = cp437::page_text(path);
  con_at_with_path((pc::columns - static_cast<int>(std::min<size_t>(shown.size(), pc::columns - 2))) / 2, 11, "", shown);
  const std::string question = "Was Changed By Another Program Since It Was Opened - Replace It? (Y/N) ";
  con_at((pc::columns - static_cast<int>(question.size())) / 2, 12, question);
  bool yes = is_yes(wait_key());
  clear_page();
  return yes;
}

DialogResult save_plan(const OpenedFile *opened) {
  show_cursor(1);
  for (;;) {
    char typed[10];
    if (!take_plan_name(NameInput::field, 34, 13, draw_save_prompt, typed, sizeof typed)) return {};
    bool usable = usable_plan_name(field_text(typed));
    std::string name = std::string(field_text(typed)) + std::string(kExtension);

    std::string dir;
    directory_dialog(DirectoryInput::line, dir);
    std::string path = join_plan_path(dir, host_text(name));
    if (usable) path = matching_plan_file(path);
    // The plan opened, changed by another program meanwhile: replaced on a
    // Y (its other version kept in the recovery store), else the name again.
    if (usable && opened && changed_since_opened(*opened, path) && !replace_changed_file(path)) continue;

    // A name that cannot be a plan's is a file that cannot be opened.
    std::string not_kept;
    int status = usable ? save_plan_to(path, &not_kept) : save_not_created;
    if (status == save_not_created) return report_file_failure("Cannot Open", path);
    if (status == save_not_written) return report_file_failure("Cannot Save", path);
    tell_not_kept(not_kept);
    return {DialogOutcome::done, path};
  }
}

namespace {

// The open dialog up to the read; open_plan puts the modes back after it.
DialogResult open_dialog() {
  char typed[10];
  if (!take_plan_name(NameInput::field, 35, 13, draw_name_prompt, typed, sizeof typed)) return {};
  bool usable = usable_plan_name(field_text(typed));
  std::string name = std::string(field_text(typed)) + std::string(kExtension);

  std::string dir;
  if (!directory_dialog(DirectoryInput::field, dir)) return {};
  std::string path = join_plan_path(dir, host_text(name));
  if (usable) path = matching_plan_file(path);
  if (!usable || !open_plan_from(path)) return report_file_failure("Cannot Open", path);
  return {DialogOutcome::done, path};
}

}  // namespace

DialogResult open_plan() {
  clear_page();
  EntryModes fields(LineMode::single, HintMode::none);
  show_cursor(1);
  return open_dialog();
}

DialogResult erase_plan() {
  clear_page();
  char typed[76];
  take_plan_name(NameInput::line, 35, 13, draw_name_prompt, typed, sizeof typed);
  std::string name = std::string(typed) + std::string(kExtension);
  bool usable = usable_plan_name(typed);
  std::string path = usable ? matching_plan_file(host_path(name)) : name;

  // The plan's financial plan goes with it.
  const std::string companion = usable ? companion_file(path) : "";
  Erased result = usable ? erase_plan_file(path, companion) : Erased{};
  if (result.plan == EraseResult::not_found) return report_failure("Cannot Find That File - Press Any Key To Continue", path);
  clear_page();
  con_at(27, 12, result.plan == EraseResult::erased ? "File Successfully Deleted" : "File Was Not Deleted");
  std::string companion_name = companion.substr(companion.find_last_of('/') + 1);
  if (result.companion_erased || result.companion_stayed) {
    std::string said = result.companion_erased ? "Its Financial Plan " + companion_name + " Was Deleted Too"
                                               : "Its Financial Plan " + companion_name + " Could Not Be Deleted";
    con_at(27, 13, said.substr(0, pc::columns - 27));
  }
  con_at(27, 14, "Press Any Key To Continue");
  wait_key();
  clear_page();
  tell_not_kept(result.not_kept);
  return {result.plan == EraseResult::erased ? DialogOutcome::done : DialogOutcome::failed, path};
}

void tell_not_kept(const std::string &why) {
  static bool told = false;  // once a run: the same store stays unusable
  if (why.empty() || told) return;
  told = true;
  clear_page();
  con_at(8, 11, "The File Replaced Or Deleted Could Not Be Kept In The Recovery Store:");
  con_at_with_path(8, 12, "", why);
  con_at(27, 14, "Press Any Key To Continue");
  wait_key();
  clear_page();
}
