// The management team, the projected profit or loss and the sources of
// funds: the interview's steps 9, 11 and 12 and the entry routines they share
// with the rewrite.
#include <cstring>
#include <optional>
#include <string>

#include "entry/field_editor.h"
#include "entry/interview.h"
#include "entry/narrative_entry.h"
#include "entry/subjects.h"
#include "entry/team_profit_funds.h"
#include "entry/text_display.h"
#include "entry/text_format.h"
#include "plan/plan_record.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screenfile/screenfile.h"

char member_name[25];
char member_functions[25];
char member_ownership[4];
char profit_value[9];
char source_name[40];
char source_amount[8];
int16_t funds_started = 0;

const char add_source_question[] = "Add another source of funds? (Y/N) (Maximum 4)";

namespace {

// The first key of a team member's name: Enter, the space bar and keys
// without a character are passed over; F1 shows the help screen, and the key
// that leaves it is not used.
// None when the entry is abandoned.
std::optional<char> team_first_key() {
  for (;;) {
    move_cursor(text_col, text_row);
    uint16_t key = read_key_word();
    int scan_code = key::scan_of(key);
    char ch = static_cast<char>(key::char_of(key));
    if (key_abandons(key)) return std::nullopt;
    if (scan_code == scan::f1) {
      if (!help_screen_key(entry_screen, help_screen)) return std::nullopt;
      continue;
    }
    if (ch == 0 || ch == '\r' || scan_code == scan::enter || scan_code == scan::space) continue;
    return ch;
  }
}

// The first key of a profit or a fund source: a key without a character
// shows the help screen and the key typed on coming back is taken; a
// carriage return is passed over. None when the entry is abandoned.
std::optional<char> amount_first_key() {
  for (;;) {
    move_cursor(text_col, text_row);
    uint16_t key = read_key_word();
    char ch = static_cast<char>(key::char_of(key));
    if (key_abandons(key)) return std::nullopt;
    if (!key::stand_in_form(key).empty()) continue;  // no first character: not a call for help either
    if (ch == 0) {
      std::optional<char> typed = help_screen_key(entry_screen, help_screen);
      if (!typed) return std::nullopt;
      ch = *typed;
    }
    if (ch != '\r') return ch;
  }
}

// Echoes the first character at the text position and takes the rest of the
// field (`size` bytes) after it; `out` (out_size bytes) becomes the first
// character followed by the rest. False on ESC.
bool rest_of_field(char first, int size, char *out, size_t out_size) {
  con_blank(1, 24, 78);
  if (pc::on_page(text_col, text_row)) pc::cell_char(text_col, text_row) = static_cast<uint8_t>(first);
  move_cursor(text_col + 1, text_row);
  char rest[40];
  if (field_editor(rest, size).abandoned()) return false;
  std::string whole(1, first);
  whole += field_text(rest, sizeof rest);
  store_text(out, out_size, whole);
  return true;
}

}  // namespace

bool team_member_entry() {
  text_col = 8;
  ++text_row;
  move_cursor(text_col, text_row);
  if (text_row == 5 || text_row == 15) {
    std::optional<char> first = team_first_key();
    if (!first || !rest_of_field(*first, 25, member_name, sizeof member_name)) return false;
  } else {
    con_blank(10, 23, 58);
    if (!take_field(8, text_row, member_name, 25)) return false;
  }
  if (!take_field(30, text_row, member_functions, 25)) return false;
  if (!take_field(60, text_row, member_ownership, 5)) return false;
  move_cursor(10, 20);
  return true;
}

bool profit_year_entry() {
  if (text_row == 7) {
    std::optional<char> first = amount_first_key();
    if (!first || !rest_of_field(*first, 7, amount_text, sizeof amount_text)) return false;
  } else {
    con_blank(1, 23, 58);
    move_cursor(text_col, text_row);
    if (field_editor(amount_text, 8).abandoned()) return false;
  }
  text_row += 2;
  amount_format();
  con_at(text_col - 1, text_row - 2, amount_text[0] == '-' ? "-" : " ");
  con_at(text_col, text_row - 2, formatted_amount);
  store_text(profit_value, field_text(amount_text));
  return true;
}

