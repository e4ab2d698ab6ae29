// The plan on screen: the eleven screens of show_plan (in-process, the plan
// set directly) and the plan display menu (the real program).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "output/display.h"
#include "plan/plan_record.h"
#include "support.h"

namespace {

// A plan with one equipment entry, no jobs and no advisors.
void display_plan() {
  // The plan is one global record that show_plan reads, so a test calls this before setting its
  // own fields; without the reset, jobs, advisors or text left by an earlier test would change the
  // number of screens.
  plan = PlanRecord{};
  // The reset leaves zero bytes in these fields. Each team and funds slot gets a blank as its
  // first character instead, and a test then fills in the slots it wants shown.
  for (auto &m : plan.team) m.name[0] = ' ';
  for (auto &f : plan.funds) f.source[0] = ' ';
  store_text(plan.mission, "abcd");
  store_text(plan.mission_detail, "detail");
  // Only entry 0 gets a quantity, so the equipment list ends at entry 1, whose quantity is still
  // 0, and takes a single screen.
  plan.equipment[0].quantity = 1;
  store_text(plan.equipment[0].item, "Desk");
  plan.equipment[0].unit_price = 100;
}

// Runs show_plan with a key for every wait: the screen at each wait.
std::vector<Snapshot> shown() {
  std::string keys;
  // Each pair takes a snapshot and then answers one wait with k, so a screen is recorded just
  // before it is left. Sixty pairs are far more than the 10 to 12 screens the tests count, and
  // pairs left over add no snapshot, which is why exact sizes can be asserted.
  for (int i = 0; i < 60; ++i) keys += "{Snap}k";
  // The harness has to exist before show_plan runs, as it supplies the keys, and has to outlive
  // it, as the snapshots are read from it afterwards.
  ScriptHarness h(keys);
  try {
    // A display that waits more than 60 times ends in the handler below as a test failure with a
    // message; the snapshots taken until then are still returned.
    show_plan();
  } catch (const ScriptExhausted &) {
    ADD_FAILURE() << "the display waited for more keys than the test gave";
  }
  std::vector<Snapshot> out;
  // One dump is expected in each snapshot string, hence at(0), which throws if the parse gives
  // none.
  for (const std::string &s : h.sp->snapshots()) out.push_back(parse_dump(s).at(0));
  return out;
}

// The screens of a plan without jobs, by name.
enum ScreenIndex { kMission, kMarket, kCompetition, kTeam, kObjectives, kProfit, kFunds, kFacilities, kEquipment };

void add_equipment(int i, int quantity, const std::string &item, float price) {
  // A quantity of 0 matters here: in an entry after the first it ends the list.
  plan.equipment[i].quantity = static_cast<int16_t>(quantity);
  store_text(plan.equipment[i].item, item);
  plan.equipment[i].unit_price = price;
}

void add_advisors(int n) {
  // Entries are filled from 0 but numbered from 1 in their texts, so entry 0 reads "Name 1". n may
  // exceed neither the plan's advisor slots nor the list of specialization names.
  for (int i = 0; i < n; ++i) {
    Advisor &a = plan.advisors[i];
    store_text(a.specialization, SpecializationNames[i], true);
    store_text(a.name, "Name " + std::to_string(i + 1));
    store_text(a.title, "Title " + std::to_string(i + 1));
    store_text(a.company, "Company " + std::to_string(i + 1));
  }
  // The count, not the filled entries, decides how many advisors are shown, so a test that wants a
  // different count sets it after this call.
  plan.advisor_count = static_cast<int16_t>(n);
}

}  // namespace

