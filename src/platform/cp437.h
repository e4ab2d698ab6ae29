// The PC's 8-bit character set (code page 437) and Unicode.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode code point shown for a CP437 byte. 0 shows as a blank,
// 1-31 and 127 as their glyphs (smileys, arrows, the house).
char32_t to_unicode(uint8_t code);
// The CP437 byte for a code point, if the character set holds it.
// ASCII control characters map to themselves.
std::optional<uint8_t> from_unicode(char32_t cp);
// What a typed character the set lacks is stored as: its nearest form in
// the set, one or more bytes (an em dash "-", curly quotes straight ones, the
// euro sign "EUR", a letter without the accent the set lacks); "?" when
// nothing is near. For a character the set holds, that byte.
std::string nearest_form(char32_t cp);
// The nearest forms of more than one character ("EUR", "TM", "(C)"),
// numbered from 0: a character that has one is typed as one keystroke, a
// stand-in key (platform/keys.h). The form's number, or none.
std::optional<int> stand_in_number(char32_t cp);
// The form of a number stand_in_number gives; empty for any other number.
std::string_view stand_in_form(int number);
// UTF-8 text (a file name, a folder) in the PC's characters, for the page:
// each character the set lacks as its nearest form, each byte that is not
// UTF-8 as "?", control characters as "?" too.
std::string page_text(std::string_view utf8);
// UTF-8 encoding of one code point.
void append_utf8(std::string &out, char32_t cp);
// CP437 bytes to UTF-8 text (every byte through to_unicode).
std::string to_utf8(std::string_view bytes);
// Decode one UTF-8 code point from the front of `in`; advances `in`.
// Malformed input yields U+FFFD and consumes one byte.
char32_t next_utf8(std::string_view &in);
// An ASCII stand-in for a CP437 byte, for terminals without UTF-8.
char ascii_fallback(uint8_t code);

}  // namespace cp437
