// The field editor, the console's line input and the single-line field taken into the plan.
#include "entry/field_editor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plan/plan_record.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "recovery/recovery.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"

LineMode line_mode = LineMode::block;
HintMode hint_mode = HintMode::standard;
bool quiet_mode = false;
int16_t plan_list_key = 0;
char entry_buffer[700];

EntryModes::EntryModes(LineMode line, std::optional<HintMode> hint, std::optional<bool> quiet)
    : hint_set_(hint.has_value()), quiet_set_(quiet.has_value()) {
  line_mode = line;
  if (hint) hint_mode = *hint;
  if (quiet) quiet_mode = *quiet;
}

EntryModes::~EntryModes() {
  line_mode = LineMode::block;
  if (hint_set_) hint_mode = HintMode::standard;
  if (quiet_set_) quiet_mode = false;
}

namespace {

// Echoes one typed character into its cell, keeping the cell's colours.
// Control characters show as their glyphs rather than moving the cursor.
void echo_char(int col, int row, uint8_t ch) {
  if (pc::on_page(col, row)) pc::cell_char(col, row) = ch;
}

// The line input's Backspace: the last character is dropped and its cell,
// just left of the cursor, blanked.
void rub_out(size_t *n) {
  --*n;
  int16_t c, r;
  read_cursor(&c, &r);
  int pos = r * pc::columns + c - 1;
  if (pos < 0) return;
  move_cursor(pos % pc::columns, pos / pc::columns);
  echo_char(pos % pc::columns, pos / pc::columns, ' ');
}

void write_counter(int size, int n) {
  con_blank(72, 0, 6);
  move_cursor(72, 0);
  con_printf("%d", size - n - 1);
}

}  // namespace

FieldTyped field_editor(char *buffer, int size) {
  int16_t start_col, start_row;
  read_cursor(&start_col, &start_row);

  move_cursor(5, 23);
  bool single = line_mode == LineMode::single;
  if (single && hint_mode == HintMode::standard && !quiet_mode)
    con_at(16, 23, "Press 'ESC' to abort and return to the Main Menu");
  else if (!single && hint_mode == HintMode::standard)
    con_at(5, 23, "Press 'F10' When Finished Or 'ESC' To Abort And Return To The Main Menu");
  else if (single && hint_mode == HintMode::blank)
    con_blank(24, 23, 35);

  bool counters = !single && !quiet_mode;
  if (counters) {
    con_at(48, 0, "Max Char's");
    move_cursor(60, 0);
    con_printf("%d", size);
    con_at(64, 0, "Unused:");
  }

  int col = start_col, row = start_row;
  int n = 0;
  recovery_typed(buffer, 0);  // what a cut keeps of it, from here on
  // Where each stored character was echoed, so Backspace can step back
  // over the start of a continued line.
  std::vector<std::pair<int, int>> echoed;
  move_cursor(col, row);
  // Stores a character that fits and echoes it at the echo column.
  auto echo_stored = [&](char c) {
    buffer[n++] = c;
    recovery_typed(buffer, static_cast<size_t>(n));
    echo_char(col, row, static_cast<uint8_t>(c));
    echoed.emplace_back(col, row);
    if (++col >= pc::columns) {
      col = 0;
      ++row;
    }
  };

  for (;;) {
    // A field that has run down to the hint row starts over on its first
    // row; one that starts on the hint row or below stays where it is.
    if (row >= 23 && row > start_row) {
      for (int r = start_row; r <= 22; ++r) con_blank(1, r, 76);
      row = start_row;
      echoed.clear();
    }
    move_cursor(col, row);
    uint16_t key = read_key_word();
    int scan_code = key::scan_of(key);
    uint8_t ch = key::char_of(key);

    if (scan_code == scan::backspace || scan_code == scan::left) {
      if (n > 0) {
        --n;
        recovery_typed(buffer, static_cast<size_t>(n));
        if (!echoed.empty()) {
          col = echoed.back().first;
          row = echoed.back().second;
          echoed.pop_back();
        } else if (col > 0) {  // typed before the wipe: one cell back on this row
          --col;
        }
        echo_char(col, row, ' ');
        move_cursor(col, row);
      }
      continue;
    }
    bool new_line = false;
    if (!single && (scan_code == scan::enter || (ch == ' ' && col >= 69))) {
      new_line = true;
      ch = ' ';
    } else if (!single && scan_code == scan::f10) {
      break;
    } else if (single && scan_code == scan::enter) {
      break;
    } else if (scan_code == scan::esc || scan_code == scan::backquote) {
      return {std::string_view(buffer, static_cast<size_t>(n)), FieldEnd::abandoned};
    } else if (single && ch == ' ' && col >= 70) {
      new_line = true;
    } else if (line_mode == LineMode::single && plan_list_key && key == key::f(2)) {
      buffer[n] = '\0';
      return {std::string_view(buffer, static_cast<size_t>(n)), FieldEnd::list_asked};
    } else if (std::string_view form = key::stand_in_form(key); !form.empty()) {
      // A stand-in ("EUR" for the euro sign) is one keystroke: it goes in
      // whole, or not at all where the field has no room for all of it. At
      // a full field it ends the entry, as any character does.
      if (n >= size - 2) break;
      if (n + static_cast<int>(form.size()) > size - 2) continue;
      for (char c : form) echo_stored(c);
      if (counters) write_counter(size, n);
      continue;
    } else if (ch == 0) {
      // A key without a character (a cursor or function key) that has no
      // role here: nothing is stored or echoed, so what the field shows is
      // what it holds.
      continue;
    }

    if (counters) write_counter(size, n + 1);
    if (size - (n + 1) - 1 <= 0) break;  // the keystroke that fills the field ends it, not stored
    if (new_line) {
      // The blank is stored; the next character is echoed over it at column 2.
      buffer[n++] = ' ';
      recovery_typed(buffer, static_cast<size_t>(n));
      ++row;
      col = 2;
      echoed.emplace_back(col, row);
      if (row < pc::rows) echo_char(col, row, ' ');
      continue;
    }
    echo_stored(static_cast<char>(ch));
  }
  buffer[n] = '\0';
  return {std::string_view(buffer, static_cast<size_t>(n)), FieldEnd::finished};
}

