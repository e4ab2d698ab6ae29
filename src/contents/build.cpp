// The table of contents built: each subject asked in turn with its page, then reviewed.
#include <cstring>
#include <string>

#include "contents/contents.h"
#include "entry/field_editor.h"
#include "dialogs/plan_dialogs.h"
#include "plan/plan_record.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"

namespace {

constexpr int kReviewLastRow = 19;

bool included_text_is_y(const ContentsEntry &e) {
  std::string_view t = field_text(e.included);
  return t.size() == 1 && (t[0] == 'Y' || t[0] == 'y');
}

// Reads keys at the cursor until one of Y, y, N, n; true for yes.
bool read_yes_no() {
  for (;;) {
    int ch = wait_key();
    if (is_yes(ch)) return true;
    if (ch == 'N' || ch == 'n') return false;
  }
}

// Takes the page of a subject in the box until it is 1 or more. False on ESC.
bool ask_page(int col, int16_t *page) {
  for (;;) {
    con_blank(col, 12, 3);
    move_cursor(col, 12);
    char answer[4] = {};
    if (field_editor(answer, sizeof answer).abandoned()) return false;
    long n = text_to_number(answer);
    if (n >= 1) {
      *page = static_cast<int16_t>(n);
      return true;
    }
  }
}

// Asks one subject: its framed box, the Y/N question and, for a yes, its
// page. False when the page entry was abandoned.
bool ask_subject(int i) {
  std::string_view name = ContentsSubjects[i];
  int len = static_cast<int>(name.size());
  int left = (75 - len) / 2;
  int right = left + len + 20;

  clear_page();
  fill_area(left, 10, right, 13, color_lightgray, color_blue, ' ');
  draw_frame(left, 10, right, 13, 'd', 'd', color_yellow, color_blue);
  put_text(-1, 12, color_white, color_blue, name);
  con_at(20, 18, "If the above item is to be included in the printed");
  con_at(20, 19, "Business Plan, indicate by pressing the 'Y' key.");
  con_at(20, 20, "Otherwise press the 'N' key.");
  put_text(right - 16, 11, color_white, color_blue, "Included (Y/N)");
  move_cursor(right - 8, 12);

  ContentsEntry &e = plan.contents[i];
  if (!read_yes_no()) {
    store_text(e.included, "N");
    e.page = 0;
    return true;
  }
  put_text(right - 16, 11, color_white, color_blue, std::string(14, ' '));
  put_text(right - 16, 11, color_white, color_blue, "Page Number");
  for (int r = 18; r <= 20; ++r) con_blank(2, r, 75);
  put_text(-1, 18, color_yellow, color_blue, "Enter Page Number Of The Above Subject");
  int16_t page = 0;
  if (!ask_page(right - 8, &page)) return false;
  e.page = page;
  store_text(e.included, "Y");
  return true;
}

void review_headings() {
  clear_page();
  put_text(-1, 0, color_white, color_blue, "Table Of Contents");
  put_text(15, 1, color_white, color_blue, "Subject");
  put_text(67, 1, color_white, color_blue, "Page Number");
}

// Lists the included subjects with their pages, sixteen to a screen.
void review_contents() {
  review_headings();
  int row = 3;
  for (int i = 0; i < contents_slots; ++i) {
    if (!contents_included(i)) continue;
    ++row;
    con_at(10, row, ContentsSubjects[i]);
    move_cursor(70, row);
    con_printf("%d", plan.contents[i].page);
    if (row >= kReviewLastRow) {
      show_cursor(0);
      put_text(-1, 23, color_white, color_blue, "Examine The Above For Accuracy - Press Enter To Continue");
      wait_key();
      show_cursor(1);
      review_headings();
      row = 3;
    }
  }
}

}  // namespace

std::string build_contents(const ContentsWork &work) {
  for (;;) {
    clear_page();
    bool completed = true;
    {
      EntryModes modes(LineMode::single, std::nullopt, true);
      for (int i = 0; i < contents_slots && completed; ++i) {
        if (!ask_all_subjects && included_text_is_y(plan.contents[i])) continue;
        completed = ask_subject(i);
        if (completed && work.changed) work.changed();
      }
    }
    if (!completed) return "";

    review_contents();
    put_text(-1, 23, color_white, color_blue, "Do You Wish To Reenter The Table Of Contents (Y/N) ");
    move_cursor(68, 23);
    if (!is_yes(wait_key())) break;
  }
  clear_page();
  con_at(20, 12, "Save Table Of Contents (Y/N) ");
  if (!is_yes(wait_key())) return "";
  DialogResult saved = save_plan(work.opened);
  return saved.done() ? saved.path : "";
}
