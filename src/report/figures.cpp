// Figures and plan texts as the typeset document writes them.
#include "report/figures.h"

#include <cctype>

#include "platform/cp437.h"
#include "plan/plan_record.h"

std::string money_figure(int64_t cents, bool with_cents) {
  bool negative = cents < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  if (!with_cents) magnitude = (magnitude + 50) / 100 * 100;
  std::string whole = std::to_string(magnitude / 100);
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  if (with_cents) {
    unsigned rest = static_cast<unsigned>(magnitude % 100);
    out += '.';
    out += static_cast<char>('0' + rest / 10);
    out += static_cast<char>('0' + rest % 10);
  }
  if (negative && magnitude != 0) out = "(" + out + ")";
  return out;
}

int64_t plan_money_cents(std::string_view stored) {
  int64_t dollars = 0;
  bool any = false, negative = false;
  for (char c : stored) {
    if (c == '\0') break;
    if (c == '-' && !any) negative = true;
    if (c >= '0' && c <= '9' && dollars < 100000000) {
      dollars = dollars * 10 + (c - '0');
      any = true;
    }
  }
  return (negative ? -dollars : dollars) * 100;
}

std::string plan_money(std::string_view stored) {
  bool any = false;
  for (char c : stored) {
    if (c == '\0') break;
    any = any || (c >= '0' && c <= '9');
  }
  return any ? money_figure(plan_money_cents(stored)) : std::string();
}

std::string plan_text(const char *field, size_t size) {
  std::string_view text = field_text(field, size);
  size_t first = 0, last = text.size();
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return cp437::to_utf8(text.substr(first, last - first));
}
