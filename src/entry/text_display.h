// The text display with word wrap and paging, and the text position it and
// the entry routines write at.
#pragma once
#include <cstdint>

extern int16_t text_row, text_col;  // where text_show and the entry routines write next
// The text position the rewrite editor saved; text_show starts there in rewrite mode.
extern int16_t rewrite_start_row, rewrite_start_col;

// Shows text from (text_col, text_row) with word wrap after column 67 and
// paging at row 22 ("Press 'Enter' To Continue", then a cleared page);
// capitalises its sentences first (sentence_caps); leaves text_row,
// text_col after its last character.
void text_show(char *text);
