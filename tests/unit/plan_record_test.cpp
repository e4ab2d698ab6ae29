/*
 * Checks the state the global plan starts in, how text is cut and read back in fixed-size fields,
 * and where the list readers stop. The starting state is captured during static initialization,
 * because tests share the one plan and may change it. The reader functions look at that global
 * plan, so their test saves it, sets it up and restores it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plan/plan_record.h"

namespace {

// The plan image as the program starts with it, seen before any test runs
// (tests that fill the image may run first, in any order).
bool plan_zero_at_start = [] {
  static const PlanRecord zero{};
  return std::memcmp(&plan, &zero, sizeof plan) == 0;
}();

}  // namespace

TEST(PlanRecord, StartsAllZero) { EXPECT_TRUE(plan_zero_at_start); }

TEST(PlanRecord, FullFieldsReadBoundedBySize) {
  Advisor a{};
  store_text(a.specialization, "Information Services", true);
  std::memcpy(a.name, "Zed", 4);
  EXPECT_EQ(field_text(a.specialization), "Information Services");
  EXPECT_EQ(field_text(a.name), "Zed");
  TeamMember t{};
  // With `true` the text may fill all three bytes without a terminator, and "1000" is cut to
  // "100". Without it, one byte is kept: 40 letters become 24 and a terminator.
  store_text(t.ownership, "100", true);
  EXPECT_EQ(field_text(t.ownership), "100");
  store_text(t.ownership, "1000", true);
  EXPECT_EQ(field_text(t.ownership), "100");
  store_text(t.name, std::string(40, 'n'));
  EXPECT_EQ(field_text(t.name).size(), 24u);
  EXPECT_EQ(t.name[24], '\0');
}

TEST(PlanRecord, ReaderRules) {
  PlanRecord saved = plan;
  plan = PlanRecord{};
  EXPECT_TRUE(slot_empty("   "));
  EXPECT_TRUE(slot_empty("\tx"));
  EXPECT_FALSE(slot_empty("Ann"));
  plan.equipment[0].quantity = 2;
  plan.equipment[1].quantity = 1;
  plan.equipment[2].quantity = 5;
  plan.equipment[3].quantity = 0;
  plan.equipment[4].quantity = 9;  // after the end mark: not read
  EXPECT_EQ(equipment_in_use(), 3);
  // With no end mark left, the array size has to stop the count.
  for (auto &e : plan.equipment) e.quantity = 1;
  EXPECT_EQ(equipment_in_use(), 100);
  plan.jobs[0].monthly_wage = 900;
  plan.jobs[1].monthly_wage = -1;
  EXPECT_EQ(jobs_in_use(), 1);
  for (auto &j : plan.jobs) j.monthly_wage = 1;
  EXPECT_EQ(jobs_in_use(), 25);
  for (int16_t n : {int16_t(-3), int16_t(0), int16_t(7), int16_t(20), int16_t(21), int16_t(32767)}) {
    plan.advisor_count = n;
    EXPECT_EQ(advisors_in_use(), n < 0 ? 0 : n > 20 ? 20 : n);
  }
  std::memcpy(plan.contents[3].included, "y", 2);
  std::memcpy(plan.contents[4].included, "N", 2);
  EXPECT_TRUE(contents_included(3));
  EXPECT_FALSE(contents_included(4));
  EXPECT_FALSE(contents_included(5));
  // Index 23 is one past the last subject and must read as not included.
  EXPECT_FALSE(contents_included(23));
  plan = saved;
}
