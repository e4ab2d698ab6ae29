// Rewriting one subject of a saved plan, through the real program.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "plan/plan_record.h"
#include "support.h"

namespace {

const std::string kOpen = "2PLAN{Enter}y";       // rewrite, plan name, present directory
const std::string kSave = "yPLAN{Enter}y";       // save question, name, present directory
const std::string kEnd = "{Snap}8x";

void set(char *field, size_t size, const std::string &text) { store_text(field, size, text); }
#define SET(f, t) set(f, sizeof(f), t)

PlanRecord rich_plan(int advisors = 5) {
  PlanRecord p{};
  SET(p.business_name, "Harbor Lane Bakery");
  p.structure = 3;
  SET(p.mission, "to bake bread. the old way.");
  SET(p.mission_detail, "sourdough and rye for the harbor district");
  SET(p.marketing_plans, "to sell at two farmers markets");
  SET(p.uniqueness, "no other bakery mills its own flour");
  SET(p.primary_market, "families within three miles");
  SET(p.market_potential, "about 4,000 households");
  SET(p.competition, "two supermarkets and one cafe");
  const char *names[] = {"Ann Lee", "Bo Park", "Cy Diaz"};
  for (int i = 0; i < 6; ++i) {
    SET(p.team[i].name, i < 3 ? names[i] : "   ");
    SET(p.team[i].functions, i < 3 ? "Baker" : "  ");
    SET(p.team[i].ownership, i < 3 ? "33" : "  ");
  }
  SET(p.management_objectives, "to open a second shop in year three");
  SET(p.profit[0], "  1,200");
  SET(p.profit[1], "-  5,000");
  SET(p.profit[2], " 12,000");
  for (int i = 0; i < 4; ++i) {
    SET(p.funds[i].source, i < 2 ? (i ? "Bank loan" : "Owners") : "   ");
    SET(p.funds[i].amount, i < 2 ? " 20,000" : "  ");
  }
  SET(p.total_funding, " 40,000");
  SET(p.facilities, "a 1,500 square foot storefront");
  for (int i = 0; i < 5; ++i) {
    p.equipment[i].quantity = static_cast<int16_t>(i + 1);
    SET(p.equipment[i].item, "Oven " + std::to_string(i + 1));
    p.equipment[i].unit_price = 100.5f * (i + 1);
  }
  for (int i = 0; i < 3; ++i) {
    SET(p.jobs[i].description, "Counter clerk " + std::to_string(i + 1));
    p.jobs[i].monthly_wage = static_cast<int16_t>(1800 + i);
    p.jobs[i].number_required = 1;
  }
  for (int i = 0; i < advisors; ++i) {
    SET(p.advisors[i].specialization, SpecializationNames[i]);
    SET(p.advisors[i].name, "Advisor " + std::to_string(i + 1));
    SET(p.advisors[i].title, "Partner");
    SET(p.advisors[i].company, "Firm " + std::to_string(i + 1));
  }
  p.advisor_count = static_cast<int16_t>(advisors);
  return p;
}

std::string bytes_of(const PlanRecord &p) { return std::string(reinterpret_cast<const char *>(&p), sizeof p); }
PlanRecord plan_of(const std::string &b) {
  PlanRecord p{};
  std::memcpy(&p, b.data(), std::min(b.size(), sizeof p));
  return p;
}

struct Outcome {
  RunResult run;
  std::string before, after;
  PlanRecord plan() const { return plan_of(after); }
  // True when every byte that changed lies inside [from, from + size) of one of the ranges.
  bool changed_only_in(std::vector<std::pair<size_t, size_t>> ranges) const {
    if (after.size() != before.size()) return false;
    for (size_t i = 0; i < after.size(); ++i) {
      if (after[i] == before[i]) continue;
      bool inside = false;
      for (auto [from, size] : ranges) inside |= i >= from && i < from + size;
      if (!inside) return false;
    }
    return true;
  }
};

Outcome rewrite(const std::string &keys, const PlanRecord &p = rich_plan()) {
  TempDir dir;
  Outcome o;
  o.before = bytes_of(p);
  write_file(dir / "PLAN.TXT", o.before);
  o.run = run_planwork(to_menu + kOpen + keys + kEnd, {}, dir.path);
  o.after = read_file(dir / "PLAN.TXT");
  return o;
}

#define FIELD(f) std::pair<size_t, size_t>(offsetof(PlanRecord, f), sizeof(PlanRecord::f))

}  // namespace

