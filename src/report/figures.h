// How the typeset document writes figures and the plan's texts: amounts with
// thousands commas (a loss in parentheses), the plan's CP437 fields as UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Cents as dollars with thousands commas: "1,234" (whole dollars, rounded
// half away from zero) or "1,234.50" with `with_cents`; below zero in
// parentheses, "(1,234)".
std::string money_figure(int64_t cents, bool with_cents = false);

// The plan's money text (" 60,000", "- 18,400") as the document writes it:
// "60,000", "(18,400)"; empty when it is no amount (" 6O,000", "1,,000").
std::string plan_money(std::string_view stored);
// The plan's money text as cents; 0 when it is no amount.
int64_t plan_money_cents(std::string_view stored);

// A CP437 text field, up to its terminator, as UTF-8 without blanks at its ends.
std::string plan_text(const char *field, size_t size);
template <size_t N>
std::string plan_text(const char (&field)[N]) {
  return plan_text(field, N);
}
