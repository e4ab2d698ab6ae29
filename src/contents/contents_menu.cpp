// The table-of-contents menu and its instructions.
#include "contents/contents.h"
#include "entry/field_editor.h"
#include "output/printer.h"
#include "plan/plan_dialogs.h"
#include "screen/menu.h"
#include "screen/page.h"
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

void create_contents() {
  ask_all_subjects = 1;
  build_contents();
  ask_all_subjects = 0;
}

void print_after_ready() {
  if (printer_ready_prompt()) print_contents();
}

void display_contents() {
  wait_after_list = 1;
  show_contents();
  wait_after_list = 0;
}

using Action = void (*)();
// Items 1 to 4 by menu index: each works on a plan and opens it first.
const Action kPlanActions[] = {create_contents, print_after_ready, display_contents, change_contents};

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
    open_plan();
    if (abort_requested) {
      abort_requested = 0;
      return;
    }
    kPlanActions[choice]();
  } else if (choice == kInstructions) {
    contents_instructions();
  } else {
    show_cursor(1);
  }
}
