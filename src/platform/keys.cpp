// The key words named as the key scripts spell them.
#include "platform/keys.h"

#include <cctype>
#include <string>

#include "platform/cp437.h"

namespace {

struct Named {
  const char *name;
  uint16_t word;
};
constexpr Named kNames[] = {
    {"enter", key::enter}, {"esc", key::esc},   {"tab", key::tab},     {"backspace", key::backspace},
    {"space", key::space}, {"up", key::up},     {"down", key::down},   {"left", key::left},
    {"right", key::right}, {"home", key::home}, {"end", key::end},     {"pgup", key::pgup},
    {"pgdn", key::pgdn},   {"ins", key::ins},   {"del", key::del},     {"break", key::ctrl_break},
    {"f1", key::f(1)},     {"f2", key::f(2)},   {"f3", key::f(3)},     {"f4", key::f(4)},
    {"f5", key::f(5)},     {"f6", key::f(6)},   {"f7", key::f(7)},     {"f8", key::f(8)},
    {"f9", key::f(9)},     {"f10", key::f(10)},
};

}  // namespace

std::string_view key::stand_in_form(uint16_t word) {
  // Form numbers start at scan code 0xE0, so word 0xE100 is form 1; 0xFF lies past the last of the
  // 31 numbers stand_ins_most allows.
  if (key::char_of(word) != 0 || key::scan_of(word) < key::stand_in_scan || key::scan_of(word) == 0xFF) return {};
  return cp437::stand_in_form(key::scan_of(word) - key::stand_in_scan);
}

std::optional<uint16_t> key_word_for_name(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Only the input is folded, so names in kNames must be lower case to match.
  for (const auto &n : kNames)
    if (lower == n.name) return n.word;
  return std::nullopt;
}
