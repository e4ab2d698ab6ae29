// The plan display menu and the plan shown on screen, subject by subject.
#include "output/display.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "entry/field_editor.h"
#include "entry/text_display.h"
#include "entry/text_format.h"
#include "output/narrative.h"
#include "output/plan_job.h"
#include "output/printer.h"
#include "dialogs/plan_dialogs.h"
#include "plan/plan_record.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"

// Offers to show or print a plan, and pages the plan over the screen through the functions listed
// in kPlanScreens. Both outputs work from the global `plan`, so plan_display_menu opens one before
// it starts either. Narrative screens share text_row and text_col: a screen sets them to the cell
// after its lead-in words, show_narrative writes from there, and the position where the text ended
// decides where the next sentence goes. A screen waits for a key at its end, since the next one
// begins by clearing the page.
const char *const OutputMenuItems[4] = {"    1. Display On Screen         ", "    2. Print A Hard Copy         ",
                                        "    3. Return To Main Menu       ", ""};
const int16_t OutputMenuHot[3] = {4, 4, 4};

namespace {

MenuDefinition display_menu_def = {&menu_colors, &menu_frame, nullptr,         &menu_keys, menu_title_fg,
                                   menu_title_bg, 5,          "    Select Type Display      ", ' ',
                                   OutputMenuItems, 0,        0,               OutputMenuHot};

constexpr char kEnterPrompt[] = "Press 'Enter' To Continue";
constexpr char kAnyKeyPrompt[] = "Press Any Key To Continue";
constexpr char kAdvisorPrompt[] = "Press Enter To Continue";

// The end of a screen: the prompt at column 27 of row 23 and one key.
void wait_prompt(std::string_view prompt) {
  con_at(27, 23, prompt);
  wait_key();
}

// Taking the array by reference keeps its length N in the type, so field_text receives the whole
// fixed-size field and not a bare pointer.
template <size_t N>
void field_at(int col, int row, const char (&field)[N]) {
  con_at(col, row, field_text(field));
}

void number_at(int col, int row, int value) {
  move_cursor(col, row);
  con_printf("%d", value);
}

// A narrative through text_show from the text position; its capitals stay
// in the plan.
void show_narrative(TextBlock &text) {
  // text_show works on a loaded copy, and the store afterwards is what carries its changes back.
  // Showing a narrative therefore writes to the plan, not just to the screen.
  NarrativeText copy;
  narrative_load(copy, text);
  text_show(copy);
  narrative_store(text, copy);
}

// Each starting text_col is the column of the lead-in plus its length: the first text is 31
// characters from column 5, so the mission begins at 36. A reworded lead-in needs its text_col
// changed with it.
void mission_screen() {
  clear_page();
  con_at(5, 1, "The mission of the business is ");
  text_row = 1;
  text_col = 36;
  show_narrative(plan.mission);
  // Ending at column 60 or 66, the mission takes the rule of 61 to 65: the
  // connective then always fits the row.
  if (text_col < 60) {
    // The connective is 20 characters long, hence the step of 20. From column 59, the last this
    // branch takes, the detail goes on at 79.
    con_write(" More specifically, ");
    text_col += 20;
  } else if (text_col <= 66) {
    con_write(" More");
    ++text_row;
    con_at(1, text_row, "specifically ");
    text_col = 15;
  } else {
    // Past column 66 the whole connective moves to a new row; its 19 characters from column 1 put
    // the detail at 20.
    ++text_row;
    con_at(1, text_row, " More specifically ");
    text_col = 20;
  }
  show_narrative(plan.mission_detail);
  text_row += 2;
  con_at(5, text_row, "This will be accomplished in part by the marketing strategy. The Company");
  ++text_row;
  con_at(2, text_row, "plans ");
  text_col = 8;
  show_narrative(plan.marketing_plans);
  text_row += 2;
  con_at(5, text_row, "This situation is unique because ");
  text_col = 38;
  show_narrative(plan.uniqueness);
  wait_prompt(kEnterPrompt);
}

void market_screen() {
  clear_page();
  con_at(31, 2, "Market Definition");
  con_at(5, 4, "The primary market for the business is ");
  text_row = 4;
  text_col = 44;
  show_narrative(plan.primary_market);
  text_row += 2;
  con_at(5, text_row, "The market potential is ");
  text_col = 29;
  show_narrative(plan.market_potential);
  wait_prompt(kEnterPrompt);
}

void competition_screen() {
  clear_page();
  con_at(35, 2, "Competition");
  text_row = 4;
  text_col = 5;
  show_narrative(plan.competition);
  wait_prompt(kEnterPrompt);
}

void team_screen() {
  clear_page();
  con_at(3, 3, "It is anticipated the following people will be part of the management team:");
  con_at(15, 5, "Name");
  con_at(45, 5, "Function(s)");
  con_at(68, 5, "Percent");
  con_at(68, 6, "Ownership");
  int r = 8;
  for (int i = 0; i < team_slots; ++i) {
    const TeamMember &m = plan.team[i];
    // An empty slot is passed before r moves, so it leaves no gap: with slots 0 and 2 filled, the
    // members stand on rows 8 and 10.
    if (slot_empty(m.name)) continue;
    if (i > 0) r += 2;
    field_at(5, r, m.name);
    field_at(40, r, m.functions);
    field_at(72, r, m.ownership);
  }
  wait_prompt(kEnterPrompt);
}

void objectives_screen() {
  clear_page();
  con_at(3, 3, "The objective of the management team is ");
  text_row = 3;
  text_col = 43;
  show_narrative(plan.management_objectives);
  wait_prompt(kEnterPrompt);
}

struct PlacedText {
  int16_t col, row;
  const char *text;
};
const PlacedText kProfitTexts[] = {
    {5, 3, "Strict adherence to this business plan, yet allowing for adjustment"},
    {1, 4, "as needed, will yield the following results:"},
    {40, 6, "Profit or (-) Loss"},
    {25, 8, "First Year     $"},
    {25, 10, "Second Year"},
    {25, 12, "Third Year"},
};

void profit_screen() {
  clear_page();
  for (const PlacedText &t : kProfitTexts) con_at(t.col, t.row, t.text);
  for (int year = 0; year < 3; ++year) {
    const char(&amount)[9] = plan.profit[year];
    // A loss starts one column earlier, so its minus stands in column 44 and its digits line up
    // with those of a profit at 45. The rows 8, 10 and 12 are those of the year labels in
    // kProfitTexts.
    field_at(amount[0] == '-' ? 44 : 45, 8 + 2 * year, amount);
  }
  wait_prompt(kEnterPrompt);
}

// Rows advance as in team_screen, two for each filled slot after slot 0, while the total keeps its
// fixed place on row 20 under the amounts.
void funds_screen() {
  clear_page();
  con_at(5, 3, "It is anticipated the companies funds will come from the following:");
  int r = 5;
  for (int i = 0; i < fund_slots; ++i) {
    const FundSource &f = plan.funds[i];
    if (slot_empty(f.source)) continue;
    if (i > 0) r += 2;
    field_at(10, r, f.source);
    field_at(60, r, f.amount);
  }
  con_at(20, 20, "Total Funds:");
  field_at(60, 20, plan.total_funding);
  wait_prompt(kEnterPrompt);
}

void facilities_screen() {
  clear_page();
  con_at(3, 3, "Facility Requirements: ");
  text_row = 4;
  text_col = 5;
  show_narrative(plan.facilities);
  wait_prompt(kEnterPrompt);
}

void equipment_headings(std::string_view title) {
  put_text(-1, 1, color_white, color_blue, title);
  con_at(1, 3, "Quantity");
  con_at(27, 3, "Item");
  con_at(50, 3, "Price Each $");
}

void equipment_row(int r, const EquipmentItem &e) {
  char number[16];
  int length = std::snprintf(number, sizeof number, "%d", e.quantity);
  // Right-aligns the quantity to end in column 7: 12 has length 2 and starts in column 6.
  con_at(8 - length, r, number);
  field_at(12, r, e.item);
  double price = e.unit_price;
  // Starting further left for longer prices keeps the decimal points in column 59: a count of 4
  // starts 1234.50 in column 55.
  move_cursor(59 - digit_count(price), r);
  con_printf("%.2f", price);
}

void equipment_screen() {
  clear_page();
  equipment_headings("Types Or Items Of Equipment");
  int r = 5;
  // Entry 0 always; then each next entry while its quantity is above 0.
  for (int i = 0; i < equipment_slots; ++i) {
    // This test comes before the page break, so a list that exactly fills a page brings up no
    // empty continuation. A page holds 16 entries, on rows 5 to 20.
    if (i > 0 && plan.equipment[i].quantity <= 0) break;
    if (r >= 21) {
      wait_prompt(kAnyKeyPrompt);
      clear_page();
      equipment_headings("Types Or Items Of Equipment - Continued");
      r = 5;
    }
    equipment_row(r, plan.equipment[i]);
    ++r;
  }
  wait_prompt(kAnyKeyPrompt);
}

void jobs_headings(std::string_view title) {
  put_text(-1, 2, color_white, color_blue, title);
  con_at(6, 3, "Job Description");
  con_at(32, 3, "Monthly Wage $");
  con_at(55, 3, "Number Required");
}

void jobs_screen() {
  // A plan whose first job has no wage skips this screen altogether, without clearing the page or
  // waiting for a key.
  if (plan.jobs[0].monthly_wage == 0) return;
  clear_page();
  jobs_headings("Number Of Different Jobs ");
  int r = 5;
  // The first entry without a wage above 0 ends the list; entries after it are not shown even if
  // filled.
  for (int i = 0; i < job_slots && plan.jobs[i].monthly_wage > 0; ++i) {
    const JobEntry &j = plan.jobs[i];
    if (r == 21) {
      wait_prompt(kAnyKeyPrompt);
      clear_page();
      jobs_headings("Number Of Different Jobs - Continued");
      r = 5;
    }
    field_at(1, r, j.description);
    // The wage ends in column 39 whatever its length: with a count of 4, 1500 starts in column 36.
    number_at(40 - digit_count(static_cast<float>(j.monthly_wage)), r, j.monthly_wage);
    number_at(61, r, j.number_required);
    ++r;
  }
  // The prompt follows the list two rows down instead of keeping to row 23. A full page leaves r
  // at 21, which puts it on row 23 at the lowest.
  con_at(27, r + 2, kAnyKeyPrompt);
  wait_key();
}

void advisors_headings() {
  con_at(26, 1, "Advisors And Or Consultants");
  con_at(1, 2, "Advisor No");
  con_at(15, 2, "Field");
}

void advisors_screen() {
  clear_page();
  int count = advisors_in_use();
  if (plan.advisor_count == 0) {  // a negative count shows the headings and no one
    con_at(15, 12, "There Are No Advisors Listed In Database To Display");
    con_at(27, 13, kAdvisorPrompt);
    wait_key();
    return;
  }
  advisors_headings();
  int l = 3;
  for (int i = 0; i < count; ++i) {
    const Advisor &a = plan.advisors[i];
    number_at(5, l, i + 1);
    field_at(11, l, a.specialization);
    field_at(35, l, a.name);
    field_at(35, l + 1, a.title);
    field_at(35, l + 2, a.company);
    l += 4;
    // An advisor takes four rows, so five fit a page, at rows 3, 7, 11, 15 and 19, after which l
    // is 23. The check on count leaves the prompt after the last advisor to the end of the
    // function, so a full last page asks once.
    if (l >= 21 && i + 1 < count) {
      wait_prompt(kAdvisorPrompt);
      clear_page();
      advisors_headings();
      l = 3;
    }
  }
  wait_prompt(kAdvisorPrompt);
}

using Screen = void (*)();
// The order here is the order on screen; a new subject is shown once its function is in this
// table.
const Screen kPlanScreens[] = {mission_screen,    market_screen,    competition_screen, team_screen,
                               objectives_screen, profit_screen,    funds_screen,       facilities_screen,
                               equipment_screen,  jobs_screen,      advisors_screen};

}  // namespace

void show_plan() {
  for (Screen screen : kPlanScreens) screen();
}

void plan_display_menu() {
  clear_page();
  show_cursor(0);
  menu_backdrop();
  int choice = run_menu(&display_menu_def, 10, 22, 1);
  // Declared outside the branch because printing needs the opened plan's path further down.
  DialogResult opened;
  if (choice == output_show || choice == output_print) {
    opened = open_plan();
    // When no plan was opened, the cursor hidden for the menu has to be turned on again before
    // this early return.
    if (!opened.done()) {
      show_cursor(1);
      return;
    }
  }
  if (choice == output_show) {
    show_plan();
  } else if (choice == output_print) {
    if (printer_ready_prompt()) print_plan(plan, opened.path);
  }
  show_cursor(1);
}
