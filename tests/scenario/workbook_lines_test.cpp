// The workbook's lists as a new user drives them: staff lines and raises on
// the payroll beside the plan's own jobs, lines added and removed with + and
// - (no Ins key needed), a new line offered below the last, a minus typed in
// a cell, and names shown in full.
#include <gtest/gtest.h>

#include <string>

#include "bakery_plan.h"
#include "workbook/grid.h"
#include "workbook/sheets.h"
#include "workbook/workbook.h"

namespace {

const std::string kPayroll = "d", kSave = "t", kLeave = "{Esc}";

// The row of the snapshot that begins, inside the frame, with `label`.
std::string row_of(const Snapshot &s, const std::string &label) {
  for (const std::string &r : s.screen)
    if (r.find("║ " + label) == 0) return r;
  return "";
}

TEST(WorkbookLists, PayrollHoldsThePlansJobsAndStaffLines) {
  BakeryDir d;
  // + on the burden line adds the first staff line, after the plan's jobs;
  // its name, wage a month, number and raises typed; then the raises on the
  // plan's jobs, on the second line.
  std::string keys = kPayroll + "+{Left}Owners' pay, Ana and Luis{Enter}n{Snap}" +
                     "{Right}{Right}4,500{Tab}2{Tab}3{Enter}n{Snap}" +
                     // The baker's wage is the plan's: typing over it says where to change it.
                     "{Up}{Up}{Left}{Left}5{Snap}-{Snap}" +
                     "{Up}{Right}{Right}4{Enter}{Snap}{Esc}" + kSave + "x" + kLeave;
  RunResult r = d.run(keys);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 5u);
  EXPECT_NE(row_of(r.snaps[0], "Owners' pay, Ana and Luis").find("2027-03"), std::string::npos) << screen_of(r.snaps[0]);
  // 2 x 4,500.00 with the 14% burden: 10,260 a month.
  std::string owners = row_of(r.snaps[1], "Owners' pay, Ana and Luis");
  for (const char *seen : {"4,500", " 2 ", "3%", "10,260"}) EXPECT_NE(owners.find(seen), std::string::npos) << owners;
  EXPECT_NE(r.snaps[2].row(22).find("A job of the plan: change it in Rewrite An Existing Plan, subject 14"),
            std::string::npos)
      << r.snaps[2].row(22);
  EXPECT_NE(r.snaps[3].row(22).find("A job of the plan: remove it in Rewrite An Existing Plan"), std::string::npos)
      << r.snaps[3].row(22);

