// Narrative entry: the entry screen, the first key (F1 for help), then the field editor.
#include "entry/narrative_entry.h"

#include <algorithm>
#include <cstring>

#include "entry/field_editor.h"
#include "entry/text_format.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "screen/speaker.h"
#include "screen/video.h"
#include "screenfile/screenfile.h"

int16_t rewrite_mode = 0, keep_screen = 0, field_size = 700, entry_screen = 0, help_screen = 0;
char work_text[700];
char old_text[700];

void help_screen_key(int entry, int help) {
  for (;;) {
    show_screen(1, 1, help);
    alarm_until_key();
    move_cursor(75, 24);
    wait_key();
    if (rewrite_mode == 1) return;
    show_screen(1, 1, entry);
    move_cursor(text_col, text_row);
    uint16_t key = read_key_word();
    if (key_abandons(key)) {
      abort_requested = 1;
      work_text[0] = 0;
      return;
    }
    work_text[0] = static_cast<char>(key::char_of(key));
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
    first = static_cast<char>(key::char_of(key));
    if (key::scan_of(key) == scan::f1) {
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
  // The text's start while the rest is typed; Esc leaves work_text as it was.
  const char before = work_text[0];
  work_text[0] = first;
  // Never more than entry_buffer holds, whatever field_size says.
  field_editor(entry_buffer, std::clamp<int>(field_size, 0, sizeof entry_buffer));
  if (abort_requested) {
    work_text[0] = before;
    return;
  }
  work_text[0] = first;
  size_t len = strnlen(entry_buffer, sizeof work_text - 2);
  std::memcpy(work_text + 1, entry_buffer, len);
  work_text[1 + len] = '\0';
}
