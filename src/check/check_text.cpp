// Typed figures of the plan as numbers: money texts and ownership shares.
#include "check/check_text.h"

namespace {
bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

MoneyText money_value(std::string_view stored, bool signed_text) {
  std::string_view s = trimmed(stored);
  if (s.empty()) return {MoneyText::empty, 0};
  bool minus = false;
  if (signed_text && s.front() == '-') {
    minus = true;
    s = trimmed(s.substr(1));
  }
  if (s.empty() || s.front() == ',' || s.back() == ',') return {MoneyText::text, 0};
  int64_t v = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == ',') {
      if (s[i - 1] == ',') return {MoneyText::text, 0};
      continue;
    }
    if (c < '0' || c > '9' || v > 100'000'000'000LL) return {MoneyText::text, 0};
    v = v * 10 + (c - '0');
  }
  return {MoneyText::number, minus ? -v : v};
}

std::optional<int> share_value(std::string_view typed) {
  std::string_view s = trimmed(typed);
  if (!s.empty() && s.back() == '%') s = trimmed(s.substr(0, s.size() - 1));
  if (s.empty() || s.size() > 3) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > 100) return std::nullopt;
  return v;
}