TEST(Rewrite, NarrativeChangesOnlyItsField) {
  const std::pair<const char *, std::pair<size_t, size_t>> cases[] = {
      {"1", FIELD(mission)},          {"2", FIELD(mission_detail)},      {"3", FIELD(marketing_plans)},
      {"4", FIELD(uniqueness)},       {"5", FIELD(primary_market)},      {"6", FIELD(market_potential)},
      {"7", FIELD(competition)},      {"9", FIELD(management_objectives)}, {"F", FIELD(facilities)},
  };
  for (const auto &[item, range] : cases) {
    SCOPED_TRACE(item);
    Outcome o = rewrite(std::string(item) + "a new text. with a period{F10}" + kSave);
    ASSERT_EQ(o.run.status, 0) << o.run.err;
    EXPECT_TRUE(o.changed_only_in({range}));
    EXPECT_EQ(std::string(o.after.data() + range.first), "a new text. with a period");
    EXPECT_TRUE(o.run.snaps.at(0).contains(" BUSINESS PLAN MENU "));
  }
}

TEST(Rewrite, ReturnDeclineAndEscapeLeaveTheFile) {
  // Without a save question the next snapshot is the main menu.
  for (const std::string &keys : std::vector<std::string>{"R", "1abc{Esc}", "1{Esc}", "1{Key 2960}", "1abc{F10}{Snap}n"}) {
    SCOPED_TRACE(keys);
    Outcome o = rewrite(keys);
    ASSERT_EQ(o.run.status, 0) << o.run.err;
    EXPECT_EQ(o.after, o.before);
    bool asked = keys.find("{Snap}") != std::string::npos;
    EXPECT_EQ(o.run.snaps.at(0).contains("Do You Wish To Save This Data ? (Y/N) "), asked);
    EXPECT_EQ(o.run.snaps.at(0).contains(" BUSINESS PLAN MENU "), !asked);
  }
}

TEST(Rewrite, NarrativeEditorScreens) {
  // The old text is shown from the subject's start; the new text goes two
  // rows below "Enter new data lines:".
  Outcome o = rewrite("1{Snap}{F1}{Snap}x{Snap}{Enter}second{F10}" + kSave);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  const Snapshot &first = o.run.snaps.at(0);
  EXPECT_EQ(first.text(7, 3, 27), "to bake bread. The old way.");  // capitals only in what is shown
  EXPECT_EQ(first.text(7, 5, 21), "Enter new data lines:");
  EXPECT_EQ(first.cursor_row, 7);
  EXPECT_EQ(first.cursor_col, 7);
  // A function key shows the help screen, then the editor is drawn again.
  EXPECT_EQ(o.run.snaps.at(2).text(7, 5, 21), "Enter new data lines:");
  // Enter as the first key is stored as a carriage return.
  PlanRecord p = o.plan();
  EXPECT_EQ(std::string(p.mission), "\rsecond");
  EXPECT_TRUE(o.changed_only_in({FIELD(mission)}));
}

TEST(Rewrite, EmptyOldTextAndFullNarrative) {
  PlanRecord p = rich_plan();
  p.mission[0] = '\0';
  Outcome o = rewrite("1{Snap}" + std::string(700, 'w') + kSave, p);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  EXPECT_EQ(o.run.snaps.at(0).text(7, 5, 21), "Enter new data lines:");  // two rows below the start row
  EXPECT_EQ(std::strlen(o.plan().mission), 699u);                       // the 700th character ends the entry
}

TEST(Rewrite, TeamWithOneMember) {
  Outcome o = rewrite("8Zoe Quinn{Enter}Owner{Enter}100{Enter}n" + kSave);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  PlanRecord p = o.plan();
  EXPECT_EQ(field_text(p.team[0].name), "Zoe Quinn");
  EXPECT_EQ(field_text(p.team[0].ownership), "100");
  for (int i = 1; i < 6; ++i) EXPECT_EQ(field_text(p.team[i].name), "   ");
  EXPECT_TRUE(o.changed_only_in({FIELD(team)}));
}

