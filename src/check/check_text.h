// Reading the plan's typed ownership shares as numbers (its money texts are
// read by money::read).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// An ownership share: digits, an optional "%", blanks around; 0 to 100.
std::optional<int> share_value(std::string_view typed);
