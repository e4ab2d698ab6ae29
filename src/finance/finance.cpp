// Names of the assumptions' values: loan programs and forecast months.
#include "finance/finance.h"

#include <cstdio>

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
  int index = a.start_year * 12 + (a.start_month - 1) + (month - 1);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d", index / 12, index % 12 + 1);
  return text;
}

std::string dollars_text(Cents c) {
  char buf[32];
  unsigned long long m = c < 0 ? 0ULL - static_cast<unsigned long long>(c) : static_cast<unsigned long long>(c);
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", c < 0 ? "-" : "", m / 100, m % 100);
  return buf;
}

std::string fraction_text(Millionths f) {
  char buf[32];
  unsigned long long m = f < 0 ? 0ULL - static_cast<unsigned long long>(f) : static_cast<unsigned long long>(f);
  int n = std::snprintf(buf, sizeof buf, "%s%llu.%06llu", f < 0 ? "-" : "", m / 1000000, m % 1000000);
  while (n > 0 && buf[n - 1] == '0') --n;
  if (n > 0 && buf[n - 1] == '.') --n;
  return std::string(buf, static_cast<size_t>(n));
}
