// The help screens that state a lending rule, limit, form or fee: each
// states today's rule and tells the reader to confirm the current terms
// with the lender.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "screenfile/screenfile.h"
#include "support.h"

namespace {

struct HelpFile {
  const char *name;
  std::vector<int> screens;
};
// Every help screen: REZIVIV's help pages, the interview's help screens and
// the lender requirements; TABLES' table-of-contents instructions.
const HelpFile kHelp[] = {
    {"REZIVIV", {2, 5, 6, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 35, 36, 37, 38, 39, 40, 41, 42}},
    {"TABLES", {1, 2}},
};

// What the screens that state the rules must say.
struct Rule {
  int screen;
  std::vector<const char *> says;
};
const Rule kRules[] = {
    {2,
     {"85% of loans up to $150,000, 75% of larger loans", "largest 7(a) loan is $5 million",
      "every owner of 20% or more guarantees the loan personally", "U.S. citizens or nationals",
      "a start-up or a change of ownership puts in at least 10%", "need not take any for loans up to $50,000",
      "a loan over $350,000 is secured as fully as possible", "No loan is refused only for lack of collateral",
      "at least 1.15 times a year", "many lenders want 1.25", "fiscal year 2026",
      "2% for loans up to $150,000, 3% up to $700,000, 3.5% above, plus 3.75% of the guaranteed part over $1 "
      "million",
      "waived for manufacturers to $950,000", "Microloans up to $50,000"}},
    {24, {"every owner of 20% or more guarantees it personally and fills in Forms 1919 and 413"}},
    {30, {"a new business or a change of ownership puts in at least 10% of the project's cost"}},
    {35, {"every owner of 20% or more guarantees it personally"}},
    {37, {"every owner of 20% or more", "Form 4506-C, which you sign"}},
    {38,
     {"dated within 90 days", "The proprietor, each general partner, the managing member of an LLC, each owner of "
                              "20% or more (with the spouse's assets) and any guarantor",
      "Form 413"}},
    {40,
     {"SBA loans up to $50,000: the lender need not take collateral", "its own policy for similar loans",
      "over $350,000 it secures the loan as fully as it can", "an owner of 20% or more has 25% equity or more"}},
    {42,
     {"Form 1919", "the business and by the sole proprietor, each general partner, managing member, officer and "
                   "director, each owner of 20% or more, key employees and any guarantor",
      "at least 1.15 times each year", "many lenders 1.25"}},
};

// What a screen that states a rule shows, and what no screen says any more.
const std::regex kStatesARule(R"(20% or more|Form \d|SBA loan|7\(a\)|[Cc]ollateral|[Gg]uaranty)");
const std::regex kConfirm(R"((confirm|check)[^.]*current[^.]*lender|current terms with (your|the) lender)",
                          std::regex::icase);
const char *const kOutdated[] = {"$25,000", "usually asked to guarantee", "dated within 90 days of the form"};

class HelpScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_set_ = screen_file;
    saved_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(PLANWORK_BUILD_DIR);
  }
  void TearDown() override {
    std::filesystem::current_path(saved_dir_);
    screen_file = saved_set_;
  }
  // The words of a screen as one line: rows joined, frames and runs of
  // blanks made single blanks.
  std::string text_of(const char *file, int number) {
    EXPECT_EQ(open_screen_file(file), 0) << file;
    EXPECT_EQ(show_screen(1, 1, number), 0) << file << " " << number;
    Snapshot s = current_page();
    std::string all;
    for (const std::string &row : s.screen) all += row + " ";
    for (const char *frame : {"║", "╟", "╢", "─", "═", "╔", "╗", "╚", "╝"})
      for (size_t at; (at = all.find(frame)) != std::string::npos;) all.replace(at, std::string(frame).size(), " ");
    return std::regex_replace(all, std::regex(" +"), " ");
  }
  ScriptHarness harness_{""};

 private:
  ScreenFile saved_set_;
  std::filesystem::path saved_dir_;
};

}  // namespace

TEST_F(HelpScreens, ThoseThatStateARuleSayToConfirmItWithTheLender) {
  int stating = 0;
  for (const HelpFile &f : kHelp)
    for (int n : f.screens) {
      std::string text = text_of(f.name, n);
      SCOPED_TRACE(std::string(f.name) + " " + std::to_string(n) + ": " + text);
      for (const char *old : kOutdated) EXPECT_EQ(text.find(old), std::string::npos) << old;
      if (!std::regex_search(text, kStatesARule)) continue;
      ++stating;
      EXPECT_TRUE(std::regex_search(text, kConfirm));
    }
  EXPECT_GE(stating, 8);
}

TEST_F(HelpScreens, RulesAsTheyStandToday) {
  for (const Rule &r : kRules) {
    std::string text = text_of("REZIVIV", r.screen);
    SCOPED_TRACE(std::to_string(r.screen) + ": " + text);
    for (const char *says : r.says) EXPECT_NE(text.find(says), std::string::npos) << says;
  }
}
