// The table-of-contents menu and its instructions.
#include <cstring>
#include <string>

#include "contents/contents.h"
#include "entry/field_editor.h"
#include "output/printer.h"
#include "dialogs/plan_dialogs.h"
#include "plan/plan_files.h"
#include "plan/plan_record.h"
#include "recovery/recovery.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screenfile/screen_names.h"
#include "screenfile/screenfile.h"

int16_t ask_all_subjects = 0;
int16_t wait_after_list = 0;

namespace {

const char *const kContentsItems[] = {
    "  1. Create A Table Of Contents  ",    "  2. Print A Hard Copy           ",
    "  3. Display                       ",  "  4. Modify, Delete or Add Subject ",
    "  5. Instructions, Table of Contents", "  6. Return To Main Menu          ",
    " ",
    " ",
    ""};
const int16_t kContentsHot[] = {2, 2, 2, 2, 2, 2, -1, -1};

MenuDefinition contents_menu_def = {&menu_colors, &menu_frame,   nullptr,       &menu_keys, menu_title_fg,
                                    menu_title_bg, 5,            " TABLE OF CONTENTS (Index)   ", ' ',
                                    kContentsItems, 0,           0,             kContentsHot};

constexpr int kInstructions = 4;

std::string create_contents(const ContentsWork &work) {
  ask_all_subjects = 1;
  std::string saved = build_contents(work);
  ask_all_subjects = 0;
  return saved;
}

std::string print_after_ready(const ContentsWork &) {
  if (printer_ready_prompt()) print_contents();
  return "";
}

std::string display_contents(const ContentsWork &) {
  wait_after_list = 1;
  show_contents();
  wait_after_list = 0;
  return "";
}

// An action on the opened plan; it returns the file it last saved the plan
// to, "" for none.
using Action = std::string (*)(const ContentsWork &);
struct PlanAction {
  Action run;
  bool changes;  // it changes the plan's table of contents
};
// Items 1 to 4 by menu index: each works on a plan and opens it first.
const PlanAction kPlanActions[] = {
    {create_contents, true}, {print_after_ready, false}, {display_contents, false}, {change_contents, true}};

// True when plan file `path` holds the plan as it is.
bool plan_is_saved(const std::string &path) { return file_holds(path, &plan, plan_image_size); }

// An action on the opened plan, its work kept in the recovery store after
// every change to the table of contents, and when it ends with the plan
// changed and not saved; a cut session keeps the plan as it stands.
void run_kept(Action action, const std::string &plan_file) {
  static PlanRecord opened;
  opened = plan;
  const OpenedFile on_disk = opened_file(plan_file);  // to tell a change by another program at the save
  int kept = recovery_session_begin({recovery_plan, plan_file, "", true}, &plan, plan_image_size,
                                    "the session was cut while the table of contents was changed");
  std::string saved =
      action({[kept] { recovery_session_keep(kept, "the table of contents was being changed"); }, &on_disk});
  if (std::memcmp(&opened, &plan, plan_image_size) == 0 || plan_is_saved(saved.empty() ? plan_file : saved))
    recovery_session_saved(kept);
  else recovery_session_end(kept, "the table of contents was changed and not saved");
}

}  // namespace

void contents_instructions() {
  open_screen_file("TABLES");
  clear_page();
  show_screen(1, 1, screen::contents_help_1);
  wait_key();
  show_screen(1, 1, screen::contents_help_2);
  wait_key();
  clear_page();
  open_screen_file("REZIVIV");
}

void contents_menu() {
  clear_page();
  show_cursor(0);
  menu_backdrop();
  int choice = run_menu(&contents_menu_def, 0, 22, 1);

  if (choice >= 0 && choice < static_cast<int>(std::size(kPlanActions))) {
    DialogResult opened = open_plan();
    if (!opened.done()) return;
    const PlanAction &a = kPlanActions[choice];
    if (a.changes) run_kept(a.run, opened.path);
    else a.run({});
  } else if (choice == kInstructions) {
    contents_instructions();
  } else {
    show_cursor(1);
  }
}
