// The table of contents listed on screen and changed: a page modified, a subject deleted or added.
#include <string>

#include "contents/contents.h"
#include "entry/field_editor.h"
#include "dialogs/plan_dialogs.h"
#include "plan/plan_record.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screenfile/screenfile.h"

int16_t contents_item_no[contents_slots];

namespace {

constexpr int kListLastRow = 19;

const char *const kActionItems[] = {"  1. Modify/Change           ", "  2. Delete/Erase            ",
                                    "  3. Add  A Subject          ", "  4. Return To Previous Menu ", ""};
const int16_t kActionHot[] = {2, 2, 2, 2};

MenuDefinition action_menu_def = {&menu_colors, &menu_frame,   nullptr,      &menu_keys, menu_title_fg,
                                  menu_title_bg, 6,            " SELECT ACTION ", ' ',   kActionItems,
                                  0,             0,            kActionHot};

constexpr int kModify = 0, kDelete = 1, kAdd = 2;

void list_headings() {
  con_at(31, 1, "Table Of Contents");
  con_at(1, 2, "Item No.");
  con_at(15, 2, "Subject");
  con_at(68, 2, "Page");
}

// Blanks `width` cells centred on a row in the colours of the questions.
void blank_centred(int row, int width) { put_text(-1, row, color_white, color_blue, std::string(width, ' ')); }

// One Y/N question centred on row 14 with the cursor at column 47; the
// question is blanked with `blank` cells afterwards.
bool ask_row14(const char *question, int blank) {
  put_text(-1, 14, color_white, color_blue, question);
  move_cursor(47, 14);
  bool yes = is_yes(wait_key());
  blank_centred(14, blank);
  return yes;
}

// A field of at most two digits at the cursor, as a number. False on ESC.
bool read_number(long *value) {
  char answer[4] = {};
  if (field_editor(answer, sizeof answer).abandoned()) return false;
  *value = text_to_number(answer);
  return true;
}

void explain_item_numbers() {
  clear_page();
  fill_area(13, 10, 68, 13, color_lightgray, color_blue, ' ');
  draw_frame(9, 9, 68, 13, 'd', 'd', 14, color_blue);
  put_text(-1, 10, color_white, color_blue, "After selecting the file name you will be shown ");
  put_text(-1, 11, color_white, color_blue, "The Table Of Contents, Please note the Item No.");
  put_text(-1, 12, color_white, color_blue, "of the subject page you wish to change or delete.");
  put_text(-1, 23, color_yellow, color_blue, "Press 'Enter' To Continue");
  wait_key();
}

// Lists the table and asks for an item number until one on the list is
// given. Returns the subject's index, or -1 on ESC. `item` gets the number.
int choose_listed_subject(int *item) {
  for (;;) {
    show_contents();
    show_cursor(1);
    blank_centred(23, 45);
    put_text(-1, 23, color_white, color_blue, "Enter Item No. of the subject page you wish to change or delete.");
    move_cursor(74, 23);
    long n = 0;
    if (!read_number(&n)) return -1;
    int subject = listed_subject(static_cast<int>(n));
    if (subject >= 0) {
      *item = static_cast<int>(n);
      return subject;
    }
    put_text(0, 23, screen_fg, screen_bg, std::string(80, ' '));
    std::string msg = "There Is No Item No. " + std::to_string(n) + " In The List - Press Any Key To Continue";
    put_text(-1, 23, color_white, color_blue, msg);
    wait_key();
  }
}

// The file a save went to, "" when it was not saved.
std::string saved_to(const DialogResult &save) { return save.done() ? save.path : ""; }

// Modify: the new page, confirmed with "Correct ? (Y/N) ", then the save
// question. A declined confirmation lists the table and asks again.
std::string modify_page(const ContentsWork &work) {
  for (;;) {
    int item = 0;
    int subject = choose_listed_subject(&item);
    if (subject < 0) return "";
    ContentsEntry &e = plan.contents[subject];

    clear_page();
    move_cursor(5, 12);
    con_printf("Change page number %d for Item No %d to ", e.page, item);
    move_cursor(46, 12);
    long page = 0;
    if (!read_number(&page)) return "";

    clear_page();
    std::string_view name = ContentsSubjects[subject];
    con_at(20, 12, name);
    move_cursor(static_cast<int>(name.size()) + 22, 12);
    con_printf("new page number is %ld ", page);
    if (!ask_row14("Correct ? (Y/N) ", 21)) continue;

    e.page = static_cast<int16_t>(page);
    if (work.changed) work.changed();
    blank_centred(14, 23);
    line_mode = LineMode::block;
    quiet_mode = false;
    show_cursor(1);
    return ask_row14("Save ? (Y/N) ", 17) ? saved_to(save_plan(work.opened)) : "";
  }
}

std::string delete_subject(const ContentsWork &work) {
  int item = 0;
  int subject = choose_listed_subject(&item);
  if (subject < 0) return "";
  show_cursor(1);
  if (!ask_row14("Delete ? (Y/N) ", 19)) return "";
  store_text(plan.contents[subject].included, "n");
  if (work.changed) work.changed();
  return saved_to(save_plan(work.opened));
}

}  // namespace

int listed_subject(int item) {
  if (item < 1) return -1;
  for (int i = 0; i < contents_slots; ++i)
    if (contents_item_no[i] == item) return i;
  return -1;
}

void show_contents() {
  clear_page();
  list_headings();
  int row = 4;
  int16_t item = 0;
  for (int i = 0; i < contents_slots; ++i) {
    contents_item_no[i] = 0;
    if (!contents_included(i)) continue;
    if (row >= kListLastRow) {
      con_at(27, 23, "Press 'Enter' To Continue");
      wait_key();
      clear_page();
      list_headings();
      row = 3;
    }
    ++row;
    contents_item_no[i] = ++item;
    move_cursor(5, row);
    con_printf("%d", item);
    con_at(10, row, ContentsSubjects[i]);
    move_cursor(70, row);
    con_printf("%d", plan.contents[i].page);
  }
  if (wait_after_list) {
    con_at(27, 23, "Press 'Enter' To Continue");
    wait_key();
    wait_after_list = 0;
  }
}

std::string change_contents(const ContentsWork &work) {
  clear_page();
  EntryModes modes(LineMode::single, std::nullopt, true);
  show_cursor(0);
  menu_backdrop();
  int choice = run_menu(&action_menu_def, 10, 22, 1);

  if (choice == kModify || choice == kDelete) explain_item_numbers();
  if (choice == kModify) return modify_page(work);
  if (choice == kDelete) return delete_subject(work);
  if (choice == kAdd) {
    ask_all_subjects = 0;
    return build_contents(work);
  }
  return "";
}
