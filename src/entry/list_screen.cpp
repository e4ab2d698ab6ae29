// The list screens the interview and the rewrite share: count box, headings, page breaks, confirmations.
#include "entry/list_screen.h"

#include <cstring>

#include "entry/field_editor.h"
#include "plan/plan_record.h"
#include "screen/colours.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"

const ListScreen equipment_screen = {
    15,
    {"Enter Number Of Different", "Types Or Items Of Equipment", "Required - "},
    equipment_slots,
    nullptr,  // two typed digits never reach the 100 slots
    "Types Or Items Of Equipment - Continued",
    {{1, "Quantity"}, {27, "Item"}, {50, "Price Each $"}},
    "Item Entered Correctly? (Y/N)   "};

const ListScreen jobs_screen = {
    14,
    {"Enter Number Of Different", "Job Descriptions Required", nullptr},
    job_slots,
    "The List Holds At Most 25 Job Descriptions - Press Enter",
    "Number Of Different Jobs - Continued",
    {{6, "Job Description"}, {32, "Monthly Wage $"}, {55, "Number Required"}},
    "Line Entered Correctly? (Y/N)   "};

namespace {
constexpr int kFirstRow = 8, kContinuedRow = 6, kPageEndRow = 21;
}  // namespace

// Writes text centred on a row through the console output.
void con_centred(int row, const char *text) {
  int col = (80 - static_cast<int>(std::strlen(text))) / 2;
  con_at(col < 0 ? 0 : col, row, text);
}

// Takes a count of at most two characters at (col, row): the number at the
// start of the text. A count above `limit` is refused with `refusal` on
// `message_row` and asked again. False on ESC.
bool take_count(int col, int row, int limit, const char *refusal, int message_row, long *count) {
  for (;;) {
    char typed[4];
    move_cursor(col, row);
    if (field_editor(typed, 4).abandoned()) return false;
    *count = text_to_number(typed);
    if (!refusal || *count <= limit) return true;
    con_centred(message_row, refusal);
    wait_key();
    con_blank(1, message_row, 78);
    con_blank(col, row, 2);
  }
}

// The count box of a list screen and its count.
bool list_count(const ListScreen &s, long *count) {
  clear_page();
  fill_area(20, 9, 60, s.box_bottom, color_lightgray, color_blue, ' ');
  draw_frame(20, 9, 60, s.box_bottom, 'd', 'd', frame_fg, color_blue);
  for (int i = 0; i < 3; ++i)
    if (s.box_lines[i]) put_text(-1, 11 + i, color_white, color_blue, s.box_lines[i]);
  return take_count(45, 13, s.limit, s.refusal, s.box_bottom + 3, count);
}

namespace {
void list_headings(const ListScreen &s, int row) {
  for (const Heading &h : s.headings) con_at(h.col, row, h.text);
}
}  // namespace

// The first page of a list: its headings; returns the row of the first entry.
int first_page(const ListScreen &s) {
  clear_page();
  list_headings(s, 6);
  return kFirstRow;
}

// At the foot of a page, waits and starts the next page.
void page_break(const ListScreen &s, int *row) {
  if (*row != kPageEndRow) return;
  con_at(27, 23, "Press Any Key To Continue");
  wait_key();
  clear_page();
  put_text(-1, 2, color_white, color_blue, s.continued);
  list_headings(s, 4);
  *row = kContinuedRow;
}

// Asks the list's confirmation two rows below the entry. On anything but Y
// the entry's row is blanked to be typed again.
bool entry_confirmed(const ListScreen &s, int row) {
  con_at(25, row + 2, s.confirmation);
  move_cursor(56, row + 2);
  int answer = wait_key();
  con_blank(1, row + 2, 75);
  if (is_yes(answer)) return true;
  con_blank(1, row, 75);
  return false;
}

void advisor_labels(int number, int field) {
  move_cursor(5, 20);
  con_printf("Advisor Number %d From The Field Of %s", number, SpecializationNames[field]);
  con_at(10, 21, "Advisors Name:");
  con_at(10, 22, "Title:");
  con_at(10, 23, "Company:");
}
