// The printed plan: sections, page marks, padding and alignment, written to
// a memory stream with a given page length.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "output/plan_print.h"
#include "output/print_job.h"
#include "plan/plan_record.h"
#include "support.h"

namespace {

// What print_plan_pages writes for the plan with the lines-per-page
// answer; the job as it ends in `ended`.
std::string printout(int answer, PrintJobState *ended = nullptr) {
  char *buf = nullptr;
  size_t size = 0;
  PrintJob job(open_memstream(&buf, &size), answer);
  print_plan_pages(job, plan);
  std::fclose(job.printer_stream);
  if (ended) *ended = job;
  std::string out(buf, size);
  std::free(buf);
  return out;
}

std::vector<int> lines_with(const std::vector<std::string> &lines, const std::string &needle) {
  std::vector<int> out;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(needle) != std::string::npos) out.push_back(static_cast<int>(i));
  return out;
}

void blank_slots() {
  for (auto &m : plan.team) m.name[0] = ' ';
  for (auto &f : plan.funds) f.source[0] = ' ';
}

void add_equipment(int i, int quantity, const char *item, float price) {
  plan.equipment[i].quantity = static_cast<int16_t>(quantity);
  store_text(plan.equipment[i].item, item);
  plan.equipment[i].unit_price = price;
}

void add_advisor(int i, const char *field, const char *name) {
  store_text(plan.advisors[i].specialization, field, true);
  store_text(plan.advisors[i].name, name);
  store_text(plan.advisors[i].title, "Partner");
  store_text(plan.advisors[i].company, "Firm");
}

// Three equipment entries and two advisors, every narrative short.
void short_plan() {
  plan = PlanRecord{};
  store_text(plan.business_name, "Acme");
  plan.structure = 3;
  store_text(plan.mission, "make things.");
  blank_slots();
  store_text(plan.team[0].name, "Ann");
  add_equipment(0, 1, "Lathe", 100);
  add_equipment(1, 2, "Drill", 20);
  add_equipment(2, 3, "Saw", 5);
  add_advisor(0, "Legal", "Bob");
  add_advisor(1, "Banking", "Cy");
  plan.advisor_count = 2;
}

const char *const kHeadings[] = {"PLAN SUMMARY",          "Management Team",     "Management Objectives",
                                 "Source Of Funds",       "Facility Requirements", "Types Or Items Of Equipment",
                                 "Advisors And Or Consultants"};

}  // namespace

TEST(PrintedPlan, HeadingLinesOfAShortPlan) {
  short_plan();
  PrintJob job;
  std::vector<std::string> lines = lines_of(printout(66, &job));
  const int expected[] = {2, 68, 134, 200, 266, 332, 400};
  for (int s = 0; s < 7; ++s) {
    SCOPED_TRACE(kHeadings[s]);
    ASSERT_EQ(lines_with(lines, kHeadings[s]), std::vector<int>{expected[s]});
    const std::string &h = lines[expected[s]];
    EXPECT_EQ(h.find("Page " + std::to_string(s + 1)), 71u);
    EXPECT_EQ(h.size(), 71u + 5 + 1);
  }
  // The advisors section: 4 empty lines, the heading, 2 lines of column
  // headings, two advisors of four lines, one line end and the padding from
  // the section's own count, 15, up to 68.
  EXPECT_EQ(lines.size(), 396u + 4 + 1 + 2 + 2 * 4 + 1 + (68 - 15));
  EXPECT_EQ(job.page_number, 8);
  EXPECT_STREQ(job.page_label, "Page ");
  // The job counted what it wrote: every line end, and the empty lines at the end.
  EXPECT_EQ(job.lines, static_cast<long>(lines.size()));
  EXPECT_EQ(job.blank_lines, 1 + 1 + (68 - 15));  // the last advisor's empty line, its line end, the padding
}

