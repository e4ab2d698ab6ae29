// Typing: the field editor, narrative entry, money text and text output.
// Callers steer the editor through the flags below and put them back to 0
// when their entry is over.
#pragma once
#include <cstddef>
#include <cstdint>

extern int16_t line_mode;        // 1: single line, Enter ends; 0: text block, F10 ends
extern int16_t hint_mode;        // 0: standard hint on row 23; 1: blank 35 cells at column 24; 3: none
extern int16_t quiet_mode;       // 1: no ESC hint and no counters
extern int16_t abort_requested;  // set by ESC or back-quote, and by failed plan-file dialogs
extern int16_t rewrite_mode;     // 1 while a rewrite command runs
extern int16_t keep_screen;      // 1: narrative_entry does not draw its entry screen
extern int16_t text_row, text_col;
extern int16_t field_size;
extern int16_t entry_screen, help_screen;
// The text position the rewrite editor saved; text_show starts there in rewrite mode.
extern int16_t rewrite_start_row, rewrite_start_col;

inline constexpr size_t text_block_size = 700;
extern char entry_buffer[700];
extern char work_text[700];
extern char old_text[700];
extern char amount_text[10];
extern char formatted_amount[8];

// Reads one field of `size` bytes at the cursor: at most size - 2 characters
// and a terminator. On ESC or back-quote sets abort_requested and returns
// without a terminator.
char *field_editor(char *buffer, int size);
// F1 help before the first character of an entry.
void help_screen_key(int entry, int help);
// One narrative into work_text: entry screen, first key, then the field editor.
void narrative_entry();
// Formats amount_text (at most six characters, maybe "-" first) into the
// 7-character money text: formatted_amount unsigned, amount_text signed.
void amount_format();
// Capitalises a letter two places after a period and a lone "i", in place.
char *sentence_caps(char *text);
// Shows text from (text_col, text_row) with word wrap after column 67 and
// paging at row 22; leaves text_row, text_col after its last character.
void text_show(char *text);
// Digits in the integer part of a value, for right alignment.
int digit_count(double value);
// field_editor(entry_buffer, 700) at the cursor; returns entry_buffer.
char *long_line_entry();
// The console's line input: echo at the cursor, Backspace edits, Enter ends;
// stores at most `max` characters and a terminator (buffer holds max + 1).
void line_input(char *buffer, size_t max);
// True for the keys that abandon an entry: ESC and the back-quote key.
// They abandon it as its first key too, so no escape character ever
// lands in a plan.
inline bool key_abandons(uint16_t key) { return (key >> 8) == 1 || (key >> 8) == 41; }
// True for "Y" or "y".
inline bool is_yes(int ch) { return ch == 'Y' || ch == 'y'; }
// The decimal number at the start of a text, as the C library reads it
// (blanks and a sign allowed, 0 when there is none).
long text_to_number(const char *text);
