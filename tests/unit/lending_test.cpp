// The financing as a lender reads it: which loans are the request, and
// which equity counts as the owners' injection.
#include <gtest/gtest.h>

#include "finance/lending.h"

namespace {

Loan loan(LoanProgram p, Cents principal, int month) {
  Loan l;
  l.program = p;
  l.principal = principal;
  l.term_months = 60;
  l.month = month;
  return l;
}

TEST(Lending, TheRequestIsTheSbaLoansOrEveryLoanWhenNoneIsOne) {
  struct Case {
    std::vector<Loan> loans;
    std::vector<size_t> requested, other;
    Cents amount;
    int first;
  } cases[] = {
      {{loan(LoanProgram::sba_7a, 100, 3), loan(LoanProgram::other, 50, 1), loan(LoanProgram::micro, 20, 2)},
       {0, 2}, {1}, 120, 2},
      {{loan(LoanProgram::other, 100, 4), loan(LoanProgram::other, 50, 2)}, {0, 1}, {}, 150, 2},
      {{}, {}, {}, 0, 0},
  };
  for (const Case &c : cases) {
    Assumptions a;
    a.loans = c.loans;
    LoanRequest r = loan_request(a);
    EXPECT_EQ(r.requested, c.requested);
    EXPECT_EQ(r.other, c.other);
    EXPECT_EQ(r.amount, c.amount);
    EXPECT_EQ(r.first_proceeds, c.first);
  }
}

TEST(Lending, EquityAfterTheLoansProceedsIsNotTheInjection) {
  Assumptions a;
  a.loans = {loan(LoanProgram::sba_7a, 90'000, 3), loan(LoanProgram::other, 10'000, 1)};
  a.equity = {{"Owners", 5'000, 1}, {"Owners again", 2'000, 3}, {"Later", 3'000, 4}, {"Latest", 1'000, 9}};
  Forecast f;
  f.sources_total = 111'000;
  OwnersInjection in = owners_injection(a, f);
  EXPECT_EQ(in.counted, 7'000);
  EXPECT_EQ(in.late, 4'000);
  EXPECT_EQ(in.late_month, 4);
  EXPECT_EQ(in.project, 111'000);
}

// The owners' share against the rule on its exact value, written with the
// digits that show its side of it.
TEST(Lending, TheInjectionIsJudgedAndWrittenOnItsExactShare) {
  struct Case {
    Cents counted, project;
    bool below;
    const char *shown;
  } cases[] = {
      {23'406, 235'000, true, "9.96%"},     // a tenth would show 10.0%
      {23'499, 235'000, true, "9.9996%"},   // a dollar short
      {23'500, 235'000, false, "10.0%"},    // exactly the rule
      {60'000, 235'000, false, "25.5%"},
  };
  for (const Case &c : cases) {
    OwnersInjection in;
    in.counted = c.counted;
    in.project = c.project;
    EXPECT_EQ(injection_below(in, 100'000), c.below) << c.counted;
    EXPECT_EQ(injection_share_text(in, 100'000), c.shown) << c.counted;
  }
}

}  // namespace