// One job and one advisor complete the set: nine screens from mission to equipment, then jobs at
// index 9 and advisors at index 10.
TEST(Display, ElevenScreensInOrder) {
  display_plan();
  // A first wage other than 0 is what brings in the jobs screen.
  plan.jobs[0].monthly_wage = 1500;
  plan.jobs[0].number_required = 2;
  store_text(plan.jobs[0].description, "Clerk");
  add_advisors(1);
  std::vector<Snapshot> s = shown();
  // A wrong count stops the test here, since the lines below index s up to 10.
  ASSERT_EQ(s.size(), 11u);
  const char *marks[] = {"The mission of the business is ",
                         "Market Definition",
                         "Competition",
                         "It is anticipated the following people will be part of the management team:",
                         "The objective of the management team is ",
                         "Profit or (-) Loss",
                         "It is anticipated the companies funds will come from the following:",
                         "Facility Requirements: ",
                         "Types Or Items Of Equipment",
                         "Number Of Different Jobs ",
                         "Advisors And Or Consultants"};
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(s[i].contains(marks[i])) << i;
  // The wording of the prompt depends on the screen: the first eight, mission to facilities, put
  // 'Enter' in quotes, equipment takes any key, and advisors names Enter without quotes.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s[i].text(27, 23, 25), "Press 'Enter' To Continue") << i;
  EXPECT_EQ(s[kEquipment].text(27, 23, 25), "Press Any Key To Continue");
  EXPECT_EQ(s[10].text(27, 23, 23), "Press Enter To Continue");
  EXPECT_EQ(s[kMarket].text(31, 2, 17), "Market Definition");
  EXPECT_EQ(s[kMarket].text(5, 4, 39), "The primary market for the business is ");
  EXPECT_EQ(s[kMarket].text(5, 6, 24), "The market potential is ");
  EXPECT_EQ(s[kCompetition].text(35, 2, 11), "Competition");
  EXPECT_EQ(s[kFunds].text(20, 20, 12), "Total Funds:");
  EXPECT_EQ(s[kFacilities].text(3, 3, 23), "Facility Requirements: ");
  // Every screen is cleared to the colour pair first.
  EXPECT_EQ(s[kCompetition].attr(0, 0), 0x1E);
  // The last cell of the 80 by 25 screen; together with the first cell above it shows that the
  // colour reaches both far corners.
  EXPECT_EQ(s[kCompetition].attr(79, 24), 0x1E);
}

// The mission starts at column 36, so its length fixes where it ends, and that column decides the
// layout of the connective: whole on row 1, split after " More", or whole on row 2. The detail
// text follows straight after it.
TEST(Display, ConnectiveByMissionEnd) {
  struct Case {
    // 36 plus this length is the column after the mission: 4 gives 40, 24 gives 60, 30 gives 66,
    // and 34 gives 70, where the connective starts on row 2 instead.
    int length;  // of a mission without blanks, from column 36
    int row, col;
    std::string text;       // the connective at (col, row)
    // Where the detail text must begin: in the first case 20 characters of connective from column
    // 40 lead to column 60, in the last 19 characters from column 1 lead to column 20.
    int detail_row, detail_col;
  } cases[] = {
      {4, 1, 40, " More specifically, ", 1, 60},
      {24, 1, 60, " More", 2, 15},  // column 60 takes the rule of 61-65
      {27, 1, 63, " More", 2, 15},
      {30, 1, 66, " More", 2, 15},  // so does column 66
      {34, 2, 1, " More specifically ", 2, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    // Set up afresh for each case, as showing a plan can change its text; MissionScreenSentences
    // pins one such change.
    display_plan();
    store_text(plan.mission, std::string(c.length, 'x'));
    Snapshot s = shown().at(kMission);
    EXPECT_EQ(s.text(36, 1, c.length), std::string(c.length, 'x'));
    EXPECT_EQ(s.text(c.col, c.row, static_cast<int>(c.text.size())), c.text);
    // Column 15 marks the split cases: " More" ends row 1, and the other word with two blanks
    // fills columns 1 to 14 of row 2.
    if (c.detail_col == 15) {
      EXPECT_EQ(s.text(1, 2, 14), "specifically  ");
    }
    EXPECT_EQ(s.text(c.detail_col, c.detail_row, 6), "detail");
  }
}

TEST(Display, MissionScreenSentences) {
  display_plan();
  // The small m after the full stop is deliberate: the display is expected to raise it to a
  // capital.
  store_text(plan.marketing_plans, "to sell. more");
  store_text(plan.uniqueness, "u");
  Snapshot s = shown().at(kMission);
  // The sentence runs over two rows: 72 characters from column 5 reach column 76, and the plan's
  // own words follow on row 4 from column 2.
  EXPECT_EQ(s.text(5, 3, 72), "This will be accomplished in part by the marketing strategy. The Company");
  EXPECT_EQ(s.text(2, 4, 19), "plans to sell. More");
  EXPECT_EQ(s.text(5, 6, 34), "This situation is unique because u");
  EXPECT_STREQ(plan.marketing_plans, "to sell. More");  // the capital stays in the plan
}

TEST(Display, FullNarrativeStaysInItsField) {
  display_plan();
  // With the field filled to its last byte, the display can't rely on a terminator and has to stop
  // at the field's size.
  std::memset(plan.competition, 'c', sizeof plan.competition);  // no terminator
  Snapshot s = shown().at(kCompetition);
  int shown_chars = 0;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) shown_chars += s.ch(c, r) == "c";
  // Counting cells works because the heading "Competition" and the prompt's "Continue" have only a
  // capital C, so a small c on this screen comes from the field.
  EXPECT_EQ(shown_chars, 700);
}