bool fund_source_entry() {
  text_col = 8;
  ++text_row;
  if (funds_started == 0) {
    if (rewrite_mode == 0) {
      show_screen(1, 1, entry_screen);
      con_blank(16, 22, 44);
    } else {
      move_cursor(text_col, text_row);
      text_show(old_text);
      con_at(7, 15, "Enter new data lines:");
      text_row = 16;
      text_col = 7;
    }
    funds_started = 1;
  }
  if (text_row == 8 || text_row == 12) {
    std::optional<char> first = amount_first_key();
    if (!first || !rest_of_field(*first, 40, source_name, sizeof source_name)) return false;
  } else {
    if (!take_field(text_col, text_row, source_name, 40)) return false;
  }
  text_col = 53;
  move_cursor(53, text_row);
  if (field_editor(amount_text, 8).abandoned()) return false;
  amount_format();
  con_blank(50, text_row, 4);
  if (amount_text[0] == '-') con_at(52, text_row, "-");
  con_at(53, text_row, formatted_amount);
  store_text(source_amount, field_text(formatted_amount));
  return true;
}

void empty_team() {
  for (TeamMember &m : plan.team) {
    store_text(m.name, "   ");
    store_text(m.functions, "  ");
    store_text(m.ownership, "  ");
  }
}

void empty_funds() {
  for (FundSource &f : plan.funds) {
    store_text(f.source, "   ");
    store_text(f.amount, "  ");
  }
}

void store_member(TeamMember &m) {
  store_text(m.name, field_text(member_name));
  store_text(m.functions, field_text(member_functions));
  // Three characters of ownership fill its three bytes without a terminator.
  store_text(m.ownership, field_text(member_ownership, 3), true);
}

void store_source(FundSource &f) {
  store_text(f.source, field_text(source_name));
  store_text(f.amount, field_text(source_amount, sizeof source_amount));
}

bool team_step() {
  use_entry_screens(team_screens, 8, 4);
  empty_team();
  show_screen(1, 1, entry_screen);
  EntryModes modes(LineMode::single);
  for (TeamMember &m : plan.team) {
    if (!team_member_entry()) return false;
    store_member(m);
    con_at(19, 23, "Add another team member? (Y/N) (Maximum 6)");
    if (!is_yes(wait_key())) break;
  }
  return true;
}

bool profit_step() {
  use_entry_screens(profit_screens, 40, 7);
  EntryModes modes(LineMode::single);
  show_screen(1, 1, entry_screen);
  for (char(&year)[9] : plan.profit) {
    if (!profit_year_entry()) return false;
    store_text(year, field_text(profit_value));
  }
  con_at(27, 24, "Press Any Key To Continue");
  wait_key();
  return true;
}

bool funds_step() {
  use_entry_screens(funds_screens, 8, 3);  // the first source shows the entry screen
  funds_started = 0;
  empty_funds();
  EntryModes modes(LineMode::single, HintMode::blank);
  for (FundSource &f : plan.funds) {
    if (!fund_source_entry()) return false;
    store_source(f);
    con_blank(9, 23, 64);
    con_at(19, 23, add_source_question);
    int answer = wait_key();
    con_blank(9, 23, 62);
    ++text_row;
    if (!is_yes(answer)) break;
  }
  con_at(30, 20, "Total Funding:");
  move_cursor(53, 20);
  if (field_editor(amount_text, 8).abandoned()) return false;
  amount_format();
  store_text(plan.total_funding, field_text(formatted_amount));
  con_at(53, 20, formatted_amount);
  if (amount_text[0] == '-') con_at(52, 20, "-");
  con_at(27, 24, "Press Any Key To Continue");
  wait_key();
  funds_started = 0;
  return true;
}
