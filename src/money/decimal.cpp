// Exact fractions written with the digits that show their side of a limit.
#include "money/decimal.h"

#include <algorithm>

namespace money {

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

std::string exact_decimal(__int128 num, __int128 den, int least, std::initializer_list<int64_t> limits) {
  return exact_decimal(num, den, least, std::span<const int64_t>(limits.begin(), limits.size()), 8);
}

std::string exact_decimal(__int128 num, __int128 den, int least, std::span<const int64_t> limits, int most) {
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

std::string parenthesized(std::string decimal) {
  if (decimal.size() > 1 && decimal.front() == '-') return "(" + decimal.substr(1) + ")";
  return decimal;
}

}  // namespace money