  Assumptions a = d.saved();
  ASSERT_EQ(a.payroll.staff.size(), 1u);
  const StaffLine &s = a.payroll.staff[0];
  EXPECT_EQ(s.name, "Owners' pay, Ana and Luis");
  EXPECT_EQ(s.monthly, 450'000);
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(s.start_month, 1);
  EXPECT_EQ(s.growth, 30'000);
  EXPECT_EQ(a.payroll.growth, 40'000);
  EXPECT_EQ(read_file(d.dir / "BAKERY.TXT"), plan_bytes(bakery_plan()));  // the plan's jobs as they were
  // The sheet's footer is the forecast's payroll: jobs and staff.
  Forecast f = compute_forecast(a, bakery_plan());
  EXPECT_EQ(f.pnl_years[pnl_payroll][0], 12 * ((640'000 + 630'000) * 114 / 100 + 1'026'000));
  EXPECT_TRUE(r.snaps[4].contains("Payroll, year 1: " + whole_dollars_text(f.pnl_years[pnl_payroll][0])));

  // A staff line removed after a Y; the footer then asks for the owners' pay.
  RunResult gone = d.run(kPayroll + "{PgDn}-{Snap}y{Snap}{Esc}" + kSave + "x" + kLeave);
  ASSERT_EQ(gone.status, 0) << gone.err;
  EXPECT_NE(gone.snaps.at(0).row(22).find("Remove the line Owners' pay, Ana and Luis? (Y/N)"), std::string::npos);
  EXPECT_TRUE(gone.snaps.at(1).contains("No owners' pay yet: + adds a line"));
  EXPECT_TRUE(d.saved().payroll.staff.empty());
}

TEST(WorkbookLists, PlusAndMinusAddAndRemoveOnEveryList) {
  struct Sheet {
    const char *letter;
    size_t (*count)(const Assumptions &);
    size_t before;
  } sheets[] = {
      {"c", [](const Assumptions &a) { return a.revenue.size(); }, 2},
      {"e", [](const Assumptions &a) { return a.expenses.size(); }, 2},
      {"g", [](const Assumptions &a) { return a.loans.size(); }, 1},
      {"h", [](const Assumptions &a) { return a.equity.size(); }, 1},
  };
  for (const Sheet &s : sheets) {
    SCOPED_TRACE(s.letter);
    BakeryDir d;
    // + adds a line after the cursor's, - asks and Y removes it, - and N
    // keep it; Down on the last line offers a new one.
    RunResult r = d.run(std::string(s.letter) + "{Snap}+{Snap}-{Snap}y-n{PgDn}{Down}{Snap}y{Esc}" + kSave + "x" + kLeave);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.snaps.size(), 4u);
    EXPECT_NE(r.snaps[0].row(23).find("+ Add  - Remove"), std::string::npos) << r.snaps[0].row(23);
    EXPECT_NE(r.snaps[2].row(22).find("Remove the line"), std::string::npos) << r.snaps[2].row(22);
    EXPECT_NE(r.snaps[3].row(22).find("Add a new line after"), std::string::npos) << r.snaps[3].row(22);
    EXPECT_EQ(s.count(d.saved()), s.before + 1);
  }
  // Sheets whose lines are fixed take + and - as typing, and say nothing of lines.
  BakeryDir d;
  RunResult r = d.run("a{Snap}{Esc}b{Snap}{Esc}f{Snap}{Esc}" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const Snapshot &s : r.snaps) EXPECT_EQ(s.row(23).find("Add"), std::string::npos) << s.row(23);
}

TEST(WorkbookLists, AMinusTypedInACellIsAMinus) {
  BakeryDir d;
  // The growth of year 2: Enter opens the cell and the minus is typed there;
  // on the next line a minus and a digit answer the question with a figure.
  RunResult r = d.run("c{End}{Left}{Left}{Left}{Enter}-5{Enter}-7{Snap}{Enter}n{Esc}" + kSave + "x" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  Assumptions a = d.saved();
  ASSERT_EQ(a.revenue.size(), 2u);
  EXPECT_EQ(a.revenue[0].growth[0], -50'000);
  EXPECT_EQ(a.revenue[1].growth[0], -70'000);
  EXPECT_NE(r.snaps.at(0).row(22).find(": -7"), std::string::npos) << r.snaps[0].row(22);
}

TEST(WorkbookLists, AnEmptyListSaysHowToAddItsFirstLine) {
  BakeryDir d("");
  RunResult r = d.run("c{Snap}+{Snap}{Esc}" + kLeave + "n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps.at(0).contains("No lines yet: press + (or Ins) to add one"));
  EXPECT_FALSE(row_of(r.snaps.at(1), "Stream 1").empty()) << screen_of(r.snaps[1]);
}

TEST(WorkbookLists, NamesInFullAndTheValueNeverCut) {
  BakeryDir d;
  // A stream and an expense of 40 characters; the status line of a long
  // description shortens its words, never the figure.
  RunResult r = d.run("c{Snap}{Esc}e{Right}{Right}{Snap}{Down}{Snap}{Esc}" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_NE(row_of(r.snaps[0], "Retail counter sales, bread and pastries ").find("38,000"), std::string::npos)
      << screen_of(r.snaps[0]);
  EXPECT_FALSE(row_of(r.snaps[1], "Card processing fees on all of the sales").empty()) << screen_of(r.snaps[1]);
  const std::string &status = r.snaps[2].row(22);
  EXPECT_NE(status.find("Card processing fees on all of the sales"), std::string::npos) << status;
  EXPECT_NE(status.find("...: 2.5% "), std::string::npos) << status;

  // A what-if's name of 40 characters on the stress test: a line of its own.
  std::string with_what_if = kBakeryCompanion;
  const std::string what_if = "Sales a fifth lower in the first winter!";
  ASSERT_EQ(what_if.size(), 40u);
  with_what_if.replace(with_what_if.rfind('}'), 1,
                       R"(, "scenarios": [{"name": ")" + what_if + R"(", "revenue_change": -0.2}]})");
  BakeryDir w(with_what_if);
  RunResult stress = w.run("v{Snap}{Esc}" + kLeave);
  ASSERT_EQ(stress.status, 0) << stress.err;
  EXPECT_TRUE(stress.snaps.at(0).contains("  " + what_if + "   ")) << screen_of(stress.snaps[0]);
}

}  // namespace

// The edges of a loan and of the lists, as the sheets hold them: the
// interest-only months below the term and the term above them; fifty revenue
// streams and no fifty-first.
TEST(WorkbookLists, TheLoanAndTheListsAtTheirEdges) {
  constexpr int kTerm = 4, kInterestOnly = 5;  // the loans sheet's columns
  workbook_assumptions = Assumptions{};
  workbook_assumptions.loans.push_back({"Bank", LoanProgram::other, -1, 1'000'000, 0, 12, 0, 1});
  const Loan &l = workbook_assumptions.loans[0];
  EXPECT_EQ(loans_sheet.store(0, kInterestOnly, "11"), "");
  EXPECT_EQ(l.interest_only_months, 11);
  EXPECT_NE(loans_sheet.store(0, kInterestOnly, "12"), "");  // all the term: refused, kept as it was
  EXPECT_EQ(l.interest_only_months, 11);
  EXPECT_NE(loans_sheet.store(0, kTerm, "11"), "");  // no longer than the interest-only months
  EXPECT_EQ(l.term_months, 12);
  EXPECT_EQ(loans_sheet.store(0, kTerm, "13"), "");
  EXPECT_EQ(l.term_months, 13);

  workbook_assumptions.revenue.assign(revenue_streams_max - 1, RevenueStream{});
  std::string why;
  EXPECT_EQ(revenue_sheet.insert(0, why), 1) << why;
  EXPECT_EQ(workbook_assumptions.revenue.size(), size_t{revenue_streams_max});
  EXPECT_LT(revenue_sheet.insert(0, why), 0);
  EXPECT_EQ(why, "At most 50 revenue streams");
  EXPECT_EQ(workbook_assumptions.revenue.size(), size_t{revenue_streams_max});
  workbook_assumptions = Assumptions{};
}
