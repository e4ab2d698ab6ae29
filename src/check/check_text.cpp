// Typed ownership shares of the plan as numbers, and exact fractions
// written with the digits that show them right.
#include "check/check_text.h"

#include <algorithm>
#include <string>

namespace {
bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

std::optional<int> share_value(std::string_view typed) {
  std::string_view s = trimmed(typed);
  if (!s.empty() && s.back() == '%') s = trimmed(s.substr(0, s.size() - 1));
  if (s.empty() || s.size() > 3) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > 100) return std::nullopt;
  return v;
}

namespace {

__int128 power_of_ten(int k) {
  __int128 p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

// round(num / den) or, with `cut`, the quotient toward zero; den > 0.
__int128 divided(__int128 num, __int128 den, bool cut) {
  __int128 q = num / den, r = num % den;
  if (!cut && 2 * (r < 0 ? -r : r) >= den) q += num < 0 ? -1 : 1;
  return q;
}

std::string decimal(__int128 scaled, int decimals) {
  bool negative = scaled < 0;
  unsigned __int128 m = negative ? static_cast<unsigned __int128>(-scaled) : static_cast<unsigned __int128>(scaled);
  // The digits from the last, at least one before the point.
  std::string reversed;
  for (int k = 0; m > 0 || k <= decimals; ++k) {
    if (k == decimals && decimals > 0) reversed += '.';
    reversed += static_cast<char>('0' + static_cast<int>(m % 10));
    m /= 10;
  }
  return (negative && scaled != 0 ? "-" : "") + std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace

std::string exact_decimal_text(__int128 num, __int128 den, int least, std::initializer_list<int64_t> limits) {
  return exact_decimal_text(num, den, least, std::span<const int64_t>(limits.begin(), limits.size()), 8);
}

std::string exact_decimal_text(__int128 num, __int128 den, int least, std::span<const int64_t> limits, int most) {
  const int kMost = std::max(least, std::min(most, 8));
  if (den < 0) {
    num = -num;
    den = -den;
  }
  if (den == 0) return "none";
  for (int k = least; k <= kMost; ++k) {
    __int128 shown = divided(num * power_of_ten(k), den, k == kMost);
    bool same_side = true;
    for (int64_t limit : limits) {
      // shown / 10^k against limit / 10^6, and num / den against it.
      bool exact_below = num * 1'000'000 < static_cast<__int128>(limit) * den;
      bool shown_below = shown * 1'000'000 < static_cast<__int128>(limit) * power_of_ten(k);
      same_side = same_side && exact_below == shown_below;
    }
    if (same_side || k == kMost) return decimal(shown, k);
  }
  return {};
}

std::array<int64_t, 3> coverage_levels(const Rules &r) { return {r.dscr_least, r.dscr_floor, r.dscr_lender}; }

std::string coverage_text(const Coverage &c, std::span<const int64_t> levels, int most) {
  if (c.debt_service <= 0) return "none";
  // The levels in millionths, as exact_decimal_text holds its limits.
  std::array<int64_t, 8> limits{};
  size_t n = std::min(levels.size(), limits.size());
  for (size_t i = 0; i < n; ++i) limits[i] = levels[i] * 10'000;
  return exact_decimal_text(c.earned, c.debt_service, 2, std::span<const int64_t>(limits.data(), n), most);
}
