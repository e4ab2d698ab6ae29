// Narrative entry: one text block typed on its entry screen, with F1 help
// before the first character.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

extern int16_t rewrite_mode;  // 1 while a rewrite command runs
extern int16_t keep_screen;   // 1: narrative_entry does not draw its entry screen
extern int16_t entry_screen, help_screen;
extern char work_text[700];   // the narrative typed, its first key first
extern char old_text[700];    // the text a rewrite shows before the new one is typed

// F1 help before the first character of an entry: the help screen, a key,
// then (but in a rewrite) the entry screen again and the first character
// typed there at the text position (text_col, text_row). Returns that
// character, 0 in a rewrite; none when the entry is abandoned (ESC or
// back-quote).
std::optional<char> help_screen_key(int entry, int help);

// What a narrative entry asks for.
struct NarrativeRequest {
  int entry_screen = 0, help_screen = 0;  // the screens of REZIVIV or TABLES
  int col = 0, row = 0;                   // where the first character goes
  int field_size = 700;                   // the bytes the field editor may take
  bool draw_screen = true;                // false: the entry screen is up already
};
// One narrative: the entry screen, the first key (F1 for help), then the
// field editor into entry_buffer, work_text[0] holding the first key
// meanwhile. Returns the text typed, first character first (and leaves it
// in work_text); none when it was abandoned, work_text then as it was.
std::optional<std::string> narrative_entry(const NarrativeRequest &request);