bool take_field(int col, int row, char *field, size_t field_bytes, int size) {
  char typed[128];
  if (size > static_cast<int>(sizeof typed)) size = sizeof typed;
  move_cursor(col, row);
  RecoveryTypingScope typing(field, field_bytes, typed);  // a cut keeps what is typed as the field
  if (field_editor(typed, size).abandoned()) return false;
  store_text(field, field_bytes, field_text(typed, size));
  return true;
}

FieldTyped long_line_entry() { return field_editor(entry_buffer, 700); }

FieldEnd line_input(char *buffer, size_t max) {
  size_t n = 0;
  int16_t col0, row0;
  read_cursor(&col0, &row0);
  for (;;) {
    uint16_t key = read_key_word();
    int scan_code = key::scan_of(key);
    uint8_t ch = key::char_of(key);
    if (scan_code == scan::enter && ch == '\r') break;
    if (plan_list_key && key == key::f(2)) {
      buffer[n] = '\0';
      return FieldEnd::list_asked;
    }
    if (scan_code == scan::backspace) {
      if (n > 0) rub_out(&n);
      continue;
    }
    if (scan_code == scan::esc) {  // the console's line input starts the line over
      while (n > 0) rub_out(&n);
      continue;
    }
    std::string_view form = key::stand_in_form(key);  // a stand-in goes in whole or not at all
    if (form.empty() && (ch < 32 || ch == 127)) continue;
    if (form.empty()) form = std::string_view(reinterpret_cast<const char *>(&ch), 1);
    if (n + form.size() > max) continue;
    for (char c : form) {
      buffer[n++] = c;
      int16_t col, row;
      read_cursor(&col, &row);
      echo_char(col, row, static_cast<uint8_t>(c));
      if (col + 1 < pc::columns) move_cursor(col + 1, row);
      else if (row + 1 < pc::rows) move_cursor(0, row + 1);
    }
  }
  buffer[n] = '\0';
  return FieldEnd::finished;
}

bool path_input(char *buffer, size_t max, bool esc_abandons) {
  constexpr uint8_t kScrolled = 0xAE;  // «
  int16_t col0, row0;
  read_cursor(&col0, &row0);
  int width = std::max(3, pc::columns - col0);  // the cells from the cursor to the row's end
  std::string text;
  auto show = [&] {
    size_t room = static_cast<size_t>(width - 1);  // the last cell is the cursor's
    std::string shown = text.size() > room ? static_cast<char>(kScrolled) + text.substr(text.size() - (room - 1)) : text;
    for (int i = 0; i < width; ++i)
      echo_char(col0 + i, row0, i < static_cast<int>(shown.size()) ? static_cast<uint8_t>(shown[i]) : ' ');
    move_cursor(col0 + static_cast<int>(shown.size()), row0);
  };
  for (;;) {
    uint16_t key = read_key_word();
    int scan_code = key::scan_of(key);
    uint8_t ch = key::char_of(key);
    if (scan_code == scan::enter && ch == '\r') break;
    if (scan_code == scan::backspace || scan_code == scan::left) {
      if (!text.empty()) text.pop_back();
    } else if (scan_code == scan::esc || key == key::backquote) {  // the same key's "~" is a character here
      if (esc_abandons) return false;
      text.clear();
    } else if (std::string_view form = key::stand_in_form(key); !form.empty()) {
      if (text.size() + form.size() <= max) text += form;  // whole or not at all
    } else if (ch >= 32 && ch != 127 && text.size() < max) {
      text += static_cast<char>(ch);
    }
    show();
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return true;
}

long text_to_number(const char *text) { return std::strtol(text, nullptr, 10); }
