// The interview's list steps on screens of their own: equipment (step 14),
// job descriptions (step 15), advisors and consultants (step 16), and the
// closing save question.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "entry/entry.h"
#include "entry/interview.h"
#include "plan/plan_files.h"
#include "plan/plan_record.h"
#include "screen/video.h"
#include "shell/shell.h"

namespace {

struct Heading {
  int16_t col;
  const char *text;
};

// A list typed row by row under three headings, with its count box.
struct ListScreen {
  int16_t box_bottom;           // the count box runs from column 20, row 9 to column 60 of this row
  const char *box_lines[3];     // centred on rows 11, 12 and 13 of the box
  int16_t limit;                // entries the list holds
  const char *refusal;          // said when the count is above the limit; none where it cannot be
  const char *continued;        // title of every page after the first
  Heading headings[3];
  const char *confirmation;
};

const ListScreen kEquipmentScreen = {
    15,
    {"Enter Number Of Different", "Types Or Items Of Equipment", "Required - "},
    equipment_slots,
    nullptr,  // two typed digits never reach the 100 slots
    "Types Or Items Of Equipment - Continued",
    {{1, "Quantity"}, {27, "Item"}, {50, "Price Each $"}},
    "Item Entered Correctly? (Y/N)   "};

const ListScreen kJobsScreen = {
    14,
    {"Enter Number Of Different", "Job Descriptions Required", nullptr},
    job_slots,
    "The List Holds At Most 25 Job Descriptions - Press Enter",
    "Number Of Different Jobs - Continued",
    {{6, "Job Description"}, {32, "Monthly Wage $"}, {55, "Number Required"}},
    "Line Entered Correctly? (Y/N)   "};

const char *const kAdvisorExplanation[] = {
    "you advice on different matters. These advisors will come from various",
    "fields of specialization.  A list of these advisors should be a part",
    "of this Business Plan.  After you enter the total number of advisors",
    "you have, you will be given a menu from which you will select the area",
    "of specialization of each advisor, then enter the name, position and",
    "company of that individual.  If you do not have the names of any advisors",
    "enter zero (0) as the number of advisors"};
const char kAdvisorRefusal[] = "The List Holds At Most 20 Advisors - Press Enter";

constexpr int kFirstRow = 8, kContinuedRow = 6, kPageEndRow = 21;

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
    field_editor(typed, 4);
    if (abort_requested) return false;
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
  draw_frame(20, 9, 60, s.box_bottom, 'd', 'd', 14, color_blue);
  for (int i = 0; i < 3; ++i)
    if (s.box_lines[i]) put_text(-1, 11 + i, color_white, color_blue, s.box_lines[i]);
  return take_count(45, 13, s.limit, s.refusal, s.box_bottom + 3, count);
}

void list_headings(const ListScreen &s, int row) {
  for (const Heading &h : s.headings) con_at(h.col, row, h.text);
}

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

bool all_digits(const char *text) {
  for (; *text; ++text)
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  return true;
}

// A number of at most four digits at (col, row) into `typed` (6 bytes);
// anything but digits is refused with `message` and taken again.
bool take_digits(int col, int row, char *typed, const char *message) {
  for (;;) {
    move_cursor(col, row);
    field_editor(typed, 6);
    if (abort_requested) return false;
    if (all_digits(typed)) return true;
    con_at(12, 22, message);
    wait_key();
    con_blank(11, 22, 60);
    con_blank(col, row, 8);
  }
}

// One equipment item on its row; false on ESC.
bool equipment_item(EquipmentItem &e, int row) {
  char quantity[4];
  move_cursor(8, row);
  field_editor(quantity, 4);
  if (abort_requested) return false;
  con_blank(1, row, 18);
  con_at(8 - static_cast<int>(std::strlen(quantity)), row, quantity);
  e.quantity = static_cast<int16_t>(text_to_number(quantity));

  if (!take_field(12, row, e.item, 35)) return false;

  char price[10];
  move_cursor(59, row);
  field_editor(price, 10);
  if (abort_requested) return false;
  e.unit_price = static_cast<float>(std::strtod(price, nullptr));
  con_blank(59, row, 15);
  move_cursor(59 - digit_count(e.unit_price), row);
  con_printf("%.2f", static_cast<double>(e.unit_price));
  return true;
}