TEST(PrintedPlan, StructureSentences) {
  struct Case {
    int structure;
    std::vector<std::string> lines;  // from line 4: the business name and what follows it
  } cases[] = {
      {0, {"     Acme", "          The mission of the business is make things.  More specifically, "}},
      {1, {"     Acme", "     A Corporation, incorporated in the state of Ohio", "",
           "     The mission of the business is make things.  More specifically, "}},
      {2, {"     Acme", "     A Limited Partnership registered in the state of Ohio",
           "     The managing partner is Dee", "     Note: See Management Team and Biographies", "",
           "     The mission of the business is make things.  More specifically, "}},
      {3, {"     Acme", "     A Sole Proprietorship", "",
           "     The mission of the business is make things.  More specifically, "}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.structure);
    short_plan();
    plan.structure = static_cast<int16_t>(c.structure);
    store_text(plan.state, "Ohio");
    store_text(plan.managing_partner, "Dee");
    std::vector<std::string> lines = lines_of(printout(66));
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lines.at(4 + i), c.lines[i]);
  }
}

TEST(PrintedPlan, BlankFirstTeamAndFundsSlots) {
  short_plan();
  store_text(plan.team[0].name, " ");
  store_text(plan.team[1].name, "Eve Long");
  store_text(plan.team[1].functions, "Sales");
  store_text(plan.team[1].ownership, "25");
  store_text(plan.funds[1].source, "Savings");
  store_text(plan.funds[1].amount, " 12,000");
  store_text(plan.total_funding, " 12,000");
  std::vector<std::string> lines = lines_of(printout(66));
  // Management Team heading on 68; intro, "Percent", the column headings, an
  // empty line, then the empty line of the blank first slot.
  EXPECT_EQ(lines[72].find("Name"), 15u);
  EXPECT_EQ(lines[73], "");
  EXPECT_EQ(lines[74], "");
  EXPECT_EQ(lines[75], "     Eve Long" + std::string(24, ' ') + "Sales" + std::string(30, ' ') + "25");
  EXPECT_EQ(lines[75].find("Sales"), 37u);
  EXPECT_EQ(lines[75].find("25"), 72u);
  // Source Of Funds heading on 200; the source follows the sentence directly.
  EXPECT_EQ(lines[202], "     Sources of the necessary funds for financing the business are as follows:");
  EXPECT_EQ(lines[203], "          Savings" + std::string(38, ' ') + " 12,000");
  EXPECT_EQ(lines[203].find("12,000"), 56u);
  EXPECT_EQ(lines[207].find("Total Funds:"), 40u);
  EXPECT_EQ(lines[207].substr(55), " 12,000");
}

TEST(PrintedPlan, FiftiethEquipmentEntryStartsAPage) {
  short_plan();
  for (int i = 0; i < 50; ++i) add_equipment(i, i + 1, ("Item " + std::to_string(i + 1)).c_str(), 1.5f);
  std::vector<std::string> lines = lines_of(printout(66));
  std::vector<int> headings = lines_with(lines, "Types Or Items Of Equipment");
  ASSERT_EQ(headings.size(), 2u);
  EXPECT_EQ(headings[0], 332);
  // 49 entries, then the page is filled from line count 55 to 68.
  EXPECT_EQ(headings[1], 332 + 2 + 49 + 13);
  EXPECT_EQ(lines[headings[1]].find("Page 7"), 71u);
  EXPECT_EQ(lines[headings[1] + 1].find("Quantity"), 1u);
  EXPECT_EQ(lines[headings[1] + 2].substr(0, 18), "      50     Item ");
  EXPECT_EQ(lines_with(lines, "Item 49").size(), 1u);
  EXPECT_EQ(lines_with(lines, "Advisors And Or Consultants"), std::vector<int>{headings[1] + 3 + (68 - 7) + 4});
}