// Slots 1 and 3 are filled, and their names land on rows 10 and 12, two apart like the slots; row
// 8 stays empty.
TEST(Display, TeamSlots) {
  display_plan();
  store_text(plan.team[1].name, "Eve");
  store_text(plan.team[1].functions, "Sales");
  store_text(plan.team[1].ownership, "100", true);
  store_text(plan.team[3].name, "Max");
  // A name that begins with a tab is left off the screen, though letters follow it.
  store_text(plan.team[4].name, "\tTab");
  Snapshot s = shown().at(kTeam);
  EXPECT_EQ(s.text(15, 5, 4), "Name");
  EXPECT_EQ(s.text(45, 5, 11), "Function(s)");
  EXPECT_EQ(s.text(68, 5, 7), "Percent");
  EXPECT_EQ(s.text(68, 6, 9), "Ownership");
  EXPECT_EQ(s.row(8), std::string(80, ' '));
  EXPECT_EQ(s.text(5, 10, 3), "Eve");
  EXPECT_EQ(s.text(40, 10, 5), "Sales");
  EXPECT_EQ(s.text(72, 10, 4), "100 ");
  EXPECT_EQ(s.text(5, 12, 3), "Max");
  EXPECT_FALSE(s.contains("Tab"));
}

TEST(Display, ProfitAndLossColumns) {
  display_plan();
  store_text(plan.profit[0], "  1,234");
  // The figures are stored as finished text: seven characters for a profit, and one more for the
  // minus sign of a loss.
  store_text(plan.profit[1], "-  5,000");
  store_text(plan.profit[2], "     12");
  Snapshot s = shown().at(kProfit);
  EXPECT_EQ(s.text(25, 8, 16), "First Year     $");
  EXPECT_EQ(s.text(45, 8, 7), "  1,234");
  // A loss starts one column further left, at 44, so that its digits still end at column 51 under
  // those of a profit.
  EXPECT_EQ(s.text(44, 10, 8), "-  5,000");
  EXPECT_EQ(s.text(45, 12, 7), "     12");
  EXPECT_EQ(s.text(5, 3, 67), "Strict adherence to this business plan, yet allowing for adjustment");
  EXPECT_EQ(s.text(1, 4, 44), "as needed, will yield the following results:");
}

TEST(Display, FundsSlots) {
  display_plan();
  store_text(plan.funds[0].source, "Bank");
  store_text(plan.funds[0].amount, "  5,000");
  store_text(plan.funds[2].source, "Savings");
  store_text(plan.funds[2].amount, "    500");
  // The total is a text field of its own, set here to agree with the two amounts: 5,000 + 500.
  store_text(plan.total_funding, "  5,500");
  Snapshot s = shown().at(kFunds);
  EXPECT_EQ(s.text(10, 5, 4), "Bank");
  EXPECT_EQ(s.text(60, 5, 7), "  5,000");
  EXPECT_EQ(s.text(10, 7, 7), "Savings");
  // The total stands in the same columns as the amounts above it, 60 to 66.
  EXPECT_EQ(s.text(60, 20, 7), "  5,500");
}

// Entry 0 is drawn even with a quantity of 0. After it, the first entry with quantity 0 ends the
// list, so entry 2 stays hidden although its quantity is 5.
TEST(Display, EquipmentEntryZeroAlwaysShown) {
  display_plan();
  add_equipment(0, 0, "Nothing yet", 0);
  add_equipment(1, 0, "Hidden", 1);
  add_equipment(2, 5, "After the end", 1);
  Snapshot s = shown().at(kEquipment);
  EXPECT_EQ(s.text(7, 5, 1), "0");
  EXPECT_EQ(s.text(12, 5, 11), "Nothing yet");
  EXPECT_EQ(s.text(58, 5, 4), "0.00");
  EXPECT_EQ(s.row(6), std::string(80, ' '));
  EXPECT_FALSE(s.contains("Hidden"));
  EXPECT_FALSE(s.contains("After the end"));
}

