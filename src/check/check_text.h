// Reading the plan's typed ownership shares as numbers (its money texts are
// read by money::read), and the rules' levels of coverage (exact figures are
// written by money::exact_decimal and coverage_text, finance/lending.h).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "check/rules.h"

// An ownership share: digits, an optional "%", blanks around; 0 to 100.
std::optional<int> share_value(std::string_view typed);

// The rules' levels of debt service coverage, in hundredths: the least a
// business must earn its payments by, the SBA's floor, and what many
// lenders want (1.00, 1.15, 1.25).
std::array<int64_t, 3> coverage_levels(const Rules &r);
