// Reading the plan's typed ownership shares as numbers (its money texts are
// read by money::read), and exact figures (coverage, shares) written with
// the digits that show them on the right side of the rules' levels.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "check/rules.h"
#include "finance/lending.h"

// An ownership share: digits, an optional "%", blanks around; 0 to 100.
std::optional<int> share_value(std::string_view typed);

// num / den (den > 0) as a decimal with at least `least` decimals, and more,
// up to eight, while the figure shown would stand on another side of one of
// `limits` (millionths of the same unit) than the exact value: a coverage of
// 1.145 against the floor of 1.15 is "1.145", a share of 9.96% against 10%
// is "9.96%", never the limit it fails. Halves are rounded away from zero;
// at eight decimals a figure just under a limit is cut, not rounded up.
std::string exact_decimal_text(__int128 num, __int128 den, int least, std::initializer_list<int64_t> limits = {});
// The same with at most `most` decimals (least to 8), cut there, not
// rounded: a figure in hundredths' limits keeps its side of them.
std::string exact_decimal_text(__int128 num, __int128 den, int least, std::span<const int64_t> limits, int most);

// The rules' levels of debt service coverage, in hundredths: the least a
// business must earn its payments by, the SBA's floor, and what many
// lenders want (1.00, 1.15, 1.25).
std::array<int64_t, 3> coverage_levels(const Rules &r);
// A year's coverage, its exact fraction, with two decimals and more where
// two would show it on another side of one of `levels` (hundredths) than
// it is: 1.145 against 1.15 is "1.145", 1.15 exactly "1.15". At most
// `most` decimals (2 to 8), cut there. "none" when nothing is paid.
std::string coverage_text(const Coverage &c, std::span<const int64_t> levels, int most = 8);