TEST(Display, EquipmentOverTwoScreens) {
  display_plan();
  // Quantities run from 1 to 17, so no zero ends the list early and entry 17 has to go to a second
  // screen.
  for (int i = 0; i < 17; ++i) add_equipment(i, i + 1, "Item " + std::to_string(i + 1), 2.5f);
  std::vector<Snapshot> s = shown();
  // Eight screens before equipment, two for equipment and one for the missing advisors make 11;
  // jobs are skipped.
  ASSERT_EQ(s.size(), 11u);
  const Snapshot &first = s[kEquipment], &second = s[kEquipment + 1];
  EXPECT_EQ(first.text(26, 1, 27), "Types Or Items Of Equipment");  // centred
  EXPECT_EQ(first.attr(26, 1), 0x1F);
  EXPECT_EQ(first.text(1, 3, 8), "Quantity");
  EXPECT_EQ(first.text(27, 3, 4), "Item");
  EXPECT_EQ(first.text(50, 3, 12), "Price Each $");
  // Sixteen entries fit on a screen, on rows 5 to 20, so the seventeenth starts again at row 5 of
  // the next.
  EXPECT_EQ(first.text(12, 20, 7), "Item 16");
  EXPECT_EQ(first.text(27, 23, 25), "Press Any Key To Continue");
  EXPECT_FALSE(first.contains("Item 17"));
  // The longer title is centred anew: 39 characters leave 41 of 80, so it starts at column 20,
  // where the first screen's 27 characters start at 26.
  EXPECT_EQ(second.text(20, 1, 39), "Types Or Items Of Equipment - Continued");
  EXPECT_EQ(second.attr(20, 1), 0x1F);
  EXPECT_EQ(second.text(1, 3, 8), "Quantity");
  EXPECT_EQ(second.text(6, 5, 2), "17");
  EXPECT_EQ(second.text(12, 5, 7), "Item 17");
  EXPECT_EQ(second.row(6), std::string(80, ' '));
}

TEST(Display, EquipmentPriceColumns) {
  display_plan();
  // 1234.5 and 0.5 are exact in binary, so the two decimals shown don't depend on rounding.
  add_equipment(0, 12, "Lathe", 1234.5f);
  add_equipment(1, 1, "Pen", 0.5f);
  Snapshot s = shown().at(kEquipment);
  EXPECT_EQ(s.text(5, 5, 3), " 12");
  // Prices are right-aligned over columns 54 to 61: eight characters hold " 1234.50", and "0.50"
  // begins at column 58.
  EXPECT_EQ(s.text(54, 5, 8), " 1234.50");
  EXPECT_EQ(s.text(62, 5, 1), " ");
  EXPECT_EQ(s.text(58, 6, 4), "0.50");
}

TEST(Display, JobsSkippedWhenTheFirstWageIsZero) {
  display_plan();
  // Only the second job has a wage; the zero left in the first one skips the jobs screen as a
  // whole, so the count is 10 and not 11.
  plan.jobs[1].monthly_wage = 900;
  store_text(plan.jobs[1].description, "Later job");
  std::vector<Snapshot> s = shown();
  ASSERT_EQ(s.size(), 10u);
  for (const Snapshot &shot : s) EXPECT_FALSE(shot.contains("Number Of Different Jobs"));
  EXPECT_TRUE(s.back().contains("There Are No Advisors Listed In Database To Display"));
}

