// Figures and plan texts as the typeset document writes them.
#include "report/figures.h"

#include "money/money.h"
#include "platform/cp437.h"
#include "plan/plan_record.h"

// Turns cents and the plan's stored texts into strings for the document: money::read and
// money::text handle the amounts, cp437::to_utf8 the letters of a trimmed field.
std::string money_figure(int64_t cents, bool with_cents) {
  return money::text(cents, {.separators = true,
                             .decimals = with_cents ? money::Decimals::always : money::Decimals::never,
                             .negative = money::Negative::parentheses});
}

// A text that is no amount gives 0 just as a typed zero does; a caller that must tell them apart
// tests plan_money for an empty text.
int64_t plan_money_cents(std::string_view stored) {
  money::Reading r = money::read(stored);
  return r.ok() ? r.cents : 0;
}

std::string plan_money(std::string_view stored) {
  money::Reading r = money::read(stored);
  if (!r.ok()) return std::string();
  return money::text(r.cents, {.separators = true,
                               .decimals = money::Decimals::when_not_whole,
                               .negative = money::Negative::parentheses});
}

std::string plan_text(const char *field, size_t size) {
  std::string_view text = field_text(field, size);
  size_t first = 0, last = text.size();
  // Tab to carriage return are the codes 9 to 13, so line breaks at the ends go too.
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return cp437::to_utf8(text.substr(first, last - first));
}