// One job on its row; false on ESC.
bool job_entry(JobEntry &j, int row) {
  con_at(26, 21, "Press ENTER after each entry");
  if (!take_field(1, row, j.description, 30)) return false;

  char wage[6];
  if (!take_digits(35, row, wage, "You Must Enter All Digits For Monthly Wage - Press Enter")) return false;
  j.monthly_wage = static_cast<int16_t>(text_to_number(wage));
  con_blank(34, row, 7);
  con_at(40 - digit_count(j.monthly_wage), row, wage);

  char number[6];
  if (!take_digits(61, row, number, "You Must Enter All Digits For Number Required - Press Enter")) return false;
  j.number_required = static_cast<int16_t>(text_to_number(number));
  return true;
}

}  // namespace

void equipment_step() {
  line_mode = 1;
  long count = 0;
  if (!list_count(kEquipmentScreen, &count)) return;
  int row = first_page(kEquipmentScreen);
  int taken = 0;
  while (taken < count && taken < equipment_slots) {
    page_break(kEquipmentScreen, &row);
    if (!equipment_item(plan.equipment[taken], row)) return;
    if (entry_confirmed(kEquipmentScreen, row)) {
      ++taken;
      ++row;
    }
  }
  if (taken < equipment_slots) plan.equipment[taken].quantity = 0;  // the list ends here
  line_mode = 0;
}

void jobs_step() {
  line_mode = 1;
  long count = 0;
  if (!list_count(kJobsScreen, &count)) return;
  int row = first_page(kJobsScreen);
  int taken = 0;
  while (taken < count && taken < job_slots) {
    page_break(kJobsScreen, &row);
    if (!job_entry(plan.jobs[taken], row)) return;
    if (entry_confirmed(kJobsScreen, row)) {
      ++taken;
      ++row;
    }
  }
  if (taken < job_slots) plan.jobs[taken].monthly_wage = 0;  // the list ends here
  line_mode = 0;
}

void advisors_step() {
  line_mode = 1;
  hint_mode = 1;
  clear_page();
  con_at(6, 1, "You either have now or will have advisors or consultants to give");
  for (int i = 0; i < static_cast<int>(std::size(kAdvisorExplanation)); ++i) con_at(2, 2 + i, kAdvisorExplanation[i]);
  fill_area(9, 12, 69, 16, color_yellow, color_blue, ' ');
  draw_frame(9, 12, 69, 16, 'd', 'd', color_yellow, color_blue);
  con_at(12, 14, "Enter total number of advisors you have or will have: ");
  long count = 0;
  if (!take_count(66, 14, advisor_slots, kAdvisorRefusal, 18, &count)) return;
  plan.advisor_count = static_cast<int16_t>(count);

  for (int i = 0; i < count && i < advisor_slots; ++i) {
    clear_page();
    move_cursor(13, 0);
    con_printf("Select Field Of Specialization For Advisor Number %d", i + 1);
    int field = choose_specialization(1);
    con_blank(1, 0, 75);
    move_cursor(5, 20);
    con_printf("Advisor Number %d From The Field Of %s", i + 1, SpecializationNames[field]);
    con_at(10, 21, "Advisors Name:");
    con_at(10, 22, "Title:");
    con_at(10, 23, "Company:");
    Advisor &a = plan.advisors[i];
    if (!take_field(25, 21, a.name, 25)) return;
    if (!take_field(25, 22, a.title, 20)) return;
    hint_mode = 3;  // the company is typed on the hint row
    if (!take_field(25, 23, a.company, 40)) return;
    // "Information Services" fills all 20 bytes, without a terminator.
    store_text(a.specialization, SpecializationNames[field], true);
    hint_mode = 1;
    for (int r = 21; r <= 23; ++r) con_blank(1, r, 75);
  }
  line_mode = 0;
  hint_mode = 0;
}

void save_question() {
  clear_page();
  con_at(20, 12, "Do You Wish To Save This Data ? (Y/N) ");
  con_at(9, 14, "Note: A No, 'N', Answer Will Result In A Return To The Main Menu.");
  con_at(15, 15, "Nothing You Have Entered Under 'New Plan' will Be Saved.");
  move_cursor(58, 12);
  int answer = wait_key();
  clear_page();
  if (is_yes(answer)) save_plan();
  clear_page();
}