TEST(Display, TwoJobs) {
  display_plan();
  plan.jobs[0] = {};
  store_job(plan.jobs[0], "Manager", 3500, 1);
  store_job(plan.jobs[1], "Helper", 80, 12);
  Snapshot s = shown().at(9);
  EXPECT_EQ(s.text(27, 2, 25), "Number Of Different Jobs ");
  EXPECT_EQ(s.attr(27, 2), 0x1F);
  EXPECT_EQ(s.text(6, 3, 15), "Job Description");
  EXPECT_EQ(s.text(32, 3, 14), "Monthly Wage $");
  EXPECT_EQ(s.text(55, 3, 15), "Number Required");
  EXPECT_EQ(s.text(1, 5, 7), "Manager");
  EXPECT_EQ(s.text(35, 5, 5), " 3500");
  // The number required is left-aligned from column 61, while the wage is right-aligned and ends
  // at column 39.
  EXPECT_EQ(s.text(61, 5, 2), "1 ");
  EXPECT_EQ(s.text(37, 6, 3), " 80");
  EXPECT_EQ(s.text(61, 6, 2), "12");
  // The prompt comes three rows below the last job, here row 6 + 3 = 9. A full screen ends at row
  // 20, which puts it on row 23.
  EXPECT_EQ(s.text(27, 9, 25), "Press Any Key To Continue");
  EXPECT_EQ(s.row(23), std::string(80, ' '));
}

TEST(Display, SeventeenJobsOverTwoScreens) {
  display_plan();
  for (int i = 0; i < 17; ++i) {
    store_text(plan.jobs[i].description, "Job " + std::to_string(i + 1));
    plan.jobs[i].monthly_wage = static_cast<int16_t>(100 + i);
    plan.jobs[i].number_required = 1;
  }
  std::vector<Snapshot> s = shown();
  // Nine screens up to equipment, two for the jobs and one for the missing advisors.
  ASSERT_EQ(s.size(), 12u);
  const Snapshot &first = s[9], &second = s[10];
  EXPECT_EQ(first.text(1, 20, 6), "Job 16");
  EXPECT_EQ(first.text(27, 23, 25), "Press Any Key To Continue");
  EXPECT_FALSE(first.contains("Job 17"));
  EXPECT_EQ(second.text(22, 2, 36), "Number Of Different Jobs - Continued");
  EXPECT_EQ(second.attr(22, 2), 0x1F);
  EXPECT_EQ(second.text(6, 3, 15), "Job Description");
  EXPECT_EQ(second.text(1, 5, 6), "Job 17");
  EXPECT_EQ(second.text(37, 5, 3), "116");
  EXPECT_EQ(second.text(27, 8, 25), "Press Any Key To Continue");
  EXPECT_FALSE(second.contains("Job 16"));
}

TEST(Display, SixAdvisorsOverTwoScreens) {
  display_plan();
  add_advisors(6);
  std::vector<Snapshot> s = shown();
  // Nine screens up to equipment, no jobs, and two for advisors, as five fit on one.
  ASSERT_EQ(s.size(), 11u);
  const Snapshot &first = s[9], &second = s[10];
  EXPECT_EQ(first.text(26, 1, 27), "Advisors And Or Consultants");
  EXPECT_EQ(first.text(1, 2, 10), "Advisor No");
  EXPECT_EQ(first.text(15, 2, 5), "Field");
  for (int i = 0; i < 5; ++i) {
    // Each advisor takes four rows, three of text and one between: the numbers stand on rows 3, 7,
    // 11, 15 and 19, and the fifth company ends on row 21, above the prompt.
    int l = 3 + 4 * i;
    EXPECT_EQ(first.text(5, l, 1), std::to_string(i + 1));
    EXPECT_EQ(first.text(11, l, static_cast<int>(std::strlen(SpecializationNames[i]))), SpecializationNames[i]);
    EXPECT_EQ(first.text(35, l, 6), "Name " + std::to_string(i + 1));
    EXPECT_EQ(first.text(35, l + 1, 7), "Title " + std::to_string(i + 1));
    EXPECT_EQ(first.text(35, l + 2, 9), "Company " + std::to_string(i + 1));
  }
  EXPECT_EQ(first.text(27, 23, 23), "Press Enter To Continue");
  EXPECT_FALSE(first.contains("Name 6"));
  EXPECT_EQ(second.text(26, 1, 27), "Advisors And Or Consultants");
  EXPECT_EQ(second.text(5, 3, 1), "6");
  EXPECT_EQ(second.text(11, 3, 13), "Manufacturing");
  EXPECT_EQ(second.text(35, 3, 6), "Name 6");
  EXPECT_EQ(second.text(27, 23, 23), "Press Enter To Continue");
  // The trailing blank makes this match the name "Name 1" alone and not a longer number that
  // starts with 1.
  EXPECT_FALSE(second.contains("Name 1 "));
}

