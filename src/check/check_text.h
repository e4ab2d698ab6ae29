// Reading the plan's typed ownership shares as numbers (its money texts are
// read by money::read).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// An ownership share: digits, an optional "%", blanks around; 0 to 100.
std::optional<int> share_value(std::string_view typed);

// num / den (den > 0) as a decimal with at least `least` decimals, and more,
// up to eight, while the figure shown would stand on another side of one of
// `limits` (millionths of the same unit) than the exact value: a coverage of
// 1.145 against the floor of 1.15 is "1.145", a share of 9.96% against 10%
// is "9.96%", never the limit it fails. Halves are rounded away from zero;
// at eight decimals a figure just under a limit is cut, not rounded up.
std::string exact_decimal_text(__int128 num, __int128 den, int least, std::initializer_list<int64_t> limits = {});