TEST(Rewrite, TeamEndsAfterTheSixth) {
  std::string keys = "8";
  for (int i = 0; i < 6; ++i) keys += "M" + std::to_string(i) + "{Enter}F{Enter}1{Enter}" + (i == 5 ? "{Snap}y" : "y");
  Outcome o = rewrite(keys + kSave);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  EXPECT_TRUE(o.run.snaps.at(0).contains("Add another team member? (Y/N) (Maximum 6)"));
  EXPECT_EQ(field_text(o.plan().team[5].name), "M5");
}

TEST(Rewrite, Profits) {
  Outcome o = rewrite("A-1234{Enter}500{Enter}123456{Enter}x" + kSave);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  PlanRecord p = o.plan();
  EXPECT_EQ(field_text(p.profit[0]), "-  1,234");
  EXPECT_EQ(field_text(p.profit[1]), "    500");
  EXPECT_EQ(field_text(p.profit[2]), "123,456");
  EXPECT_TRUE(o.changed_only_in({FIELD(profit)}));
}

TEST(Rewrite, FundsRetakeAndFourSources) {
  // "N" to the line question takes the same source again; after the fourth
  // the loop ends whatever the answer.
  std::string keys = "SWrong{Enter}1{Enter}n{Snap}Right{Enter}100{Enter}yy";
  for (int i = 2; i <= 4; ++i) keys += "Src" + std::to_string(i) + "{Enter}" + std::to_string(i) + "00{Enter}yy";
  keys += "9999{Enter}";
  Outcome o = rewrite(keys + kSave);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  PlanRecord p = o.plan();
  EXPECT_EQ(field_text(p.funds[0].source), "Right");
  EXPECT_EQ(field_text(p.funds[0].amount), "    100");
  EXPECT_EQ(field_text(p.funds[3].source), "Src4");
  EXPECT_EQ(field_text(p.total_funding), "  9,999");
  EXPECT_TRUE(o.changed_only_in({FIELD(funds), FIELD(total_funding)}));
}

TEST(Rewrite, EquipmentCountPagesAndPrices) {
  // Two items replace five; a price with a letter is refused and asked again.
  Outcome o = rewrite("E2{Enter}3{Enter}Mixer{Enter}12a{Enter}{Snap}1234.5{Enter}{Snap}y1{Enter}Scale{Enter}9.99{Enter}y" + kSave);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  PlanRecord p = o.plan();
  EXPECT_EQ(p.equipment[0].quantity, 3);
  EXPECT_EQ(field_text(p.equipment[0].item), "Mixer");
  EXPECT_FLOAT_EQ(p.equipment[0].unit_price, 1234.5f);
  EXPECT_EQ(p.equipment[2].quantity, 0);
  EXPECT_EQ(o.run.snaps.at(1).text(55, 8, 7), "1234.50");
  EXPECT_TRUE(o.changed_only_in({FIELD(equipment)}));
  // The fourteenth item starts a continued page.
  std::string many = "E14{Enter}";
  for (int i = 0; i < 14; ++i) many += "1{Enter}Item{Enter}1{Enter}" + std::string(i == 13 ? "{Snap}y" : "y");
  Outcome pages = rewrite(many + kSave);
  ASSERT_EQ(pages.run.status, 0) << pages.run.err;
  const Snapshot &s = pages.run.snaps.at(0);
  EXPECT_TRUE(s.contains("Types Or Items Of Equipment - Continued"));
  EXPECT_EQ(s.text(12, 6, 4), "Item");
}

TEST(Rewrite, JobsWageAlignmentAndCount) {
  Outcome o = rewrite("N1{Enter}Cook{Enter}2500{Enter}{Snap}2{Enter}y" + kSave);
  ASSERT_EQ(o.run.status, 0) << o.run.err;
  EXPECT_EQ(o.run.snaps.at(0).text(36, 8, 4), "2500");  // last digit in column 39
  PlanRecord p = o.plan();
  EXPECT_EQ(p.jobs[0].monthly_wage, 2500);
  EXPECT_EQ(p.jobs[1].monthly_wage, 0);
  EXPECT_TRUE(o.changed_only_in({FIELD(jobs)}));
  // A count above the 25 slots is asked again; a wage the field can't hold too.
  Outcome big = rewrite("N30{Enter}{Snap}x1{Enter}Cook{Enter}99999{Enter}{Snap}x700{Enter}1{Enter}y" + kSave);
  ASSERT_EQ(big.run.status, 0) << big.run.err;
  EXPECT_TRUE(big.run.snaps.at(0).contains("The List Holds At Most 25 Job Descriptions"));
  EXPECT_TRUE(big.run.snaps.at(1).contains("The Monthly Wage Must Be 32767 Or Less"));
  EXPECT_EQ(big.plan().jobs[0].monthly_wage, 700);
}

