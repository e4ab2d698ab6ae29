// Narrative entry: one text block typed on its entry screen, with F1 help
// before the first character.
#pragma once
#include <cstdint>

extern int16_t rewrite_mode;  // 1 while a rewrite command runs
extern int16_t keep_screen;   // 1: narrative_entry does not draw its entry screen
extern int16_t field_size;    // the bytes narrative_entry lets the field editor take
extern int16_t entry_screen, help_screen;
extern char work_text[700];   // the narrative typed, its first key first
extern char old_text[700];    // the text a rewrite shows before the new one is typed

// F1 help before the first character of an entry.
void help_screen_key(int entry, int help);
// One narrative into work_text: entry screen, first key, then the field
// editor into entry_buffer, work_text[0] holding the first key meanwhile
// (an entry abandoned with Esc leaves work_text as it was).
void narrative_entry();
