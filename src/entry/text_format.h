// Text formatting: money text, sentence capitals, the digits of a value, and
// the text display with word wrap and paging.
#pragma once
#include <cstdint>

extern int16_t text_row, text_col;  // where text_show and the entry routines write next
// The text position the rewrite editor saved; text_show starts there in rewrite mode.
extern int16_t rewrite_start_row, rewrite_start_col;
extern char amount_text[10];
extern char formatted_amount[8];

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
