// Money as text, one way for the whole program: typed and stored amounts
// read strictly into cents, and cents written with or without thousands
// separators, cents, a dollar sign, a minus or parentheses, or in a narrower
// unit (1.24M) where a width is short. Pure code: no screen, no files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace money {

// ---- reading ----

// Why a text is not an amount.
enum class Fault {
  none,
  blank,              // nothing but blanks
  stray_character,    // a character that is no digit, comma, point, sign or "$"
  misplaced_comma,    // a comma that does not separate thousands ("1,,000", "12,34")
  no_digits,          // a sign, a "$" or a point without digits
  too_many_decimals,  // more than two decimals, or any where whole dollars are asked for
  negative,           // a minus where the amount may not be below zero
  too_large,          // beyond what 64 bits of cents hold
};

// What a money text says: its cents, or the rule it breaks.
struct Reading {
  int64_t cents = 0;
  Fault fault = Fault::none;
  bool ok() const { return fault == Fault::none; }
};

// What a reader takes beyond digits grouped by thousands.
struct Grammar {
  bool negative = true;  // a leading minus
  bool cents = true;     // a point and at most two decimals
};

// Reads an amount: blanks around it; an optional sign ("-" or "+") with
// blanks after it ("-  1,234", as the plan stores a loss); an optional "$";
// digits, either all together or grouped in threes by commas after a first
// group of one to three ("1,234,567"); then, when cents are allowed, a point
// and at most two decimals. " 60,000" is 6,000,000 cents; " 6O,000" and
// "1,,000" are no amount.
Reading read(std::string_view text, Grammar grammar = {});

// The rule a fault breaks, in words for a message ("a comma out of place").
const char *fault_words(Fault fault);

// ---- writing ----

enum class Decimals {
  always,         // 1,234.50 and 1,234.00
  never,          // whole dollars, halves rounded away from zero: 1,235
  when_not_whole  // 1,234.50 but 1,234
};
enum class Negative {
  minus,       // -1,234 (a minus before any "$": -$1,234)
  parentheses  // (1,234)
};

struct Style {
  bool separators = true;  // thousands commas
  Decimals decimals = Decimals::always;
  Negative negative = Negative::minus;
  bool dollar_sign = false;
};

// Cents as text in a style. An amount that rounds to zero has no sign.
std::string text(int64_t cents, const Style &style = {});

// The amount in at most `width` characters: as `text` writes it when that
// fits; else in whole dollars; else in thousands, millions, billions or
// trillions with two, one or no decimals ("1.24M", "(512K)", "3.1B"); and
// when even that is too wide, "#" across the width.
std::string fitted(int64_t cents, size_t width, const Style &style = {});

// ---- the plan's own money text ----

// The 7-character money text the plan stores for a typed amount (at most
// six characters, maybe "-" first): right-aligned in six places with a comma
// after the third place when the amount fills it (four or more characters),
// else a blank and the six places. `negative` says the typed text began with
// "-"; the signed text is then "-" and the seven characters.
struct PlanAmount {
  std::string text;  // always 7 characters
  bool negative = false;
  std::string signed_text() const { return negative ? "-" + text : text; }
};
PlanAmount plan_amount(std::string_view typed);

// A unit price the plan stores as a 32-bit float, in cents as the printed
// plan shows it (to the nearest cent, an exact half to even); none for a
// price that is not a number or is beyond what 64 bits of cents hold.
std::optional<int64_t> price_cents(float price);

}  // namespace money
