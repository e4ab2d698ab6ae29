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
// The escape character without a key's scan code.
inline constexpr uint16_t escape_char = 0x001B;
// Words of their own for keys with Shift, Ctrl or Alt held.
inline constexpr uint16_t shift_tab = 0x0F00, ctrl_left = 0x7300, ctrl_right = 0x7400, ctrl_home = 0x7700,
                          ctrl_end = 0x7500, ctrl_pgup = 0x8400, ctrl_pgdn = 0x7600, alt_minus = 0x8200,
                          alt_equals = 0x8300;
// The control characters that are not Ctrl+letter, with the scan codes of their keys.
inline constexpr uint16_t ctrl_at = 0x0300, ctrl_backslash = 0x2B1C, ctrl_right_bracket = 0x1B1D,
                          ctrl_caret = 0x071E, ctrl_underscore = 0x0C1F;
inline constexpr uint16_t f(int n) { return static_cast<uint16_t>((0x3B + n - 1) << 8); }  // F1..F10
inline constexpr uint16_t shift_f(int n) { return static_cast<uint16_t>((0x54 + n - 1) << 8); }
inline constexpr uint16_t ctrl_f(int n) { return static_cast<uint16_t>((0x5E + n - 1) << 8); }
inline constexpr uint16_t alt_f(int n) { return static_cast<uint16_t>((0x68 + n - 1) << 8); }

// A typed character the PC's set lacks whose nearest form is several
// characters (cp437::stand_in_form: "EUR" for the euro sign) is one
// keystroke: a key word with no character code and the scan code
// stand_in_scan + the form's number. Where one character is read (a menu, a
// Y/N question) it is a key without a character; a field takes its form.
inline constexpr uint8_t stand_in_scan = 0xE0;
inline constexpr int stand_ins_most = 0x100 - stand_in_scan - 1;
inline constexpr uint16_t stand_in(int number) { return static_cast<uint16_t>((stand_in_scan + number) << 8); }

// A key word from its scan code and character code, and its two halves.
inline constexpr uint16_t word(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }
inline constexpr uint8_t scan_of(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
inline constexpr uint8_t char_of(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
// The characters a stand-in key types; empty for any other key.
std::string_view stand_in_form(uint16_t word);
}  // namespace key

// The scan codes of the keys the program tells apart by scan code alone.
namespace scan {
inline constexpr uint8_t esc = key::scan_of(key::esc), backspace = key::scan_of(key::backspace),
                         enter = key::scan_of(key::enter), backquote = key::scan_of(key::backquote),
                         space = key::scan_of(key::space), left = key::scan_of(key::left),
                         f1 = key::scan_of(key::f1), f10 = key::scan_of(key::f10);
}  // namespace scan

namespace key {
namespace detail {
// Scan codes of the printable ASCII characters, 0x20..0x7E.
inline constexpr uint8_t char_scan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0-9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // :;<=>?@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // N-Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [\]^_`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // a-m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // n-z
    0x1A, 0x2B, 0x1B, 0x29,                                                                          // {|}~
};
}  // namespace detail
}  // namespace key

// The key word for a character typed on the US keyboard: printable ASCII
// with its key's scan code, control characters 1-26 as Ctrl+letter, Tab,
// Esc, Backspace (8 and 127), Enter (CR, LF); any other CP437 code with
// scan code 0.
constexpr uint16_t key_word_for_char(uint8_t ch) {
  if (ch == '\r' || ch == '\n') return key::enter;
  if (ch == '\t') return key::tab;
  if (ch == 8 || ch == 127) return key::backspace;
  if (ch == 27) return key::esc;
  if (ch >= 1 && ch <= 26) return key::word(key::detail::char_scan['a' + ch - 1 - 0x20], ch);  // Ctrl+letter
  if (ch >= 0x20 && ch <= 0x7E) return key::word(key::detail::char_scan[ch - 0x20], ch);
  return ch;
}
// The key word for a name as the key scripts spell it ("Enter", "F1",
// "PgDn"), in any case; nothing for an unknown name.
std::optional<uint16_t> key_word_for_name(std::string_view name);
