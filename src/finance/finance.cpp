// Names of the assumptions' values: loan programs and forecast months.
#include "finance/finance.h"

#include <cstdio>

#include "money/money.h"

const char *loan_program_name(LoanProgram p) {
  switch (p) {
    case LoanProgram::sba_7a: return "7a";
    case LoanProgram::sba_504: return "504";
    case LoanProgram::micro: return "micro";
    case LoanProgram::other: break;
  }
  return "other";
}

std::string forecast_month_name(const Assumptions &a, int month) {
  // Counting months from year 0 lets the division carry into the year: start 2026-11, month 3
  // gives 24324, which is year 2027, remainder 0, so "2027-01".
  int index = a.start_year * 12 + (a.start_month - 1) + (month - 1);
  int year = index / 12, m = index % 12 + 1;
  // The digits below only work for a year of one to four digits, not negative.
  if (year < 0 || year > 9999) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d", year, m);
    return text;
  }
  char text[7] = {static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
                  static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10), '-',
                  static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10)};
  // The array has no terminating zero, so the length must be passed.
  return std::string(text, 7);
}

std::string dollars_text(Cents c) { return money::text(c, {.separators = false}); }

std::string fraction_text(Millionths f) {
  char buf[32];
  // Negating after the cast to unsigned keeps the most negative value defined.
  unsigned long long m = f < 0 ? 0ULL - static_cast<unsigned long long>(f) : static_cast<unsigned long long>(f);
  int n = std::snprintf(buf, sizeof buf, "%s%llu.%06llu", f < 0 ? "-" : "", m / 1000000, m % 1000000);
  while (n > 0 && buf[n - 1] == '0') --n;
  // The loop stops at the point, so "10.000000" becomes "10." and then "10".
  if (n > 0 && buf[n - 1] == '.') --n;
  return std::string(buf, static_cast<size_t>(n));
}
