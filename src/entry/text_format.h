// Text formatting: the plan's money text, sentence capitals and the digits
// of a value. Formatting only: nothing here writes to the screen.
#pragma once
#include <cstdint>

extern char amount_text[10];
extern char formatted_amount[8];

// Formats amount_text (at most six characters, maybe "-" first) into the
// 7-character money text: formatted_amount unsigned, amount_text signed.
void amount_format();
// Capitalises a letter two places after a period and a lone "i", in place.
char *sentence_caps(char *text);
// Digits in the integer part of a value, for right alignment.
int digit_count(double value);
