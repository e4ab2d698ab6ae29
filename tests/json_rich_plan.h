// The rich plan of the JSON tests, built field by field: every subject in
// use, the longest texts the program stores, characters beyond ASCII, blank
// team and funds slots between used ones, prices that need all their digits,
// and stale entries after each list's end that the readers never see.
#pragma once
#include <string>

#include "plan/plan_record.h"
#include "support.h"

// Fills the program's global plan with fixed values and names the golden JSON file that belongs to
// them. The function clears the record, blanks whole lists before it sets their used slots, and
// returns a copy, so a caller can work on the global or on the result. Whatever the global held
// before is lost. A change to any value the JSON shows needs the golden file changed with it.
inline const std::string json_rich_golden = std::string(PLANWORK_SOURCE_DIR) + "/tests/golden/rich-plan.json";

// Leaves the rich plan in `plan` and returns it.
inline PlanRecord json_rich_plan() {
  plan = PlanRecord{};
  // The bytes are code page 437 characters. The literal is split after \xA5 because a hex escape
  // takes in every hex digit that follows, and the "a" of "and" is one.
  store_text(plan.business_name, "Caf\x82 \xA5" "and\xA3 Supply Company");  // Café Ñandú
  plan.structure = 1;
  store_text(plan.state, "Vermont");
  store_text(plan.managing_partner, "From an earlier plan");
  // Guillemets, a degree sign and a half sign in the same code page; "fair" starts with a hex
  // digit, hence the split.
  store_text(plan.mission, "to roast \xAE" "fair\xAF coffee at 200\xF8 and sell \xAB lb bags. we deliver.");
  store_text(plan.mission_detail, "the roastery sells to cafes in three towns.");
  // Quotation marks and a backslash, which JSON must escape.
  store_text(plan.marketing_plans, "to hold \"cupping\" evenings and print a C:\\MENU card.");
  store_text(plan.uniqueness, "no one else roasts within forty miles.");
  store_text(plan.primary_market, "the cafes and food shops of the valley.");
  store_text(plan.market_potential, "steady: coffee drinking grows each year.");
  std::string long_text;
  while (long_text.size() < 699) long_text += "beans and more beans ";
  // The phrase has 21 characters, so the loop stops at 34 copies, 714 characters, and the cut
  // leaves 699. The last one kept is a blank, so trimming the end would show.
  long_text.resize(699);
  store_text(plan.competition, long_text);
  // Blanks go into every slot first; slots 0, 2 and 5 are then filled, which leaves blank ones
  // between them.
  for (TeamMember &m : plan.team) {
    store_text(m.name, "   ");
    store_text(m.functions, "  ");
    store_text(m.ownership, "  ");
  }
  store_text(plan.team[0].name, "Alexandra Montgomery-Fox");
  store_text(plan.team[0].functions, "President");
  store_text(plan.team[0].ownership, "100", true);
  store_text(plan.team[2].name, "Sam Okafor");
  store_text(plan.team[2].functions, "Head of Operations");
  store_text(plan.team[2].ownership, "0");
  store_text(plan.team[5].name, "Lee Park");
  store_text(plan.team[5].functions, "Deliveries");
  store_text(plan.team[5].ownership, "5");
  store_text(plan.management_objectives, "to pay back the loan in five years.");
  // The amounts differ in form: a blank between the minus sign and the digits, leading blanks, and
  // neither.
  store_text(plan.profit[0], "- 12,500");
  store_text(plan.profit[1], "  1,234");
  store_text(plan.profit[2], "125,000");
  for (FundSource &f : plan.funds) {
    store_text(f.source, "   ");
    store_text(f.amount, "  ");
  }
  store_fund(plan.funds[1], "Owners' savings", " 20,000");
  store_fund(plan.funds[2], "Valley Savings Bank small-business loan", " 50,000");
  // The sum of the two sources, 20,000 and 50,000; it is stored as text, so it must be changed by
  // hand with them.
  store_text(plan.total_funding, " 70,000");
  store_text(plan.facilities, "a roasting room of 900 square feet.");
  struct Item {
    int16_t quantity;
    const char *item;
    float price;
  };
  // A float holds neither 9.99 nor 0.1 exactly, and 16777217, one more than 2 to the 24th, is
  // stored as 16777216. The row with quantity 0 ends the list, so the row after it is a stale one.
  const Item items[] = {{1, "Drum roaster", 18500.0f},       {2, "Grinder", 4250.5f},
                        {12, "Sacks", 9.99f},                {99, "Bags (hundreds)", 0.1f},
                        {1, "Van fleet", 1250000.0f},        {3, "Scale \xF1" "0.01 g", 16777217.0f},
                        {0, "", 0.0f},                       {5, "after the end of the list", 1.0f}};
  for (size_t i = 0; i < std::size(items); ++i) {
    plan.equipment[i].quantity = items[i].quantity;
    store_text(plan.equipment[i].item, items[i].item);
    plan.equipment[i].unit_price = items[i].price;
  }
  store_job(plan.jobs[0], "Roaster", 2400, 2);
  store_job(plan.jobs[1], "Driver, part time", 1100, 1);
  // Slot 2 stays empty from the reset and ends the job list, so this entry lies beyond it.
  store_text(plan.jobs[3].description, "after the end of the list");
  plan.jobs[3].monthly_wage = 900;
  // Indexes into SpecializationNames, out of order on purpose. The fourth advisor is stored as
  // well, but advisor_count is set to 3 and leaves it out.
  const int fields[] = {0, 14, 2, 5};
  const char *names[] = {"Pat Moreno", "Ira Bell", "Jo Tran", "not counted"};
  const char *titles[] = {"CPA", "Consultant", "Loan officer", "-"};
  const char *companies[] = {"Moreno & Hill Accountants", "Bell Systems", "Valley Savings Bank", "-"};
  for (int i = 0; i < 4; ++i) {
    store_text(plan.advisors[i].specialization, SpecializationNames[fields[i]], true);
    store_text(plan.advisors[i].name, names[i]);
    store_text(plan.advisors[i].title, titles[i]);
    store_text(plan.advisors[i].company, companies[i]);
  }
  plan.advisor_count = 3;
  // Both cases of each letter appear. The two sections marked as not included have page 0, and the
  // first two share page 1.
  const char *flags[] = {"Y", "Y", "N", "n", "Y", "y"};
  const int16_t pages[] = {1, 1, 0, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    store_text(plan.contents[i].included, flags[i]);
    plan.contents[i].page = pages[i];
  }
  return plan;
}