TEST(PrintedPlan, EquipmentColumns) {
  short_plan();
  add_equipment(0, 1, "Lathe", 1234.5f);
  add_equipment(1, 12, "A longer item name", 9.99f);
  add_equipment(2, 150, "Screws", 0.05f);
  add_equipment(3, 0, "not in the list", 7);
  std::vector<std::string> lines = lines_of(printout(66));
  const char *items[] = {"Lathe", "A longer item name", "Screws"};
  const char *prices[] = {"1234.50", "9.99", "0.05"};
  const char *quantities[] = {"1", "12", "150"};
  for (int i = 0; i < 3; ++i) {
    const std::string &l = lines[334 + i];
    SCOPED_TRACE(l);
    EXPECT_EQ(l.find(items[i]), 13u);
    EXPECT_EQ(l.find('.'), 54u);
    EXPECT_EQ(l.substr(l.size() - std::strlen(prices[i])), prices[i]);
    EXPECT_EQ(l.find(quantities[i]), 8 - std::strlen(quantities[i]));
  }
  EXPECT_EQ(lines[337], "");
  EXPECT_TRUE(lines_with(lines, "not in the list").empty());
}

TEST(PrintedPlan, ThirteenAdvisors) {
  short_plan();
  for (int i = 0; i < 13; ++i) add_advisor(i, SpecializationNames[i], ("Adv" + std::to_string(i + 1)).c_str());
  plan.advisor_count = 13;
  std::vector<std::string> lines = lines_of(printout(66));
  std::vector<int> headings = lines_with(lines, "Advisors And Or Consultants");
  ASSERT_EQ(headings.size(), 2u);
  EXPECT_EQ(headings[0], 400);
  // 7 lines of heading, 12 advisors of 4 lines, padding from 55 to 68, 4 empty lines.
  EXPECT_EQ(headings[1], 400 + 3 + 48 + 13 + 4);
  EXPECT_EQ(lines[headings[1]].find("Page 8"), 71u);
  for (int i = 0; i < 13; ++i) {
    std::string name = " Adv" + std::to_string(i + 1);
    int found = 0;
    for (const std::string &l : lines)
      if (l.size() == 34 + name.size() && l.ends_with(name)) ++found;
    EXPECT_EQ(found, 1) << name;
  }
  EXPECT_EQ(lines[headings[1] + 3], "     13    Government              Adv13");
  EXPECT_EQ(lines[403], "     1     Accounting              Adv1");
  EXPECT_EQ(lines[404], std::string(35, ' ') + "Partner");
  EXPECT_EQ(lines[405], std::string(35, ' ') + "Firm ");
  EXPECT_EQ(lines[406], "");
}

// Only a count of 0 leaves the advisors out: a negative one (a damaged or
// foreign file) prints the section's page with its headings and no advisor.
TEST(PrintedPlan, NegativeAdvisorCountPrintsTheHeadingsAlone) {
  short_plan();
  plan.advisor_count = -3;
  std::vector<std::string> lines = lines_of(printout(66));
  EXPECT_EQ(lines_with(lines, "Advisors And Or Consultants"), std::vector<int>{400});
  EXPECT_EQ(lines[400].find("Page 7"), 71u);
  EXPECT_EQ(lines[401], " Advisor No    Field");
  EXPECT_TRUE(lines_with(lines, "Bob").empty());
  // 4 empty lines, the heading, the column headings, one line end, the padding from 7 to 68.
  EXPECT_EQ(lines.size(), 396u + 4 + 1 + 2 + 1 + (68 - 7));
}

TEST(PrintedPlan, FullSpecializationFieldIsReadToItsSize) {
  short_plan();
  add_advisor(0, "Information Services", "Bob");
  std::vector<std::string> lines = lines_of(printout(66));
  EXPECT_EQ(lines[403], "     1     Information Services    Bob");
}

