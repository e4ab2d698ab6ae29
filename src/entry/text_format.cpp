// Text formatting: the plan's money text, sentence capitals and digit counts.
#include "entry/text_format.h"

#include <cmath>
#include <cstring>
#include <string>

#include "money/money.h"

char amount_text[10];
char formatted_amount[8];

void amount_format() {
  money::PlanAmount a = money::plan_amount(std::string_view(amount_text, sizeof amount_text - 1));
  std::memcpy(formatted_amount, a.text.data(), 7);
  formatted_amount[7] = '\0';
  std::string shown = a.signed_text();
  std::memcpy(amount_text, shown.c_str(), shown.size() + 1);
}

char *sentence_caps(char *text) {
  size_t len = std::strlen(text);
  // The loop runs up to and including the terminator, and the first byte of 128 or more ends it
  // with the rest unchanged. "end. next" becomes "end. Next"; a lone "i" needs a space on both
  // sides, so one that ends the text stays small.
  for (size_t i = 3; i <= len; ++i) {
    if (static_cast<unsigned char>(text[i]) >= 128) break;
    if (text[i - 2] == '.' && text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 32);
    if (text[i - 2] == ' ' && text[i - 1] == 'i' && text[i] == ' ') text[i - 1] = 'I';
  }
  return text;
}

int digit_count(double value) {
  // Narrowing to float rounds first, so 9.99999999 becomes 10.0f and counts as two digits.
  // Everything below 10, zero and negative values included, counts as one.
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
