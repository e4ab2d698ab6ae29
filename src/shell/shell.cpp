// The main menu and its commands, and the run of the program from start-up to farewell.
#include "shell/shell.h"

#include "platform/keys.h"
#include "shell/cli.h"
#include "contents/contents.h"
#include "entry/field_editor.h"
#include "entry/interview.h"
#include "help/help.h"
#include "output/display.h"
#include "output/lender.h"
#include "dialogs/plan_dialogs.h"
#include "platform/pc.h"
#include "recovery/recovery.h"
#include "rewrite/rewrite.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/video.h"
#include "workbook/workbook.h"

int16_t menu_choice = 0;

namespace {

const char *const kMainItems[] = {
    "  1. Write A New Business Plan   ", "  2. Rewrite An Existing Plan   ",
    "  3. Plan Display Menu          ", "  4. Erase An Existing Plan   ",
    "  5. List of Lender Requirements ", "  6. Instructions - Help Menu    ",
    "  7. Plan - Table Of Contents    ", "  8. Exit To DOS   ",
    " ",
    ""};
const int16_t kMainHot[] = {2, 2, 2, 2, 2, 2, 2, 2, -1};

// The keys of every menu, and F (either case), which no item uses, for the
// financial plan: the backdrop screen says so.
const uint16_t kMainExitKeys[] = {key_word_for_char('F'), key_word_for_char('f'), 0};
const MenuKeys main_menu_keys = {menu_keys.home, menu_keys.end,   menu_keys.up,    menu_keys.down,
                                 menu_keys.enter, menu_keys.pgup, menu_keys.pgdn, menu_keys.hook1,
                                 menu_keys.hook2, kMainExitKeys};

MenuDefinition main_menu_def = {&menu_colors, &menu_frame, nullptr, &main_menu_keys, menu_title_fg, menu_title_bg,
                                7, " BUSINESS PLAN MENU ", ' ', kMainItems, 0, 0, kMainHot};

using Command = void (*)();
// The commands by main-menu index; index 7 is the exit.
// "Erase An Existing Plan": its dialog says what it did.
void erase_command() { erase_plan(); }
const Command kCommands[] = {new_plan_interview, rewrite_plan, plan_display_menu, erase_command,
                             lender_menu,        help_menu,    contents_menu};
constexpr int kExitChoice = 7;
// What menu_choose gives for an exit key: F.
constexpr int kWorkbookChoice = -1;

// The backdrop's bottom line, while the recovery store holds a cut session
// not yet written back: in place of its help hint, what to run.
void recovery_notice() {
  constexpr int kHintRow = 23;
  put_text(1, kHintRow, color_yellow, color_blue, std::string(pc::columns - 2, ' '));
  put_text(-1, kHintRow, color_yellow, color_blue, "Unsaved work was kept - run: planwork recover");
}

}  // namespace

void main_menu() {
  for (;;) {
    Window *w = nullptr;
    window_create(&w, &main_menu_def, nullptr, 0, 10);
    show_cursor(0);
    menu_backdrop();
    if (recovery_waiting()) recovery_notice();
    window_open(w, 22, 1, 1);
    menu_choice = static_cast<int16_t>(menu_choose(w));
    window_close(w);
    window_destroy(&w);
    show_cursor(1);
    if (menu_choice == kExitChoice) return;
    if (menu_choice == kWorkbookChoice) financial_workbook();
    if (menu_choice >= 0 && menu_choice < static_cast<int>(std::size(kCommands))) kCommands[menu_choice]();
  }
}

int run_program() {
  clear_screen(screen_fg, screen_bg);
  choose_colours();
  if (!options.workbook_plan.empty()) return workbook_program(options.workbook_plan);
  show_cursor(0);
  startup_screens();
  main_menu();
  clear_page();
  show_cursor(0);
  farewell_screen();
  clear_page();
  show_cursor(1);
  return 0;
}
