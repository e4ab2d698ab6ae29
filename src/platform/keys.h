// PC key words (scan code * 256 + character code) of the US keyboard.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace key {
inline constexpr uint16_t enter = 0x1C0D, esc = 0x011B, backspace = 0x0E08, tab = 0x0F09,
                          space = 0x3920, up = 0x4800, down = 0x5000, left = 0x4B00,
                          right = 0x4D00, home = 0x4700, end = 0x4F00, pgup = 0x4900,
                          pgdn = 0x5100, ins = 0x5200, del = 0x5300, f1 = 0x3B00, f10 = 0x4400,
                          backquote = 0x2960, tilde = 0x297E, ctrl_break = 0x0000;
inline constexpr uint16_t f(int n) { return static_cast<uint16_t>((0x3B + n - 1) << 8); }  // F1..F10
}  // namespace key

// The key word for a character typed on the US keyboard: printable ASCII
// with its key's scan code, control characters 1-26 as Ctrl+letter, Tab,
// Esc, Backspace (8 and 127), Enter (CR, LF); any other CP437 code with
// scan code 0.
uint16_t key_word_for_char(uint8_t ch);
// The key word for a name as the key scripts spell it ("Enter", "F1",
// "PgDn"), in any case; nothing for an unknown name.
std::optional<uint16_t> key_word_for_name(std::string_view name);
