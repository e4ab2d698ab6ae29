// The list editors of the rewrite: the team, the profits, the funds, the equipment and the jobs typed afresh.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "entry/field_editor.h"
#include "entry/list_screen.h"
#include "entry/narrative_entry.h"
#include "entry/subjects.h"
#include "entry/team_profit_funds.h"
#include "entry/text_display.h"
#include "entry/text_format.h"
#include "recovery/recovery.h"
#include "rewrite/rewrite.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screenfile/screenfile.h"

namespace {

// Width of a quantity right-aligned to end in column 7.
int quantity_width(long q) { return q < 10 ? 1 : q < 100 ? 2 : q < 1000 ? 3 : q < 10000 ? 4 : 5; }

// One equipment item typed afresh on its row; false on ESC.
bool equipment_item(EquipmentItem &e, int row) {
  // Each field goes into the plan as soon as it is read, so ESC at the item or the price leaves
  // the new quantity in place.
  char qty[4];
  move_cursor(8, row);
  if (field_editor(qty, 4).abandoned()) return false;
  long q = text_to_number(qty);
  con_blank(1, row, 18);
  // A quantity of 42 has width 2, so it starts in column 6 and its last digit falls in column 7.
  move_cursor(8 - quantity_width(q), row);
  con_printf("%ld", q);
  e.quantity = static_cast<int16_t>(q);
  move_cursor(12, row);
  {
    // The braces end the typing scope before the finished text is stored below.
    RecoveryTypingScope typing(e.item, sizeof e.item, entry_buffer);  // a cut keeps what is typed as the item
    if (long_line_entry().abandoned()) return false;
  }
  store_text(e.item, entry_buffer);
  std::optional<double> price = read_decimal(59, row);
  // An empty result is ESC; a typed price of 0 is a value and is kept.
  if (!price) return false;
  e.unit_price = static_cast<float>(*price);
  con_blank(59, row, 15);
  // Both the position and the figure come from the stored float, so the row shows what the plan
  // holds, not what was typed.
  move_cursor(59 - digit_count(e.unit_price), row);
  con_printf("%.2f", static_cast<double>(e.unit_price));
  return true;
}

// One job typed afresh on its row; false on ESC. The wage is not checked
// for digits, but a wage the 16-bit field cannot hold is asked again.
bool job_entry(JobEntry &j, int row) {
  move_cursor(1, row);
  {
    RecoveryTypingScope typing(j.description, sizeof j.description, entry_buffer);
    if (long_line_entry().abandoned()) return false;
  }
  store_text(j.description, entry_buffer);
  long wage;
  // Leaves only with a wage in range or by ESC. For 40000 the message waits for a key, then it and
  // the typed figure are wiped and the cursor returns to column 35.
  for (;;) {
    char buf[10];
    move_cursor(35, row);
    if (field_editor(buf, 10).abandoned()) return false;
    wage = text_to_number(buf);
    if (wage >= INT16_MIN && wage <= INT16_MAX) break;
    con_at(12, 22, "The Monthly Wage Must Be 32767 Or Less - Press Enter");
    wait_key();
    con_blank(11, 22, 60);
    con_blank(35, row, 8);
  }
  // The range test above makes this cast keep the value.
  j.monthly_wage = static_cast<int16_t>(wage);
  con_blank(34, row, 7);
  move_cursor(40 - digit_count(static_cast<double>(wage)), row);
  con_printf("%ld", wage);
  char num[4];
  move_cursor(61, row);
  if (field_editor(num, 4).abandoned()) return false;
  j.number_required = static_cast<int16_t>(text_to_number(num));
  return true;
}

void write_at(int col, int row, std::string_view text) {
  move_cursor(col, row);
  con_write(text);
}

}  // namespace

// Shows the old team, empties it, then takes up to team_slots members. ESC returns abandoned, on
// which rewrite_plan skips the save question; members stored before it stay in the plan in memory.
RewriteEnd rewrite_team() {
  use_entry_screens(team_screens, 8, 5);
  keep_screen = 1;
  EntryModes modes(LineMode::single);
  int answer = 'Y';
  show_screen(1, 1, entry_screen);
  int row = 5;
  for (const auto &m : plan.team) {
    // The row moves only for a filled slot, so gaps in the team leave no gaps on the screen.
    if (slot_empty(m.name)) continue;
    write_at(8, row, field_text(m.name));
    write_at(30, row, field_text(m.functions));
    write_at(60, row, field_text(m.ownership));
    ++row;
  }
  con_at(5, 14, "Enter new data lines:");
  // Must follow the loop above, which reads the old members for display.
  empty_team();
  text_row = 14;
  // Members count from 1 and slots from 0. After the last slot the question is still asked, but
  // the bound ends the loop whatever the answer.
  for (int member = 1; is_yes(answer) && member <= team_slots; ++member) {
    if (!team_member_entry()) {
      keep_screen = 0;
      return RewriteEnd::abandoned;
    }
    store_member(plan.team[member - 1]);
    con_at(18, 22, "Add another team member? (Y/N) (Maximum 6) ");
    answer = wait_key();
    con_blank(17, 22, 45);
    keep_screen = 0;
  }
  keep_screen = 0;
  return RewriteEnd::typed;
}

