// The interview's list steps on screens of their own: equipment (step 14),
// job descriptions (step 15), advisors and consultants (step 16), and the
// closing save question.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "entry/field_editor.h"
#include "entry/interview.h"
#include "entry/list_screen.h"
#include "entry/specialization.h"
#include "entry/text_format.h"
#include "dialogs/plan_dialogs.h"
#include "plan/plan_record.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"

namespace {

// Takes the lists that close the interview straight into the plan, then asks whether to save it.
// Equipment and jobs each hand a row function to take_counted_list, which runs the count box, the
// paging and the confirmation of each line. Advisors run a loop of their own, because each one
// takes a page and a field chosen from a menu. Values are stored as they are typed, so ESC ends a
// step with false but leaves in the plan what was stored before it.
const char *const kAdvisorExplanation[] = {
    "you advice on different matters. These advisors will come from various",
    "fields of specialization.  A list of these advisors should be a part",
    "of this Business Plan.  After you enter the total number of advisors",
    "you have, you will be given a menu from which you will select the area",
    "of specialization of each advisor, then enter the name, position and",
    "company of that individual.  If you do not have the names of any advisors",
    "enter zero (0) as the number of advisors"};
// Shown for a count above advisor_slots, so the 20 in the text has to change together with that
// constant.
const char kAdvisorRefusal[] = "The List Holds At Most 20 Advisors - Press Enter";

// Empty text passes, as no character fails the test, so take_digits accepts an empty entry.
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
    if (field_editor(typed, 6).abandoned()) return false;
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
  if (field_editor(quantity, 4).abandoned()) return false;
  con_blank(1, row, 18);
  // Right-aligns the quantity so that its last digit lands in column 7: "12" starts at column 6,
  // "5" at column 7.
  con_at(8 - static_cast<int>(std::strlen(quantity)), row, quantity);
  e.quantity = static_cast<int16_t>(text_to_number(quantity));

  if (!take_field(12, row, e.item, 35)) return false;

  char price[10];
  move_cursor(59, row);
  if (field_editor(price, 10).abandoned()) return false;
  // strtod reads the number at the start of the text and gives 0 when there is none, so a price is
  // not refused here.
  e.unit_price = static_cast<float>(std::strtod(price, nullptr));
  con_blank(59, row, 15);
  move_cursor(59 - digit_count(e.unit_price), row);
  con_printf("%.2f", static_cast<double>(e.unit_price));
  return true;
}

// One job on its row; false on ESC.
bool job_entry(JobEntry &j, int row) {
  // Written for each entry because page_break clears the page; entries stop at row 20, so row 21
  // stays free for it.
  con_at(26, 21, "Press ENTER after each entry");
  if (!take_field(1, row, j.description, 30)) return false;

  char wage[6];
  if (!take_digits(35, row, wage, "You Must Enter All Digits For Monthly Wage - Press Enter")) return false;
  j.monthly_wage = static_cast<int16_t>(text_to_number(wage));
  con_blank(34, row, 7);
  // The wage is typed from column 35, then moved to end in column 39: a four-digit 1200 starts at
  // column 36.
  con_at(40 - digit_count(j.monthly_wage), row, wage);

  char number[6];
  if (!take_digits(61, row, number, "You Must Enter All Digits For Number Required - Press Enter")) return false;
  j.number_required = static_cast<int16_t>(text_to_number(number));
  return true;
}

}  // namespace

bool equipment_step() {
  EntryModes modes(LineMode::single);
  // The quantity doubles as the end mark: a count of 0 sets it to 0 in the first slot, which
  // empties the list.
  return take_counted_list(equipment_screen, plan.equipment, equipment_item, &EquipmentItem::quantity);
}

bool jobs_step() {
  EntryModes modes(LineMode::single);
  return take_counted_list(jobs_screen, plan.jobs, job_entry, &JobEntry::monthly_wage);
}

bool advisors_step() {
  EntryModes modes(LineMode::single, HintMode::blank);
  clear_page();
  con_at(6, 1, "You either have now or will have advisors or consultants to give");
  // Continues the sentence begun on row 1, filling rows 2 to 8 above the count box.
  for (int i = 0; i < static_cast<int>(std::size(kAdvisorExplanation)); ++i) con_at(2, 2 + i, kAdvisorExplanation[i]);
  fill_area(9, 12, 69, 16, color_yellow, color_blue, ' ');
  draw_frame(9, 12, 69, 16, 'd', 'd', color_yellow, color_blue);
  con_at(12, 14, "Enter total number of advisors you have or will have: ");
  long count = 0;
  if (!take_count(66, 14, advisor_slots, kAdvisorRefusal, 18, &count)) return false;
  // This list gets no end mark; its length is kept as this number.
  plan.advisor_count = static_cast<int16_t>(count);

  for (int i = 0; i < count && i < advisor_slots; ++i) {
    clear_page();
    move_cursor(13, 0);
    con_printf("Select Field Of Specialization For Advisor Number %d", i + 1);
    // Returns 0 to 15 even when no window could be created, so it indexes SpecializationNames
    // without a check.
    int field = choose_specialization(1);
    con_blank(1, 0, 75);
    advisor_labels(i + 1, field);
    Advisor &a = plan.advisors[i];
    if (!take_field(25, 21, a.name, 25)) return false;
    if (!take_field(25, 22, a.title, 20)) return false;
    hint_mode = HintMode::none;  // the company is typed on the hint row
    if (!take_field(25, 23, a.company, 40)) return false;
    // "Information Services" fills all 20 bytes, without a terminator.
    store_text(a.specialization, SpecializationNames[field], true);
    // Set back for the next advisor, whose name and title are typed above the hint row.
    hint_mode = HintMode::blank;
    for (int r = 21; r <= 23; ++r) con_blank(1, r, 75);
  }
  return true;
}

SaveAnswer save_question() {
  clear_page();
  con_at(20, 12, "Do You Wish To Save This Data ? (Y/N) ");
  con_at(9, 14, "Note: A No, 'N', Answer Will Result In A Return To The Main Menu.");
  con_at(15, 15, "Nothing You Have Entered Under 'New Plan' will Be Saved.");
  move_cursor(58, 12);
  int answer = wait_key();
  clear_page();
  // save_plan runs only after a Y; the page is cleared again afterwards, whether or not the save
  // was done.
  bool saved = is_yes(answer) && save_plan().done();
  clear_page();
  return !is_yes(answer) ? SaveAnswer::no : saved ? SaveAnswer::saved : SaveAnswer::not_saved;
}
