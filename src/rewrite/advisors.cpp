// The advisors editor of the rewrite: add, change, erase and review the advisors.
#include <cstring>
#include <string>

#include "entry/field_editor.h"
#include "entry/list_screen.h"
#include "entry/specialization.h"
#include "recovery/recovery.h"
#include "rewrite/rewrite.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"

namespace {

const char *const kEditItems[] = {"  1. Add One Or More ", "  2. Edit or Change One ", "  3. Delete or Erase One ",
                                  "  4. Review List Of Advisors", ""};
const int16_t kEditHot[] = {2, 2, 2, 2};
MenuDefinition edit_menu = {&menu_colors, &menu_frame, nullptr, &menu_keys, menu_title_fg, menu_title_bg,
                            2, " EDIT, CHANGE or DELETE ", ' ', kEditItems, 0, 0, kEditHot};

void review_headings() {
  con_at(25, 1, "Review Of Advisors/Consultants");
  con_at(1, 2, "Advisor No");
  con_at(15, 2, "Field");
}

void press_enter(int row) {
  con_at(27, row, "Press Enter To Continue");
  wait_key();
}

// Specialization, name, title and company of advisor `index`, taken anew
// with the field of specialization chosen from the menu opened at `menu_row`.
RewriteEnd take_advisor(int index, int menu_row) {
  int field = choose_specialization(menu_row);
  con_blank(1, 0, 75);
  advisor_labels(index + 1, field);
  Advisor &a = plan.advisors[index];
  // Each line typed into its field; a cut keeps what is typed as that field.
  const struct {
    char *field;
    size_t room;
    int row;
  } lines[] = {{a.name, sizeof a.name, 21}, {a.title, sizeof a.title, 22}, {a.company, sizeof a.company, 23}};
  for (const auto &line : lines) {
    move_cursor(25, line.row);
    {
      RecoveryTypingScope typing(line.field, line.room, entry_buffer);
      if (long_line_entry().abandoned()) return RewriteEnd::abandoned;
    }
    store_text(line.field, line.room, entry_buffer);
  }
  store_text(a.specialization, SpecializationNames[field], true);
  return RewriteEnd::typed;
}

// An advisor chosen from the list: its index, or how the choice ended
// without one (ESC; zero or a number not on the list: nothing changed).
struct Chosen {
  int index = -1;
  RewriteEnd end = RewriteEnd::unchanged;
};

// Shows the list, then asks for an advisor's number.
Chosen choose_advisor(const char *verb) {
  for (;;) {
    clear_page();
    con_at(8, 12, " The List Of Advisors Being Used Will Follow.  After Displaying,");
    move_cursor(8, 13);
    con_printf("You Will Be Asked To Enter The Number Of The One To Be %s", verb);
    con_at(27, 16, "Press 'Enter' To Continue");
    wait_key();
    review_advisors();
    clear_page();
    move_cursor(12, 12);
    con_printf("Enter The Advisor Number Of The One You Wish To %s: ", std::strcmp(verb, "Changed") == 0 ? "Change" : "Erase");
    con_at(12, 13, "Or enter Zero (0) To Abort: ");
    char buf[4];
    move_cursor(40, 13);
    if (field_editor(buf, 4).abandoned()) return {-1, RewriteEnd::abandoned};
    long number = text_to_number(buf);
    if (number == 0) return {};
    if (number < 0 || number > advisors_in_use()) {
      // Nothing on the list has that number: nothing is changed.
      move_cursor(12, 15);
      con_printf("There Is No Advisor Number %ld - Press Any Key To Continue", number);
      wait_key();
      return {};
    }
    const Advisor &a = plan.advisors[number - 1];
    con_at(11, 15, field_text(a.specialization));
    con_at(35, 15, field_text(a.name));
    con_at(35, 16, field_text(a.title));
    con_at(35, 17, field_text(a.company));
    con_at(28, 19, "Correct Advisor (Y/N): ");
    move_cursor(50, 19);
    if (is_yes(wait_key())) return {static_cast<int>(number - 1), RewriteEnd::typed};
  }
}

RewriteEnd add_advisor() {
  int n = advisors_in_use();
  if (n >= advisor_slots) {
    // The list is full: nothing is added and there is nothing to save.
    clear_page();
    con_at(10, 12, "The List Already Holds 20 Advisors - No More Can Be Added");
    con_at(27, 14, "Press Any Key To Continue");
    wait_key();
    return RewriteEnd::unchanged;
  }
  clear_page();
  move_cursor(13, 0);
  con_printf("Select Field Of Specialization For Advisor Number %d", n + 1);
  RewriteEnd end = take_advisor(n, 1);
  if (end == RewriteEnd::typed) plan.advisor_count = static_cast<int16_t>(n + 1);
  return end;
}

RewriteEnd change_advisor() {
  Chosen c = choose_advisor("Changed");
  if (c.index < 0) return c.end;
  clear_page();
  return take_advisor(c.index, 0);
}

RewriteEnd erase_advisor() {
  Chosen c = choose_advisor("Erased");
  if (c.index < 0) return c.end;
  int n = advisors_in_use();
  for (int k = c.index; k + 1 < n; ++k) plan.advisors[k] = plan.advisors[k + 1];
  plan.advisor_count = static_cast<int16_t>(n - 1);
  return RewriteEnd::typed;
}

RewriteEnd review_only() {
  review_advisors();
  return RewriteEnd::unchanged;
}

using Action = RewriteEnd (*)();
const Action kActions[] = {add_advisor, change_advisor, erase_advisor, review_only};

}  // namespace

void review_advisors() {
  int n = advisors_in_use();
  if (n == 0) {
    con_at(15, 12, "There Are No Advisors Listed In Database To Review");
    press_enter(13);
    return;
  }
  clear_page();
  review_headings();
  int row = 3;
  for (int i = 0; i < n; ++i) {
    const Advisor &a = plan.advisors[i];
    move_cursor(5, row);
    con_printf("%d", i + 1);
    con_at(11, row, field_text(a.specialization));
    con_at(35, row, field_text(a.name));
    con_at(35, row + 1, field_text(a.title));
    con_at(35, row + 2, field_text(a.company));
    row += 4;
    if (row >= 19) {
      press_enter(23);
      clear_page();
      review_headings();
      row = 3;
    }
  }
  press_enter(23);
}

RewriteEnd rewrite_advisors() {
  clear_page();
  EntryModes modes(LineMode::single, HintMode::none);
  int choice = run_menu(&edit_menu, 7, 22, 1);
  RewriteEnd end = RewriteEnd::typed;  // no item chosen: the save question as before
  if (choice >= 0 && choice < static_cast<int>(std::size(kActions))) end = kActions[choice]();
  clear_page();
  return end;
}
