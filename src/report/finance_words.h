// How the document names what the financial plan holds: its months and
// years ("Apr 2027", "Year 1, Apr 2027 – Mar 2028"), a loan's term, rate
// and program, a fraction as a percent.
#pragma once
#include <string>

#include "finance/finance.h"

// Forecast month 1.. (past 36 for a loan's later payments) as "Apr 2027".
std::string month_label(const Assumptions &a, int month);
// "Year 1, Apr 2027 – Mar 2028"; as a column's title on two lines.
std::string year_title(const Assumptions &a, int year);
std::string year_heading(const Assumptions &a, int year);
// "7 years", "1 year", "30 months".
std::string term_text(int months);
// A fraction as a percent: "9.75%", "12%".
std::string percent(Millionths f);
// "SBA 7(a)", "SBA 504", "SBA microloan"; empty for other financing.
std::string program_text(LoanProgram p);
// A loan's name, or "Loan N" (1-based) when it has none.
std::string loan_name(const Assumptions &a, size_t i);
// Dollars for a sentence: "$150,000", or "$2,534.84" with `cents`.
std::string dollars(Cents c, bool cents = false);
