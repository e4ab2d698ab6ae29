// Money text read strictly into cents and cents written in the program's styles.
#include "money/money.h"

#include <cmath>
#include <cstring>

namespace money {

namespace {

bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

constexpr uint64_t kCentsMost = 9'223'372'036'854'775'807ULL;  // INT64_MAX
constexpr uint64_t kCentsLeast = kCentsMost + 1;                 // the magnitude of INT64_MIN

// magnitude × 10 + d, or false past `most`.
bool push_digit(uint64_t &magnitude, char d, uint64_t most) {
  uint64_t v = static_cast<uint64_t>(d - '0');
  if (magnitude > (most - v) / 10) return false;
  magnitude = magnitude * 10 + v;
  return true;
}

// The magnitude's digits with commas between the thousands when `separators`.
// The digits of `magnitude`, thousands commas between them where asked,
// written backwards so that they end just before `end`; returns their start.
char *put_digits(char *end, uint64_t magnitude, bool separators) {
  char *p = end;
  int n = 0;
  do {
    if (separators && n > 0 && n % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + magnitude % 10);
    ++n;
  } while (magnitude /= 10);
  return p;
}

std::string whole_digits(uint64_t magnitude, bool separators) {
  char buf[32];
  char *end = buf + sizeof buf, *p = put_digits(end, magnitude, separators);
  return std::string(p, static_cast<size_t>(end - p));
}

uint64_t magnitude_of(int64_t cents) {
  return cents < 0 ? 0ULL - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
}

// A body (the digits and any unit) with its sign and "$" in the style.
std::string signed_body(bool negative, const std::string &body, const Style &style) {
  std::string dollar = style.dollar_sign ? "$" : "";
  if (!negative) return dollar + body;
  if (style.negative == Negative::parentheses) return "(" + dollar + body + ")";
  return "-" + dollar + body;
}

// round(magnitude / divisor), halves away from zero, without overflow.
uint64_t rounded_quotient(uint64_t magnitude, uint64_t divisor) {
  uint64_t q = magnitude / divisor, r = magnitude % divisor;
  return r >= divisor - r ? q + 1 : q;
}

}  // namespace

Reading read(std::string_view text, Grammar grammar) {
  std::string_view s = trimmed(text);
  if (s.empty()) return {0, Fault::blank};
  bool minus = false;
  if (s.front() == '-' || s.front() == '+') {
    minus = s.front() == '-';
    s = trimmed(s.substr(1));
  }
  if (!s.empty() && s.front() == '$') s.remove_prefix(1);

  size_t i = 0;
  uint64_t magnitude = 0;  // whole dollars, then cents
  // Most whole dollars that leave room for the cents.
  const uint64_t most_dollars = (minus ? kCentsLeast : kCentsMost) / 100;
  bool too_large = false;
  int whole_digits = 0, group = 0;  // digits in all, and in the group under way
  bool grouped = false;
  for (; i < s.size() && (digit(s[i]) || s[i] == ','); ++i) {
    if (s[i] == ',') {
      // A comma ends a group: the first of one to three digits, the rest of three.
      if (group == 0 || (grouped ? group != 3 : group > 3)) return {0, Fault::misplaced_comma};
      grouped = true;
      group = 0;
      continue;
    }
    ++whole_digits;
    ++group;
    if (!push_digit(magnitude, s[i], most_dollars)) too_large = true;
  }
  if (grouped && group != 3) return {0, group == 0 && whole_digits == 0 ? Fault::no_digits : Fault::misplaced_comma};

  int decimals = 0;
  uint64_t fraction = 0;
  bool point = i < s.size() && s[i] == '.';
  if (point) {
    for (++i; i < s.size() && digit(s[i]); ++i) {
      ++decimals;
      fraction = fraction * 10 + static_cast<uint64_t>(s[i] - '0');
      if (decimals > 2) break;
    }
  }
  if (i < s.size()) {
    if (point && decimals > 2 && digit(s[i])) return {0, Fault::too_many_decimals};
    return {0, Fault::stray_character};
  }
  if (whole_digits == 0 && decimals == 0) return {0, Fault::no_digits};
  if (point && (!grammar.cents || decimals > 2)) return {0, Fault::too_many_decimals};
  if (minus && !grammar.negative) return {0, Fault::negative};
  if (too_large) return {0, Fault::too_large};
  for (int d = decimals; d < 2; ++d) fraction *= 10;
  magnitude = magnitude * 100 + fraction;
  if (magnitude > (minus ? kCentsLeast : kCentsMost)) return {0, Fault::too_large};
  if (minus) return {static_cast<int64_t>(0ULL - magnitude), Fault::none};
  return {static_cast<int64_t>(magnitude), Fault::none};
}

const char *fault_words(Fault fault) {
  switch (fault) {
    case Fault::none: return "an amount";
    case Fault::blank: return "no amount";
    case Fault::stray_character: return "a character that is not a digit";
    case Fault::misplaced_comma: return "a comma out of place";
    case Fault::no_digits: return "no digits";
    case Fault::too_many_decimals: return "more decimals than cents";
    case Fault::negative: return "an amount below 0";
    case Fault::too_large: return "too large an amount";
  }
  return "no amount";
}

std::string text(int64_t cents, const Style &style) {
  uint64_t m = magnitude_of(cents);
  bool whole = style.decimals == Decimals::never ||
               (style.decimals == Decimals::when_not_whole && m % 100 == 0);
  uint64_t dollars = whole ? rounded_quotient(m, 100) : m / 100;
  bool negative = cents < 0 && (whole ? dollars != 0 : m != 0);
  bool parentheses = negative && style.negative == Negative::parentheses;
  // Written backwards into one buffer, as signed_body would put it together:
  // "(", "$", the digits, the cents, ")"; or "-", "$", the digits, the cents.
  char buf[48];
  char *end = buf + sizeof buf, *p = end;
  if (parentheses) *--p = ')';
  if (!whole) {
    *--p = static_cast<char>('0' + m % 10);
    *--p = static_cast<char>('0' + m % 100 / 10);
    *--p = '.';
  }
  p = put_digits(p, dollars, style.separators);
  if (style.dollar_sign) *--p = '$';
  if (negative) *--p = parentheses ? '(' : '-';
  return std::string(p, static_cast<size_t>(end - p));
}

std::string fitted(int64_t cents, size_t width, const Style &style) {
  std::string full = text(cents, style);
  if (full.size() <= width) return full;
  if (style.decimals != Decimals::never) {
    Style whole = style;
    whole.decimals = Decimals::never;
    std::string t = text(cents, whole);
    if (t.size() <= width) return t;
  }
  uint64_t m = magnitude_of(cents);
  static constexpr struct {
    uint64_t cents;
    char letter;
  } kUnits[] = {{100'000ULL, 'K'}, {100'000'000ULL, 'M'}, {100'000'000'000ULL, 'B'}, {100'000'000'000'000ULL, 'T'}};
  constexpr size_t kLast = sizeof kUnits / sizeof kUnits[0] - 1;
  for (size_t u = 0; u <= kLast; ++u) {
    for (int places = 2; places >= 0; --places) {
      uint64_t scale = places == 2 ? 100 : places == 1 ? 10 : 1;
      // The amount in this unit, scaled by 10^places and rounded.
      uint64_t divisor = kUnits[u].cents / scale;
      uint64_t v = rounded_quotient(m, divisor);
      // Past 999.99 of a unit the next unit reads better.
      if (u < kLast && v >= 1000 * scale) break;
      std::string body = whole_digits(v / scale, style.separators);
      if (places > 0) {
        std::string frac = std::to_string(v % scale);
        body += "." + std::string(static_cast<size_t>(places) - frac.size(), '0') + frac;
      }
      body += kUnits[u].letter;
      std::string t = signed_body(cents < 0 && v != 0, body, style);
      if (t.size() <= width) return t;
    }
  }
  return std::string(width, '#');
}

PlanAmount plan_amount(std::string_view typed) {
  typed = typed.substr(0, std::min(typed.find('\0'), typed.size()));
  PlanAmount out;
  out.negative = !typed.empty() && typed.front() == '-';
  if (out.negative) typed.remove_prefix(1);
  typed = typed.substr(0, std::min<size_t>(typed.size(), 6));
  char places[6];
  std::memset(places, ' ', sizeof places);
  std::memcpy(places + 6 - typed.size(), typed.data(), typed.size());
  if (!blank(places[2])) out.text = std::string(places, 3) + "," + std::string(places + 3, 3);
  else out.text = " " + std::string(places, 6);
  return out;
}

std::optional<int64_t> price_cents(float price) {
  // A float's 24 bits times 100 are exact in a double, so the one rounding
  // is to the cent, to nearest with ties to even, as printf prints "%.2f".
  double c = static_cast<double>(price) * 100.0;
  if (!std::isfinite(c)) return std::nullopt;
  c = std::nearbyint(c);
  if (c < -9223372036854775808.0 || c >= 9223372036854775808.0) return std::nullopt;
  return static_cast<int64_t>(c);
}

}  // namespace money
