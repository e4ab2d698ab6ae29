#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "contents/contents.h"
#include "output/printer_device.h"
#include "plan/plan_record.h"
#include "support.h"

namespace {

struct Printout {
  std::vector<std::string> lines;
  bool ends_with_newline = false;
};

// Prints the table with the given subjects included (at page 10 + subject)
// and the others deleted or never asked, `lines` answering the lines-per-page
// question.
Printout print_table(const std::vector<int> &included, const std::string &lines) {
  PlanRecord saved = plan;
  std::string saved_printer = printer_destination;
  for (int i = 0; i < contents_slots; ++i) {
    ContentsEntry &e = plan.contents[i];
    e = ContentsEntry{};
    if (i % 3 == 1) {  // deleted: the page stays
      std::memcpy(e.included, "n", 2);
      e.page = 4;
    }
  }
  for (int i : included) {
    std::memcpy(plan.contents[i].included, i % 2 ? "y" : "Y", 2);
    plan.contents[i].page = static_cast<int16_t>(10 + i);
  }

  TempDir dir;
  printer_destination = (dir / "prn.txt").string();
  {
    ScriptHarness h(lines + "{Enter}");
    print_contents();
  }
  std::string out = read_file(dir / "prn.txt");
  printer_destination = saved_printer;
  plan = saved;

  Printout p;
  p.ends_with_newline = !out.empty() && out.back() == '\n';
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) p.lines.push_back(line);
  return p;
}

const std::string kHeading1 = std::string(31, ' ') + "Table Of Contents";
const std::string kHeading2 = std::string(15, ' ') + "Subject" + std::string(47, ' ') + "Page";

}  // namespace

TEST(ContentsPrint, AllSubjectsOnOnePageWithPagesInColumn70) {
  std::vector<int> all;
  for (int i = 0; i < contents_slots; ++i) all.push_back(i);
  Printout p = print_table(all, "66");
  ASSERT_TRUE(p.ends_with_newline);
  ASSERT_EQ(p.lines.size(), 66u);  // one page of the lines asked for
  EXPECT_EQ(p.lines[0], kHeading1);
  EXPECT_EQ(p.lines[1], kHeading2);
  EXPECT_EQ(p.lines[2], "");
  EXPECT_EQ(p.lines[3], "");
  for (int i = 0; i < contents_slots; ++i) {
    const std::string &line = p.lines[5 + 2 * i];
    EXPECT_EQ(p.lines[4 + 2 * i], "");
    EXPECT_EQ(line.substr(0, 10), std::string(10, ' '));
    EXPECT_EQ(line.substr(10, std::strlen(ContentsSubjects[i])), ContentsSubjects[i]);
    EXPECT_EQ(line.substr(70), std::to_string(10 + i)) << line;
  }
  for (size_t i = 5 + 2 * contents_slots - 1; i < p.lines.size(); ++i) EXPECT_EQ(p.lines[i], "") << i;
}

TEST(ContentsPrint, NoSubjectsPrintsOnlyTheHeading) {
  Printout p = print_table({}, "66");  // deleted and never-asked subjects only
  ASSERT_EQ(p.lines.size(), 66u);
  EXPECT_EQ(p.lines[0], kHeading1);
  EXPECT_EQ(p.lines[1], kHeading2);
  for (size_t i = 2; i < p.lines.size(); ++i) EXPECT_EQ(p.lines[i], "") << i;
}

TEST(ContentsPrint, ShortPageLengthEndsOnTheLastLine) {
  // An empty answer gives a page of 2 lines, far fewer than the table uses:
  // no line break follows the last subject's page.
  Printout p = print_table({0, 5, 9}, "");
  EXPECT_FALSE(p.ends_with_newline);
  ASSERT_EQ(p.lines.size(), 10u);
  EXPECT_EQ(p.lines.back().substr(70), "19");
}
