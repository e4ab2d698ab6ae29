// The words and figures the document names the financial plan with.
#include "report/finance_words.h"

#include "money/money.h"
#include "report/figures.h"

// Puts the financial plan's months, years, terms, rates and loans into words for headings and
// sentences. Year titles rest on month_label, which counts from the plan's start: with a start in
// April 2027, month 1 has index 3, "Apr 2027", and month 12 has index 14, "Mar 2028". Nothing is
// stored between calls.
std::string month_label(const Assumptions &a, int month) {
  static const char *const names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int index = a.start_month - 1 + month - 1;
  return std::string(names[index % 12]) + " " + std::to_string(a.start_year + index / 12);
}

std::string year_title(const Assumptions &a, int year) {
  // Year 2 runs from month 13 (12 * 2 - 11) to month 24.
  return "Year " + std::to_string(year) + ", " + month_label(a, 12 * year - 11) + " \u2013 " + month_label(a, 12 * year);
}

std::string year_heading(const Assumptions &a, int year) {
  return "Year " + std::to_string(year) + "\n" + month_label(a, 12 * year - 11) + " \u2013 " + month_label(a, 12 * year);
}

std::string term_text(int months) {
  return months % 12 == 0 ? std::to_string(months / 12) + (months == 12 ? " year" : " years")
                          : std::to_string(months) + " months";
}

// 97,500 millionths are 0.0975; times 100 they read as 9.75.
std::string percent(Millionths f) { return fraction_text(f * 100) + "%"; }

std::string program_text(LoanProgram p) {
  switch (p) {
    case LoanProgram::sba_7a: return "SBA 7(a)";
    case LoanProgram::sba_504: return "SBA 504";
    case LoanProgram::micro: return "SBA microloan";
    case LoanProgram::other: break;
  }
  return {};
}

std::string loan_name(const Assumptions &a, size_t i) {
  // An index past the last loan also gets the numbered name, so i need not be checked first.
  return i < a.loans.size() && !a.loans[i].name.empty() ? a.loans[i].name : "Loan " + std::to_string(i + 1);
}

std::string dollars(Cents c, bool cents) {
  return money::text(c, {.separators = true,
                         .decimals = cents ? money::Decimals::always : money::Decimals::never,
                         .negative = money::Negative::minus,
                         .dollar_sign = true});
}
