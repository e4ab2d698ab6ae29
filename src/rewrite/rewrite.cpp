// "Rewrite An Existing Plan": the subject menu, the narrative rewrite and the closing save question.
#include "rewrite/rewrite.h"

#include <cstring>

#include "entry/field_editor.h"
#include "entry/narrative_entry.h"
#include "entry/text_display.h"
#include "dialogs/plan_dialogs.h"
#include "plan/plan_files.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "recovery/recovery.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screenfile/screenfile.h"

namespace {

const char *const kSubjectItems[] = {
    "  1. Overall Business Purpose  ", "  2. Specific Business Purpose  ", "  3. Overall Marketing Strategy  ",
    "  4. Unique Product or Service  ", "  5. Market - Customer Profile  ", "  6. Market - Potential  ",
    "  7. Competition - Description  ", "  8. Management Team  ",          "  9. Company Objectives  ",
    " 10. Anticipated Profits  ",       " 11. Source Of Funding  ",         " 12. Facilities Requirements",
    " 13. Equipment Data         ",     " 14. Number Of Different Jobs",    " 15. Consultants/Advisors",
    " 16. Return To Main Menu  ",       ""};
const int16_t kSubjectHot[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 5, 5, 5, 5, 5, 5, 5};

MenuDefinition subject_menu = {&menu_colors, &menu_frame, nullptr, &menu_keys, menu_title_fg, menu_title_bg,
                               6, " REWRITE SUBJECT MENU ", ' ', kSubjectItems, 0, 0, kSubjectHot};

constexpr int kReturnItem = 16;

using Editor = RewriteEnd (*)();
struct ListSubject {
  int item;
  Editor editor;
};
const ListSubject kListSubjects[] = {
    {8, rewrite_team},       {10, rewrite_profits}, {11, rewrite_funds},
    {13, rewrite_equipment}, {14, rewrite_jobs},    {15, rewrite_advisors},
};

// Where "Enter new data lines:" goes below the old text. When the old text
// ends so low that fewer than three rows would be left for typing, the user
// reads it to the end, then types on a fresh page.
constexpr int kLowestLabelRow = 18;

}  // namespace

RewriteEnd rewrite_narrative(const NarrativeSubject &subject) {
  use_entry_screens(subject.screens, subject.old_col, subject.old_row);
  rewrite_mode = 1;
  std::string_view old = field_text(plan.*subject.field);
  store_text(old_text, old);
  rewrite_start_row = subject.old_row;
  rewrite_start_col = subject.old_col;

  char first = 0;
  int new_row = 0;
  for (;;) {
    clear_page();
    if (keep_screen != 1) show_screen(1, 1, entry_screen);
    move_cursor(rewrite_start_col, rewrite_start_row);
    text_show(old_text);
    int16_t col, row;
    read_cursor(&col, &row);
    int label_row = row + 2;
    if (label_row > kLowestLabelRow) {
      con_at(27, 23, "Press 'Enter' To Continue");
      wait_key();
      clear_page();
      label_row = 2;
    }
    con_at(7, label_row, "Enter new data lines:\n");
    new_row = label_row + 2;
    std::memset(work_text, 0, sizeof work_text);
    move_cursor(7, new_row);
    uint16_t key = read_key_word();
    while (!key::stand_in_form(key).empty()) key = read_key_word();  // no first character: read another
    if (key_abandons(key)) {
      rewrite_mode = 0;
      return RewriteEnd::abandoned;
    }
    first = static_cast<char>(key::char_of(key));
    if (first != 0) break;
    help_screen_key(entry_screen, help_screen);
  }
  work_text[0] = first;
  con_blank(1, 24, 78);
  // The first character echoes into its cell as it is (a carriage return
  // shows as its glyph, it does not move the cursor).
  if (pc::on_page(7, new_row)) pc::cell_char(7, new_row) = static_cast<uint8_t>(first);
  move_cursor(8, new_row);
  line_mode = LineMode::block;
  hint_mode = HintMode::standard;
  bool abandoned;
  {
    // A cut keeps the new text typed so far as the subject's text.
    RecoveryTypingScope typing(plan.*subject.field, sizeof(plan.*subject.field), entry_buffer,
                               std::string_view(work_text, 1));
    abandoned = field_editor(entry_buffer, 700).abandoned();
  }
  if (!abandoned) {
    size_t len = strnlen(entry_buffer, sizeof entry_buffer - 2);
    std::memcpy(work_text + 1, entry_buffer, len);
    work_text[1 + len] = '\0';
    store_text(plan.*subject.field, work_text);
  }
  rewrite_mode = 0;
  return abandoned ? RewriteEnd::abandoned : RewriteEnd::typed;
}

void rewrite_plan() {
  DialogResult opening = open_plan();
  if (!opening.done()) {
    clear_page();
    return;
  }
  // The rewrite's work is kept in the recovery store once the subject is
  // rewritten (before the save question), and when it ends unsaved with the
  // plan changed; a cut session keeps it as it stands.
  static PlanRecord opened;
  opened = plan;
  const std::string &file = opening.path;
  const OpenedFile on_disk = opened_file(file);  // to tell a change by another program at the save
  int kept = recovery_session_begin({recovery_plan, file, "", true}, &plan, plan_image_size,
                                    "the session was cut during a rewrite");
  auto end_unsaved = [&](const char *why) {
    if (std::memcmp(&opened, &plan, plan_image_size) == 0) recovery_session_saved(kept);  // nothing to lose
    else recovery_session_end(kept, why);
  };
  Window *w = nullptr;
  window_create(&w, &subject_menu, nullptr, 0, 18);
  clear_page();
  show_cursor(0);
  window_open(w, 22, 3, 1);
  int item = menu_choose(w) + 1;
  window_close(w);
  window_destroy(&w);
  show_cursor(1);

  keep_screen = 0;
  if (item == kReturnItem) {
    recovery_session_saved(kept);
    clear_page();
    return;
  }
  RewriteEnd end = RewriteEnd::typed;
  if (const NarrativeSubject *s = narrative_of_item(item)) {
    end = rewrite_narrative(*s);
  } else {
    for (const auto &l : kListSubjects)
      if (l.item == item) end = l.editor();
  }

  clear_page();
  if (end != RewriteEnd::typed) {
    end_unsaved(end == RewriteEnd::abandoned ? "the rewrite was left with Esc"
                                             : "the rewrite ended without the save question");
    return;
  }
  if (std::memcmp(&opened, &plan, plan_image_size) != 0)
    recovery_session_keep(kept, "the rewrite was at its save question");
  move_cursor(21, 10);
  con_write("Do You Wish To Save This Data ? (Y/N) ");
  if (!is_yes(wait_key())) {
    end_unsaved("the plan was not saved at the end of the rewrite");
    return;
  }
  if (save_plan(&on_disk).done()) recovery_session_saved(kept);
  else end_unsaved("the save at the end of the rewrite failed or was left");
}
