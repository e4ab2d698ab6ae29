// Typed ownership shares of the plan as numbers, and the rules' coverage
// levels.
#include "check/check_text.h"

namespace {
bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Returns a view into the caller's text, empty when there is nothing but blanks.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<int> share_value(std::string_view typed) {
  std::string_view s = trimmed(typed);
  // Trimmed again because blanks may stand before the sign: " 25 % " becomes "25 %", then "25".
  if (!s.empty() && s.back() == '%') s = trimmed(s.substr(0, s.size() - 1));
  // Three digits at most, so `v` cannot overflow; "0100" is refused for its length.
  if (s.empty() || s.size() > 3) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > 100) return std::nullopt;
  return v;
}

std::array<int64_t, 3> coverage_levels(const Rules &r) { return {r.dscr_least, r.dscr_floor, r.dscr_lender}; }