TEST(Display, NoAdvisors) {
  display_plan();
  Snapshot s = shown().back();
  EXPECT_EQ(s.text(15, 12, 51), "There Are No Advisors Listed In Database To Display");
  // The prompt follows the message on the next row, not on row 23 as under the advisor list.
  EXPECT_EQ(s.text(27, 13, 23), "Press Enter To Continue");
  EXPECT_FALSE(s.contains("Advisors And Or Consultants"));
  EXPECT_FALSE(s.contains("Press 'Enter'"));
}

// A negative count is not "no advisors": the headings, no one, the prompt.
TEST(Display, NegativeAdvisorCountShowsTheHeadingsAlone) {
  display_plan();
  // Two advisors are filled in first, so the absence of "Name 1" shows that the count governs the
  // list.
  add_advisors(2);
  plan.advisor_count = -1;
  Snapshot s = shown().back();
  EXPECT_EQ(s.text(26, 1, 27), "Advisors And Or Consultants");
  EXPECT_EQ(s.text(1, 2, 10), "Advisor No");
  EXPECT_EQ(s.text(27, 23, 23), "Press Enter To Continue");
  EXPECT_FALSE(s.contains("There Are No Advisors"));
  EXPECT_FALSE(s.contains("Name 1"));
}

TEST(Display, AnyPlanBytes) {
  // Every field full to its last byte, every count at its largest.
  std::memset(&plan, 'w', sizeof plan);
  // In a 16-bit count two 'w' bytes make 0x7777, or 30583. A display that followed such a count at
  // five advisors a screen would use up the 60 keys of shown() and fail.
  std::vector<Snapshot> s = shown();
  EXPECT_TRUE(s.back().contains("Advisors And Or Consultants"));
  std::memset(&plan, 0xFF, sizeof plan);  // a count of -1: the headings and no one
  s = shown();
  EXPECT_TRUE(s.back().contains("Advisors And Or Consultants"));
  EXPECT_FALSE(s.back().contains("There Are No Advisors Listed In Database To Display"));
}

TEST(DisplayScenario, OpenedPlanShownThroughTheMenu) {
  TempDir dir;
  display_plan();
  store_text(plan.mission, "to make things. it works");
  // The plan file is the bytes of the record as they lie in memory, so test and program must share
  // one layout of PlanRecord.
  write_file(dir / "ACME.TXT", std::string(reinterpret_cast<const char *>(&plan), sizeof plan));
  // From the main menu 3 opens the display menu and 1 picks the screen; the second snapshot is
  // taken before any k, so it holds the mission screen.
  std::string keys = to_menu + "{Snap}31ACME{Enter}y{Snap}";
  for (int i = 0; i < 10; ++i) keys += "k";  // the ten screens of a plan without jobs
  keys += "{Snap}8x";
  RunResult r = run_planwork(keys, {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_TRUE(r.snaps[0].contains("BUSINESS PLAN MENU"));
  EXPECT_EQ(r.snaps[1].text(36, 1, 24), "to make things. It works");
  EXPECT_TRUE(r.snaps[2].contains("BUSINESS PLAN MENU"));
}

// {Down}{Enter} picks the second line, the printout, and {Esc} gives up the open that follows. The
// last part, 33, enters the display menu again and leaves it by its third line.
TEST(DisplayScenario, MenuTitleAndAbandonedOpen) {
  TempDir dir;
  RunResult r = run_planwork(to_menu + "3{Snap}{Down}{Enter}{Esc}{Snap}33{Snap}8x", {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  const Snapshot &menu = r.snaps[0];
  EXPECT_TRUE(menu.contains("    Select Type Display      "));
  EXPECT_TRUE(menu.contains("    1. Display On Screen         "));
  EXPECT_TRUE(menu.contains("    2. Print A Hard Copy         "));
  EXPECT_TRUE(menu.contains("    3. Return To Main Menu       "));
  EXPECT_TRUE(r.snaps[1].contains("BUSINESS PLAN MENU"));
  EXPECT_TRUE(r.snaps[2].contains("BUSINESS PLAN MENU"));
  // The abandoned open must not leave a printout behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "printout.txt"));
}
