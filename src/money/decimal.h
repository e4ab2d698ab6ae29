// Exact fractions (a coverage, a share) written as decimals with the digits
// that show them on the right side of a limit: 1.145 against 1.15 is
// "1.145", 9.96% against 10% is "9.96", never the limit they fail. Pure code.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace money {

// num / den (den > 0) as a decimal with at least `least` decimals, and more,
// up to eight, while the figure shown would stand on another side of one of
// `limits` (millionths of the same unit) than the exact value. Halves are
// rounded away from zero; at eight decimals a figure just under a limit is
// cut, not rounded up. "none" when den is 0.
std::string exact_decimal(__int128 num, __int128 den, int least, std::initializer_list<int64_t> limits = {});
// The same with at most `most` decimals (least to 8), cut there, not
// rounded: a figure in hundredths' limits keeps its side of them.
std::string exact_decimal(__int128 num, __int128 den, int least, std::span<const int64_t> limits, int most);

// A decimal with its minus written as the tables write a figure below zero:
// "-0.41" is "(0.41)"; any other text ("1.145", "none") as it is.
std::string parenthesized(std::string decimal);

}  // namespace money