TEST(PrintedPlan, ProfitAndLossColumns) {
  short_plan();
  store_text(plan.profit[0], "-  1,234");
  store_text(plan.profit[1], "  5,000");
  store_text(plan.profit[2], "-     50");
  std::vector<std::string> lines = lines_of(printout(66));
  int first = lines_with(lines, "First Year").at(0);
  EXPECT_EQ(lines[first].substr(41), "    -  1,234");
  EXPECT_EQ(lines[first + 1].substr(36), std::string(10, ' ') + "  5,000");
  EXPECT_EQ(lines[first + 2].substr(35), "          -     50");
  store_text(plan.profit[1], "-  5,000");
  lines = lines_of(printout(66));
  EXPECT_EQ(lines[first + 1].substr(36), "         -  5,000");
  EXPECT_EQ(lines[first + 1].find('-'), 45u);
}

TEST(PrintedPlan, PageTooShortForPadding) {
  short_plan();
  store_text(plan.team[0].functions, "Owner");
  store_text(plan.team[0].ownership, "99");
  std::string text = printout(0);
  std::vector<std::string> lines = lines_of(text);
  // The team ends without a line end: the next heading follows on its line.
  EXPECT_EQ(lines_with(lines, "99" + std::string(30, ' ') + "Management Objectives").size(), 1u);
  // Every section is there once and no line is padding.
  for (const char *h : kHeadings) EXPECT_EQ(lines_with(lines, h).size(), 1u) << h;
  // The longest run of line ends left is the four that open the advisors
  // section, after the line end of the last equipment entry.
  EXPECT_EQ(text.find("\n\n\n\n\n\n"), std::string::npos);
}

TEST(PrintedPlan, NarrativeContinuedAtLineSixty) {
  char *buf = nullptr;
  size_t size = 0;
  PrintJob job(open_memstream(&buf, &size), 66);
  job.page_number = 4;
  job.text_row = 59;
  job.text_col = 60;
  TextBlock text = {};
  std::strcpy(text, "alpha beta gamma delta epsilon zeta eta theta");
  print_text(job, text);
  std::fclose(job.printer_stream);
  std::vector<std::string> lines = lines_of(std::string(buf, size));
  std::free(buf);
  // "beta" passes column 67; the blank after it breaks the line (count 60)
  // and is written after the one-blank indent. The next character finds the
  // count at 60: 7 line ends, the page mark alone, and the text goes on.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "alpha beta");
  EXPECT_EQ(lines[1], "  ");
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(lines[i], "") << i;
  EXPECT_EQ(lines[8], std::string(70, ' ') + "Page 4");
  EXPECT_EQ(lines[9], "gamma delta epsilon zeta eta theta");
  EXPECT_EQ(job.text_row, 2);
  EXPECT_EQ(job.page_number, 5);
}

TEST(PrintedPlan, NarrativesAreCapitalisedInThePlan) {
  short_plan();
  store_text(plan.uniqueness, "it works. yes i do");
  std::string text = printout(66);
  EXPECT_NE(text.find("This situation is unique because it works. Yes I do"), std::string::npos);
  EXPECT_STREQ(plan.uniqueness, "it works. Yes I do");
}

TEST(PrintedPlan, FullNarrativeStaysInItsField) {
  short_plan();
  std::memset(plan.mission, 'm', sizeof plan.mission);  // no terminator
  std::memset(plan.mission_detail, 'd', sizeof plan.mission_detail);
  std::string text = printout(66);
  EXPECT_NE(text.find("is " + std::string(700, 'm') + "\n  More specifically " + std::string(700, 'd') + "\n"),
            std::string::npos);
}

