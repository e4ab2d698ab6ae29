/*
 * Retypes the plan's team, profits, funds, equipment and jobs directly into the shared plan,
 * showing the old values first for the team, profits and funds. The editors return nothing: ESC is
 * known by abort_requested, tested after a field is read and before it is stored. Fields stored
 * earlier stay in the plan. Screen and typing modes are globals set on entry and put back to 0 at
 * the end, so the editors leave their loops by break and not by return. Equipment and jobs take a
 * count first, then confirm each row before moving to the next slot.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "entry/entry.h"
#include "entry/interview.h"
#include "rewrite/rewrite.h"
#include "screen/video.h"
#include "screenfile/screenfile.h"
#include "shell/shell.h"

namespace {

std::string str(std::string_view v) { return std::string(v); }

void write_at(int col, int row, std::string_view text) {
  move_cursor(col, row);
  con_write(text);
}

// The count box of the equipment and jobs editors.
void count_box(int bottom, const char *second, const char *third) {
  // The caller picks the bottom row to suit two or three lines of text; third may be null.
  // take_count reads at row 13, so the box has to reach below that.
  fill_area(20, 9, 60, bottom, color_lightgray, color_blue, ' ');
  draw_frame(20, 9, 60, bottom, 'd', 'd', 14, color_blue);
  put_text(-1, 11, color_white, color_blue, "Enter Number Of Different");
  put_text(-1, 12, color_white, color_blue, second);
  if (third) put_text(-1, 13, color_white, color_blue, third);
}

// Width of a quantity right-aligned to end in column 7.
int quantity_width(int q) { return q < 10 ? 1 : q < 100 ? 2 : q < 1000 ? 3 : q < 10000 ? 4 : 5; }

// "Y" or "y" to a line's confirmation two rows below it.
bool line_confirmed(int row, const char *question) {
  // Any key other than yes counts as a refusal. The question's row is wiped either way, since the
  // next list line may come near it.
  con_at(25, row + 2, question);
  move_cursor(56, row + 2);
  int key = wait_key();
  con_blank(1, row + 2, 75);
  return is_yes(key);
}

// Each text is followed by its own column; all three share the row.
void list_headings(int row, const char *a, int ca, const char *b, int cb, const char *c, int cc) {
  con_at(ca, row, a);
  con_at(cb, row, b);
  con_at(cc, row, c);
}

// Takes a count at (45, 13) in the count box; -1 when abandoned.
long take_count() {
  char buf[4];
  move_cursor(45, 13);
  field_editor(buf, 4);
  // Tested before the buffer is converted. Callers look at abort_requested, not at the -1, to
  // learn of an abandoned count.
  if (abort_requested) return -1;
  return text_to_number(buf);
}

}  // namespace

void rewrite_team() {
  entry_screen = 23;
  help_screen = 24;
  text_row = 5;
  text_col = 8;
  keep_screen = 1;
  line_mode = 1;
  int answer = 'Y';
  show_screen(1, 1, 23);
  int row = 5;
  for (const auto &m : plan.team) {
    // Empty slots are passed over without moving the row, so the members shown close up.
    if (slot_empty(m.name)) continue;
    write_at(8, row, field_text(m.name));
    write_at(30, row, field_text(m.functions));
    write_at(60, row, field_text(m.ownership));
    ++row;
  }
  con_at(5, 14, "Enter new data lines:");
  // Blanked only after the old members are on the screen. An entry abandoned later therefore
  // leaves the remaining slots blank, not with their old members.
  for (auto &m : plan.team) {
    store_text(m.name, "   ");
    store_text(m.functions, "  ");
    store_text(m.ownership, "  ");
  }
  text_row = 14;
  for (int member = 1; is_yes(answer) && member <= team_slots; ++member) {
    team_member_entry();
    // Leaves before the copy, so a half-typed member never reaches the plan; the break still runs
    // the resets at the end.
    if (abort_requested) break;
    TeamMember &m = plan.team[member - 1];
    store_text(m.name, member_name);
    store_text(m.functions, member_functions);
    store_text(m.ownership, field_text(member_ownership, 3), true);
    con_at(18, 22, "Add another team member? (Y/N) (Maximum 6) ");
    answer = wait_key();
    con_blank(17, 22, 45);
    // Dropped to 0 after the first member, so just that one is taken with the old team's screen
    // kept.
    keep_screen = 0;
  }
  keep_screen = 0;
  line_mode = 0;
}

void rewrite_profits() {
  text_row = 7;
  text_col = 40;
  entry_screen = 27;
  help_screen = 28;
  keep_screen = 1;
  line_mode = 1;
  hint_mode = 3;
  show_screen(1, 1, 27);
  con_at(64, 5, "New Data");
  // Rows 7, 9 and 11 hold the old figures in column 40. text_col is moved to 64 only afterwards,
  // which puts the new figures beside them.
  for (int y = 0; y < 3; ++y) write_at(40, 7 + 2 * y, field_text(plan.profit[y]));
  text_col = 64;
  // A year is stored only when its entry was not abandoned, so years not reached keep their old
  // figures.
  for (int y = 0; y < 3 && !abort_requested; ++y) {
    profit_year_entry();
    if (abort_requested) break;
    store_text(plan.profit[y], profit_value);
  }
  if (!abort_requested) {
    con_at(27, 24, "Press Any Key To Continue");
    wait_key();
  }
  keep_screen = 0;
  line_mode = 0;
  hint_mode = 0;
}

void rewrite_funds() {
  entry_screen = 29;
  help_screen = 30;
  text_row = 8;
  rewrite_mode = 1;
  line_mode = 1;
  hint_mode = 3;
  funds_started = 0;
  show_screen(1, 1, 29);
  int row = 8;
  for (int k = 0; k < fund_slots; ++k) {
    const FundSource &f = plan.funds[k];
    // Slot 0 is shown even when empty; the later ones only when filled.
    if (k > 0 && slot_empty(f.source)) continue;
    write_at(8, row, field_text(f.source));
    write_at(53, row, field_text(f.amount));
    ++row;
  }
  int answer = 'Y';
  int count = 0;
  keep_screen = 1;
  // Comes after the display above, which still needs the old sources.
  for (auto &f : plan.funds) {
    store_text(f.source, "   ");
    store_text(f.amount, "  ");
  }
  old_text[0] = '\0';
  text_row = 11;
  while (is_yes(answer) && count < fund_slots) {
    // Counted before the entry, so the source being typed belongs in slot count - 1 and the bound
    // allows fund_slots sources at most.
    ++count;
    fund_source_entry();
    if (abort_requested) break;
    FundSource &f = plan.funds[count - 1];
    store_text(f.source, source_name);
    store_text(f.amount, field_text(source_amount, sizeof source_amount));
    con_blank(10, 23, 70);
    con_blank(10, 22, 70);
    con_at(25, 22, "Line Entered Correctly? (Y/N) ");
    move_cursor(56, 22);
    int key = wait_key();
    con_blank(10, 22, 70);
    // Taking back both the row and the count makes the next pass overwrite the refused line: with
    // count 2, funds[1] is typed again. The answer stays yes, so no new question is needed to
    // continue.
    if (!is_yes(key)) {
      --text_row;
      --count;
      continue;
    }
    con_at(19, 23, add_source_question);
    answer = wait_key();
    con_blank(8, 23, 60);
  }
  // The total is what the user types, not a sum of the amounts. ESC here leaves the old total in
  // the plan.
  if (!abort_requested) {
    con_at(30, 22, "Total Funding");
    move_cursor(53, 22);
    field_editor(amount_text, 8);
    if (!abort_requested) {
      amount_format();
      store_text(plan.total_funding, formatted_amount);
      con_at(53, 22, formatted_amount);
    }
  }
  // Reached after a finished entry and after ESC alike, so no mode is left on for the next screen.
  line_mode = 0;
  hint_mode = 0;
  keep_screen = 0;
  rewrite_mode = 0;
  funds_started = 0;
}

double read_decimal(int col, int row) {
  char buf[16];
  for (;;) {
    move_cursor(col, row);
    field_editor(buf, 15);
    // This 0.0 looks the same as a typed 0, so the caller must test abort_requested before using
    // the result.
    if (abort_requested) return 0.0;
    // Blank entries are asked again, as are those with anything but digits and points, so a sign
    // or a comma is refused.
    if (buf[0] == '\0' || buf[0] == ' ') continue;
    bool ok = true;
    for (const char *p = buf; *p; ++p)
      if (!((*p >= '0' && *p <= '9') || *p == '.')) ok = false;
    if (ok) return std::strtod(buf, nullptr);
  }
}

void rewrite_equipment() {
  line_mode = 1;
  hint_mode = 3;
  clear_page();
  count_box(15, "Types Or Items Of Equipment", "Required - ");
  long count = take_count();
  if (!abort_requested) {
    clear_page();
    list_headings(6, "Quantity", 1, "Item", 27, "Price Each $", 50);
  }
  int row = 8;
  int taken = 0;
  // A count above equipment_slots is not asked again; the slot bound simply ends the list there.
  while (!abort_requested && taken < count && taken < equipment_slots) {
    // The first page holds rows 8 to 20, 13 items; a continued page starts at row 6 and holds 15.
    // The key is awaited before the page is wiped so the last rows can be read.
    if (row == 21) {
      con_at(27, 23, "Press Any Key To Continue");
      wait_key();
      clear_page();
      put_text(-1, 2, color_white, color_blue, "Types Or Items Of Equipment - Continued");
      list_headings(4, "Quantity", 1, "Item", 27, "Price Each $", 50);
      row = 6;
    }
    EquipmentItem &e = plan.equipment[taken];
    char qty[4];
    move_cursor(8, row);
    field_editor(qty, 4);
    if (abort_requested) break;
    long q = text_to_number(qty);
    con_blank(1, row, 18);
    // A quantity of 125 has width 3 and starts in column 5, ending in column 7.
    move_cursor(8 - quantity_width(static_cast<int>(q)), row);
    con_printf("%ld", q);
    e.quantity = static_cast<int16_t>(q);
    move_cursor(12, row);
    long_line_entry();
    if (abort_requested) break;
    store_text(e.item, entry_buffer);
    double price = read_decimal(59, row);
    if (abort_requested) break;
    e.unit_price = static_cast<float>(price);
    con_blank(59, row, 15);
    move_cursor(59 - digit_count(e.unit_price), row);
    con_printf("%.2f", static_cast<double>(e.unit_price));
    // Only a confirmed row moves on, and the row and the slot move together. A refused one is
    // wiped and typed again into the same slot, over the values already stored there.
    if (line_confirmed(row, "Item Entered Correctly? (Y/N)   ")) {
      ++row;
      ++taken;
    } else {
      con_blank(1, row, 75);
    }
  }
  // A quantity of 0 closes the list after the last item: with 3 taken, equipment[3] gets it. A
  // full list has no slot left for the mark, and an abandoned one gets none.
  if (!abort_requested && taken < equipment_slots) plan.equipment[taken].quantity = 0;
  line_mode = 0;
  hint_mode = 0;
}

void rewrite_jobs() {
  hint_mode = 3;
  line_mode = 1;
  clear_page();
  count_box(14, "Job Descriptions Required", nullptr);
  long count;
  for (;;) {
    count = take_count();
    // The abort test comes first, so ESC ends the asking at once. A count that passes is at most
    // job_slots, which is why the entry loop below needs no slot bound of its own.
    if (abort_requested || count <= job_slots) break;
    // The list has room for 25 jobs: a larger count is asked again.
    con_at(12, 17, "The List Holds At Most 25 Jobs - Press Enter");
    wait_key();
    con_blank(12, 17, 60);
    con_blank(45, 13, 3);
  }
  if (!abort_requested) {
    clear_page();
    list_headings(6, "Job Description", 6, "Monthly Wage $", 32, "Number Required", 55);
  }
  int row = 8;
  int taken = 0;
  while (!abort_requested && taken < count) {
    // As with equipment, a page turns when row 21 is reached: 13 jobs on the first, 15 on each
    // later one.
    if (row == 21) {
      con_at(27, 23, "Press Any Key To Continue");
      wait_key();
      clear_page();
      put_text(-1, 2, color_white, color_blue, "Number Of Different Jobs - Continued");
      list_headings(4, "Job Description", 6, "Monthly Wage $", 32, "Number Required", 55);
      row = 6;
    }
    JobEntry &j = plan.jobs[taken];
    move_cursor(1, row);
    long_line_entry();
    if (abort_requested) break;
    store_text(j.description, entry_buffer);
    long wage;
    for (;;) {
      char buf[10];
      move_cursor(35, row);
      field_editor(buf, 10);
      // This break leaves only the wage loop, with wage possibly never set; the same test after
      // the loop must stay, ahead of the first use of wage.
      if (abort_requested) break;
      wage = text_to_number(buf);
      if (wage >= INT16_MIN && wage <= INT16_MAX) break;
      // A wage that the 16-bit field cannot hold is asked again.
      con_at(12, 22, "The Monthly Wage Must Be 32767 Or Less - Press Enter");
      wait_key();
      con_blank(11, 22, 60);
      con_blank(35, row, 8);
    }
    if (abort_requested) break;
    j.monthly_wage = static_cast<int16_t>(wage);
    con_blank(34, row, 7);
    // The wage is moved left from column 40 by its digit count: if that is 4, as for 1200, it
    // fills columns 36 to 39.
    move_cursor(40 - digit_count(static_cast<double>(wage)), row);
    con_printf("%ld", wage);
    char num[4];
    move_cursor(61, row);
    field_editor(num, 4);
    if (abort_requested) break;
    j.number_required = static_cast<int16_t>(text_to_number(num));
    if (line_confirmed(row, "Line Entered Correctly? (Y/N)   ")) {
      ++row;
      ++taken;
    } else {
      con_blank(1, row, 75);
    }
  }
  // Here the wage is the closing mark: 0 goes in the slot after the last job, unless all job_slots
  // are filled. With a count of 0 that is the first slot.
  if (!abort_requested && taken < job_slots) plan.jobs[taken].monthly_wage = 0;
  line_mode = 0;
  hint_mode = 0;
}
