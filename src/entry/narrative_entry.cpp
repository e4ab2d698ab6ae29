// Narrative entry: the entry screen, the first key (F1 for help), then the field editor.
#include "entry/narrative_entry.h"

#include <algorithm>
#include <cstring>

#include "entry/field_editor.h"
#include "entry/text_display.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "screen/speaker.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screenfile/screenfile.h"

int16_t rewrite_mode = 0, keep_screen = 0, entry_screen = 0, help_screen = 0;
char work_text[700];
char old_text[700];

namespace {

// The help screen, then the entry screen and its first character at (col,
// row); 0 when `rewriting`, none when abandoned.
std::optional<char> help_then_key(int entry, int help, int col, int row, bool rewriting) {
  for (;;) {
    show_screen(1, 1, help);
    alarm_until_key();
    move_cursor(75, 24);
    wait_key();
    if (rewriting) return '\0';
    show_screen(1, 1, entry);
    move_cursor(col, row);
    uint16_t key = read_key_word();
    while (!key::stand_in_form(key).empty()) key = read_key_word();  // no first character: read another
    if (key_abandons(key)) return std::nullopt;
    char ch = static_cast<char>(key::char_of(key));
    if (ch != 0) return ch;
  }
}

}  // namespace

std::optional<char> help_screen_key(int entry, int help) {
  return help_then_key(entry, help, text_col, text_row, rewrite_mode == 1);
}

std::optional<std::string> narrative_entry(const NarrativeRequest &request) {
  if (request.draw_screen) show_screen(1, 1, request.entry_screen);
  const int col = request.col, row = request.row;
  char first;
  for (;;) {
    move_cursor(col, row);
    uint16_t key = read_key_word();
    if (key_abandons(key)) return std::nullopt;
    first = static_cast<char>(key::char_of(key));
    if (key::scan_of(key) == scan::f1) {
      std::optional<char> typed = help_then_key(request.entry_screen, request.help_screen, col, row, false);
      if (!typed) return std::nullopt;
      first = *typed;
    }
    if (first != '\r' && first != ' ' && first != 0) break;
  }
  con_blank(1, 24, 78);
  move_cursor(col, row);
  if (pc::on_page(col, row)) pc::cell_char(col, row) = static_cast<uint8_t>(first);
  move_cursor(col + 1, row);
  // The text's start while the rest is typed; Esc leaves work_text as it was.
  const char before = work_text[0];
  work_text[0] = first;
  // Never more than entry_buffer holds, whatever the request says.
  FieldTyped typed = field_editor(entry_buffer, std::clamp<int>(request.field_size, 0, sizeof entry_buffer));
  if (typed.abandoned()) {
    work_text[0] = before;
    return std::nullopt;
  }
  size_t len = std::min(typed.text.size(), sizeof work_text - 2);
  std::memcpy(work_text + 1, typed.text.data(), len);
  work_text[1 + len] = '\0';
  return std::string(work_text, 1 + len);
}