TEST(PrintedPlan, ConnectiveByMissionEnd) {
  struct Case {
    int length;               // of a mission without blanks, from column 36
    std::string end_of_line;  // how the mission's line ends
    std::string next_line;    // the line after it, when the connective breaks the line
  } cases[] = {
      {4, "xxxx  More specifically, ddd", ""},
      {24, "x More", " specifically ddd"},  // column 60 takes the rule of 61-65
      {25, "x More", " specifically ddd"},
      {29, "x More", " specifically ddd"},
      {30, "x More", " specifically ddd"},     // column 66
      {31, "x", "  More specifically ddd"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    short_plan();
    store_text(plan.mission, std::string(c.length, 'x'));
    store_text(plan.mission_detail, "ddd");
    std::vector<std::string> lines = lines_of(printout(66));
    const std::string &l = lines[7];
    ASSERT_GE(l.size(), c.end_of_line.size());
    EXPECT_EQ(l.substr(l.size() - c.end_of_line.size()), c.end_of_line);
    if (!c.next_line.empty()) {
      EXPECT_EQ(lines[8], c.next_line);
    }
  }
}

TEST(PrintedPlan, AnyPlanBytes) {
  // Every field full to its last byte, every count at its largest, and the
  // same with negative counts (the advisors' page with no one on it).
  for (int byte : {0x77, 0xFF, 0x00}) {
    SCOPED_TRACE(byte);
    std::memset(&plan, byte, sizeof plan);
    std::vector<std::string> lines = lines_of(printout(66));
    for (int s = 0; s < 6; ++s) EXPECT_FALSE(lines_with(lines, kHeadings[s]).empty()) << kHeadings[s];
    EXPECT_EQ(lines_with(lines, kHeadings[6]).size(), byte == 0x77 ? 2u : byte == 0xFF ? 1u : 0u);
  }
}

// Where each subject starts, as plan_subject_pages reports it, is the page
// of the last page mark before the subject's first line in the printout,
// for plans whose long narratives, equipment and advisors push the
// sections onto later pages; and reporting it leaves the plan as it was.
TEST(PrintedPlan, SubjectStartPagesAgreeWithThePrintout) {
  struct Start {
    int subject;
    const char *first_line;
  };
  const Start starts[] = {{0, "PLAN SUMMARY"},          {1, "This situation is unique because"},
                          {4, "Management Team"},       {5, "Management Objectives"},
                          {6, "Strict adherence"},      {7, "Source Of Funds"},
                          {8, "Facility Requirements"}, {9, "Types Or Items Of Equipment"},
                          {11, "Advisors And Or Consultants"}};
  std::string long_text;
  while (long_text.size() < 699) long_text += "words upon words ";
  long_text.resize(699);
  for (int variant = 0; variant < 16; ++variant) {
    for (int lines_per_page : {66, 40}) {
      SCOPED_TRACE(std::to_string(variant) + " at " + std::to_string(lines_per_page));
      short_plan();
      if (variant & 1)
        for (TextBlock *t : {&plan.mission, &plan.mission_detail, &plan.marketing_plans, &plan.uniqueness})
          store_text(*t, long_text);
      if (variant & 2) store_text(plan.management_objectives, long_text);
      if (variant & 4)
        for (int i = 0; i < 60; ++i) add_equipment(i, 1, "Bench", 10);
      plan.advisor_count = variant & 8 ? 0 : 2;
      PlanRecord before = plan;
      PlanPages pages = plan_subject_pages(plan, lines_per_page);
      ASSERT_EQ(std::memcmp(&before, &plan, sizeof plan), 0);

      std::vector<std::string> lines = lines_of(printout(lines_per_page));
      for (int s = 0; s < contents_slots; ++s) {
        const Start *start = nullptr;
        for (const Start &st : starts)
          if (st.subject == s && (s != 11 || plan.advisor_count > 0)) start = &st;
        SCOPED_TRACE(ContentsSubjects[s]);
        if (!start) {
          EXPECT_EQ(pages[s], 0);
          continue;
        }
        std::vector<int> at = lines_with(lines, start->first_line);
        ASSERT_FALSE(at.empty());
        int page = 0;
        for (int i = 0; i <= at[0]; ++i) {
          size_t mark = lines[i].rfind("Page ");
          if (mark != std::string::npos) page = std::atoi(lines[i].c_str() + mark + 5);
        }
        EXPECT_EQ(pages[s], page);
        if (variant == 0 && lines_per_page == 66) {
          const int short_plan_pages[] = {1, 1, 0, 0, 2, 3, 3, 4, 5, 6, 0, 7};
          EXPECT_EQ(pages[s], short_plan_pages[s]);
        }
      }
    }
  }
}