TEST(Rewrite, AdvisorsAddChangeErase) {
  // Add to an empty list.
  Outcome add = rewrite("C1aAl Smith{Enter}CPA{Enter}Smith & Co{Enter}" + kSave, rich_plan(0));
  ASSERT_EQ(add.run.status, 0) << add.run.err;
  PlanRecord p = add.plan();
  EXPECT_EQ(p.advisor_count, 1);
  EXPECT_EQ(field_text(p.advisors[0].specialization), "Accounting");
  EXPECT_EQ(field_text(p.advisors[0].company), "Smith & Co");
  EXPECT_TRUE(add.changed_only_in({FIELD(advisors), FIELD(advisor_count)}));

  // Erase 2 of 5: the later ones move up and are renumbered.
  Outcome erase = rewrite("C3x{Enter}{Enter}2{Enter}y" + kSave);
  ASSERT_EQ(erase.run.status, 0) << erase.run.err;
  p = erase.plan();
  EXPECT_EQ(p.advisor_count, 4);
  EXPECT_EQ(field_text(p.advisors[1].name), "Advisor 3");
  EXPECT_EQ(field_text(p.advisors[3].name), "Advisor 5");

  // Erasing the last only lowers the count.
  Outcome last = rewrite("C3x{Enter}{Enter}5{Enter}y" + kSave);
  ASSERT_EQ(last.run.status, 0) << last.run.err;
  EXPECT_EQ(last.plan().advisor_count, 4);
  EXPECT_TRUE(last.changed_only_in({FIELD(advisor_count)}));

  // Change to "Information Services": the 20-character name fills its field
  // and the advisor's name stays intact.
  Outcome change = rewrite("C2x{Enter}{Enter}1{Enter}yoNew Name{Enter}T{Enter}C{Enter}" + kSave);
  ASSERT_EQ(change.run.status, 0) << change.run.err;
  p = change.plan();
  EXPECT_EQ(field_text(p.advisors[0].specialization), "Information Services");
  EXPECT_EQ(field_text(p.advisors[0].name), "New Name");
  EXPECT_EQ(p.advisor_count, 5);
}

TEST(Rewrite, ReviewAndZeroSkipTheSaveQuestion) {
  for (const std::string &keys : std::vector<std::string>{"C4{Enter}{Enter}", "C2x{Enter}{Enter}0{Enter}", "C3x{Enter}{Enter}9{Enter}x"}) {
    SCOPED_TRACE(keys);
    Outcome o = rewrite(keys);
    ASSERT_EQ(o.run.status, 0) << o.run.err;
    EXPECT_TRUE(o.run.snaps.at(0).contains(" BUSINESS PLAN MENU "));  // no save question came first
    EXPECT_EQ(o.after, o.before);
  }
  // Four advisors: one full page, then a page with only the headings.
  Outcome four = rewrite("C4{Snap}{Enter}{Snap}{Enter}", rich_plan(4));
  ASSERT_EQ(four.run.status, 0) << four.run.err;
  EXPECT_EQ(four.run.snaps.at(0).text(35, 15, 9), "Advisor 4");
  EXPECT_TRUE(four.run.snaps.at(1).contains("Review Of Advisors/Consultants"));
  EXPECT_FALSE(four.run.snaps.at(1).contains("Advisor 1"));
  // The next run asks the save question again.
  Outcome next = rewrite("C4{Enter}{Enter}" + std::string("2PLAN{Enter}y1x{F10}{Snap}n"));
  EXPECT_TRUE(next.run.snaps.at(0).contains("Do You Wish To Save This Data ? (Y/N) "));
}
