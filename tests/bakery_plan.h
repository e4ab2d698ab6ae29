// A bakery asking for a $180,000 loan, as a new user enters it: a plan with
// two jobs, a deck oven and two funds sources, and its financial plan with
// names of the full 40 characters, card fees that follow the sales, and no
// owners' pay yet. For the workbook's scenario tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finance/companion.h"
#include "finance/forecast.h"
#include "plan/plan_record.h"
#include "support.h"

inline PlanRecord bakery_plan() {
  PlanRecord p{};
  store_text(p.business_name, "Crumb & Crust Bakery");
  for (auto &m : p.team) m.name[0] = ' ';
  for (auto &f : p.funds) f.source[0] = ' ';
  store_fund(p.funds[0], "Harborview Community Bank, SBA 7(a)", "180,000");
  store_fund(p.funds[1], "Owners' savings", " 45,000");
  store_text(p.total_funding, "225,000");
  store_job(p.jobs[0], "Baker", 3200, 2);
  store_job(p.jobs[1], "Counter clerk", 2100, 3);
  p.equipment[0].quantity = 1;
  store_text(p.equipment[0].item, "Deck oven, three decks, stone hearth");
  p.equipment[0].unit_price = 18500.0f;
  return p;
}

// The stream's name and an expense's are 40 characters each.
inline const char kBakeryCompanion[] =
    R"({"planwork_finance": 1, "start": "2027-03",
 "revenue": [{"name": "Retail counter sales, bread and pastries",
              "months": [38000,38000,40000,42000,42000,44000,44000,42000,40000,42000,48000,52000],
              "growth": [0.06, 0.05], "direct_cost": 0.32},
             {"name": "Wholesale", "months": [9000,9000,9000,9000,9000,9000,9000,9000,9000,9000,9000,9000],
              "direct_cost": 0.4}],
 "payroll": {"burden": 0.14},
 "expenses": [{"name": "Rent", "monthly": 4200},
              {"name": "Card processing fees on all of the sales", "percent_of_revenue": 0.025}],
 "loans": [{"name": "Harborview Community Bank", "program": "7a", "fund_slot": 0, "principal": 180000,
            "annual_rate": 0.105, "term_months": 120}],
 "equity": [{"name": "Owners' savings", "amount": 45000}],
 "tax_rate": 0.21, "new_business": true})";

// BAKERY.TXT and, when given, BAKERY.FIN in a folder of their own.
struct BakeryDir {
  TempDir dir;
  explicit BakeryDir(const std::string &companion = kBakeryCompanion) {
    write_file(dir / "BAKERY.TXT", plan_bytes(bakery_plan()));
    if (!companion.empty()) write_file(dir / "BAKERY.FIN", companion);
  }
  RunResult run(const std::string &keys, std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"finance", "BAKERY.TXT"};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_planwork(keys, args, dir.path);
  }
  // The companion as it is on disk now.
  Assumptions saved() const {
    Assumptions a;
    std::string error;
    EXPECT_TRUE(parse_companion(read_file(dir / "BAKERY.FIN"), 2027, 1, a, error)) << error;
    return a;
  }
};

inline Assumptions bakery_assumptions(const std::string &text = kBakeryCompanion) {
  Assumptions a;
  std::string error;
  EXPECT_TRUE(parse_companion(text, 2027, 1, a, error)) << error;
  return a;
}