RewriteEnd rewrite_profits() {
  use_entry_screens(profit_screens, 40, 7);
  keep_screen = 1;
  EntryModes modes(LineMode::single, HintMode::none);
  show_screen(1, 1, entry_screen);
  con_at(64, 5, "New Data");
  // The old figures go to rows 7, 9 and 11 of column 40; text_col then moves to 64, under the "New
  // Data" heading, so old and new stand side by side.
  for (int y = 0; y < 3; ++y) write_at(40, 7 + 2 * y, field_text(plan.profit[y]));
  text_col = 64;
  // Each year is stored once it is accepted: ESC in the second year leaves the first one new and
  // the other two old.
  for (int y = 0; y < 3; ++y) {
    if (!profit_year_entry()) {
      keep_screen = 0;
      return RewriteEnd::abandoned;
    }
    store_text(plan.profit[y], profit_value);
  }
  con_at(27, 24, "Press Any Key To Continue");
  wait_key();
  keep_screen = 0;
  return RewriteEnd::typed;
}

RewriteEnd rewrite_funds() {
  use_entry_screens(funds_screens, 8, 8);
  rewrite_mode = 1;
  EntryModes modes(LineMode::single, HintMode::none);
  funds_started = 0;
  show_screen(1, 1, entry_screen);
  int row = 8;
  for (int k = 0; k < fund_slots; ++k) {
    const FundSource &f = plan.funds[k];
    // The first source is shown even when empty, so row 8 is always used; later empty slots are
    // skipped.
    if (k > 0 && slot_empty(f.source)) continue;
    write_at(8, row, field_text(f.source));
    write_at(53, row, field_text(f.amount));
    ++row;
  }
  int answer = 'Y';
  int count = 0;
  keep_screen = 1;
  // The old sources are on the screen by now; from here on the plan holds only what is typed anew.
  empty_funds();
  old_text[0] = '\0';
  text_row = 11;
  bool abandoned = false;
  while (is_yes(answer) && count < fund_slots) {
    // Raised before the entry, so the slot is count - 1.
    ++count;
    if (!fund_source_entry()) {
      abandoned = true;
      break;
    }
    store_source(plan.funds[count - 1]);
    con_blank(10, 23, 70);
    con_blank(10, 22, 70);
    con_at(25, 22, "Line Entered Correctly? (Y/N) ");
    move_cursor(56, 22);
    int key = wait_key();
    con_blank(10, 22, 70);
    // A refused line steps the count and the row back, and the next pass takes the same slot
    // again: refusing the third source brings count from 3 to 2, then 3, and funds[2] is
    // overwritten. The answer is still yes, so the loop goes on.
    if (!is_yes(key)) {
      --text_row;
      --count;
      continue;
    }
    con_at(19, 23, add_source_question);
    answer = wait_key();
    con_blank(8, 23, 60);
  }
  // The total is typed by the user, not summed from the sources, and is asked for only when no
  // source was left with ESC.
  if (!abandoned) {
    con_at(30, 22, "Total Funding");
    move_cursor(53, 22);
    abandoned = field_editor(amount_text, 8).abandoned();
    if (!abandoned) {
      amount_format();
      store_text(plan.total_funding, formatted_amount);
      con_at(53, 22, formatted_amount);
    }
  }
  // ESC sets a flag instead of returning early, so these resets run on both paths.
  keep_screen = 0;
  rewrite_mode = 0;
  funds_started = 0;
  return abandoned ? RewriteEnd::abandoned : RewriteEnd::typed;
}

std::optional<double> read_decimal(int col, int row) {
  char buf[16];
  for (;;) {
    move_cursor(col, row);
    if (field_editor(buf, 15).abandoned()) return std::nullopt;
    // An empty entry or one with a leading space is asked again without a message, as is one with
    // a comma or a sign: "1250.50" is taken, "1,250" and "-5" are not.
    if (buf[0] == '\0' || buf[0] == ' ') continue;
    bool ok = true;
    for (const char *p = buf; *p; ++p)
      if (!((*p >= '0' && *p <= '9') || *p == '.')) ok = false;
    if (ok) return std::strtod(buf, nullptr);
  }
}

// The list is driven by take_counted_list, with equipment_item as the editor of one row; a false
// result becomes abandoned.
RewriteEnd rewrite_equipment() {
  EntryModes modes(LineMode::single, HintMode::none);
  return take_counted_list(equipment_screen, plan.equipment, equipment_item, &EquipmentItem::quantity)
             ? RewriteEnd::typed
             : RewriteEnd::abandoned;
}

RewriteEnd rewrite_jobs() {
  EntryModes modes(LineMode::single, HintMode::none);
  return take_counted_list(jobs_screen, plan.jobs, job_entry, &JobEntry::monthly_wage) ? RewriteEnd::typed
                                                                                         : RewriteEnd::abandoned;
}
