// Reading the plan's typed figures as numbers: money texts and ownership
// shares, which the plan stores as the user typed them.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

struct MoneyText {
  enum Kind { empty, number, text } kind;
  int64_t dollars;  // when a number
};
// A money text as stored ("  1,234", "- 18,400"): blanks, an optional minus
// when `signed_text`, digits with commas between them. All blank is empty;
// anything else is text.
MoneyText money_value(std::string_view stored, bool signed_text);
// An ownership share: digits, an optional "%", blanks around; 0 to 100.
std::optional<int> share_value(std::string_view typed);
