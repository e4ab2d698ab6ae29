/*
 * Takes typed narrative text, shows text back with word wrap, and formats money, sentence capitals
 * and digit counts. narrative_entry waits for a first character, lets field_editor take the rest
 * and leaves both joined in work_text. Outside rewrite mode, F1 passes through help_screen_key,
 * which hands back the next key in work_text[0]. An abandoned entry is signalled by
 * abort_requested, so a caller has to test that flag before using work_text. text_show moves the
 * shared text_row and text_col, so successive calls continue each other except in rewrite mode 1.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "entry/entry.h"
#include "platform/pc.h"
#include "screen/speaker.h"
#include "screen/video.h"
#include "screenfile/screenfile.h"
#include "shell/shell.h"

namespace {

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void help_screen_key(int entry, int help) {
  for (;;) {
    show_screen(1, 1, help);
    alarm_until_key();
    move_cursor(75, 24);
    wait_key();
    // In rewrite mode the help screen stays up and work_text is left as it was.
    if (rewrite_mode == 1) return;
    show_screen(1, 1, entry);
    move_cursor(text_col, text_row);
    uint16_t key = read_key_word();
    if (key_abandons(key)) {
      abort_requested = 1;
      work_text[0] = 0;
      return;
    }
    work_text[0] = static_cast<char>(key & 0xFF);
    // A key without a character, such as another function key, brings the help screen back.
    if (work_text[0] != 0) return;
  }
}

void narrative_entry() {
  if (keep_screen != 1) show_screen(1, 1, entry_screen);
  char first;
  for (;;) {
    move_cursor(text_col, text_row);
    uint16_t key = read_key_word();
    if (key_abandons(key)) abort_requested = 1;
    first = static_cast<char>(key & 0xFF);
    if ((key >> 8) == 59) {  // F1
      help_screen_key(entry_screen, help_screen);
      first = work_text[0];
    }
    if (abort_requested) return;
    if (first != '\r' && first != ' ' && first != 0) break;
  }
  con_blank(1, 24, 78);
  move_cursor(text_col, text_row);
  if (pc::on_page(text_col, text_row)) pc::cell_char(text_col, text_row) = static_cast<uint8_t>(first);
  move_cursor(text_col + 1, text_row);
  // Never more than entry_buffer holds, whatever field_size says.
  field_editor(entry_buffer, std::clamp<int>(field_size, 0, sizeof entry_buffer));
  if (abort_requested) return;
  work_text[0] = first;
  // Two bytes of work_text are kept back, one for the first character and one for the terminator.
  size_t len = strnlen(entry_buffer, sizeof work_text - 2);
  std::memcpy(work_text + 1, entry_buffer, len);
  work_text[1 + len] = '\0';
}

void amount_format() {
  char text[10];
  std::memcpy(text, amount_text, sizeof text);
  text[sizeof text - 1] = '\0';
  const char *digits = text;
  bool negative = digits[0] == '-';
  if (negative) ++digits;
  size_t len = std::strlen(digits);
  if (len > 6) len = 6;
  char places[7];
  std::memset(places, ' ', 6);
  std::memcpy(places + 6 - len, digits, len);
  places[6] = '\0';
  // places holds the digits right-aligned in six cells, so a non-blank third cell means at least
  // four digits. "12345" gives " 12345" and then " 12,345"; "123" gives "    123" without a comma.
  if (!is_space(static_cast<unsigned char>(places[2]))) {
    std::memcpy(formatted_amount, places, 3);
    formatted_amount[3] = ',';
    std::memcpy(formatted_amount + 4, places + 3, 3);
  } else {
    formatted_amount[0] = ' ';
    std::memcpy(formatted_amount + 1, places, 6);
  }
  formatted_amount[7] = '\0';
  if (negative) {
    amount_text[0] = '-';
    std::memcpy(amount_text + 1, formatted_amount, 8);
  } else {
    std::memcpy(amount_text, formatted_amount, 8);
  }
}

char *sentence_caps(char *text) {
  size_t len = std::strlen(text);
  for (size_t i = 3; i <= len; ++i) {
    if (static_cast<unsigned char>(text[i]) >= 128) break;
    if (text[i - 2] == '.' && text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 32);
    if (text[i - 2] == ' ' && text[i - 1] == 'i' && text[i] == ' ') text[i - 1] = 'I';
  }
  return text;
}

void text_show(char *text) {
  if (rewrite_mode == 1) {
    text_col = rewrite_start_col;
    text_row = rewrite_start_row;
  }
  sentence_caps(text);
  for (const char *p = text; *p; ++p) {
    // Tested before the wrap below, so a space that wraps onto row 22 is still drawn there and the
    // page turns at the next character.
    if (text_row >= 22) {
      con_at(27, 23, "Press 'Enter' To Continue");
      wait_key();
      text_row = 2;
      clear_page();
    }
    // The space that causes the wrap is itself written at column 1, so the next word starts at
    // column 2.
    if (text_col > 67 && is_space(static_cast<unsigned char>(*p))) {
      ++text_row;
      text_col = 1;
    }
    if (text_col >= pc::columns) {  // a word longer than the line runs on to the next row
      ++text_row;
      text_col = 0;
    }
    if (pc::on_page(text_col, text_row)) pc::cell_char(text_col, text_row) = static_cast<uint8_t>(*p);
    ++text_col;
    move_cursor(text_col, text_row);
  }
}

int digit_count(double value) {
  float v = static_cast<float>(value);
  if (v < 10.0f) return 1;
  if (v < 100.0f) return 2;
  if (v < 1000.0f) return 3;
  if (v < 10000.0f) return 4;
  double whole = std::floor(value);
  int digits = 5;
  for (double limit = 100000.0; whole >= limit && digits < 40; limit *= 10.0) ++digits;
  return digits;
}
