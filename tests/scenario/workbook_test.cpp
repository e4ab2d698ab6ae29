// The financial workbook driven by key scripts: a typed cell and the
// figures recomputed from it, the companion saved, the net income copied
// into the plan's bytes, unsaved work in the recovery store, every screen
// on rows 0-23, and the main menu's F.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "check/rules.h"
#include "check/stress.h"
#include "entry/text_format.h"
#include "finance/companion.h"
#include "finance/forecast.h"
#include "plan/plan_record.h"
#include "recovery/recovery.h"
#include "support.h"
#include "workbook/chart.h"
#include "workbook/grid.h"
#include "workbook/workbook.h"

namespace fs = std::filesystem;

namespace {

// A small shop: one job, one piece of equipment, a bank loan and the
// owner's money among its funds.
PlanRecord shop_plan() {
  PlanRecord p{};
  store_text(p.business_name, "Harbor Books");
  for (auto &m : p.team) m.name[0] = ' ';
  for (auto &f : p.funds) f.source[0] = ' ';
  store_fund(p.funds[0], "Harbor Savings Bank loan", " 20,000");
  store_fund(p.funds[1], "Owner's savings", "  5,000");
  store_text(p.total_funding, " 25,000");
  store_text(p.profit[0], "  9,000");
  store_job(p.jobs[0], "Bookseller", 2000, 1);
  p.equipment[0].quantity = 2;
  store_text(p.equipment[0].item, "Shelving unit");
  p.equipment[0].unit_price = 500;
  return p;
}

const char kCompanion[] =
    R"({"planwork_finance": 1, "start": "2027-01", "opening": {"cash": 3000},
 "revenue": [{"name": "Books", "months": [10000,10000,10000,10000,10000,10000,10000,10000,10000,10000,10000,10000],
              "growth": [0.1, 0.05], "direct_cost": 0.4}],
 "payroll": {"burden": 0.15},
 "expenses": [{"name": "Rent", "monthly": 1000, "growth": 0.03}],
 "loans": [{"name": "Harbor Savings", "program": "7a", "fund_slot": 0, "principal": 20000,
            "annual_rate": 0.08, "term_months": 60, "month": 1}],
 "equity": [{"name": "Owner", "amount": 5000, "month": 1}],
 "tax_rate": 0.2, "working_capital": {"receivable_days": 5, "payable_days": 20}})";

// SHOP.TXT and SHOP.FIN in a folder of their own.
struct ShopDir {
  TempDir dir;
  PlanRecord plan_image = shop_plan();
  explicit ShopDir(bool companion = true) {
    write_file(dir / "SHOP.TXT", plan_bytes(plan_image));
    if (companion) write_file(dir / "SHOP.FIN", kCompanion);
  }
  RunResult run(const std::string &keys) const { return run_planwork(keys, {"finance", "SHOP.TXT"}, dir.path); }
};

Assumptions read_assumptions(const std::string &text) {
  Assumptions a;
  std::string error;
  EXPECT_TRUE(parse_companion(text, 2027, 1, a, error)) << error;
  return a;
}

// The forecast the workbook shows for companion text, as the model makes it.
Forecast forecast_of(const Assumptions &a) { return compute_forecast(a, shop_plan()); }

bool row_blank(const Snapshot &s, int row) { return s.row(row).find_first_not_of(' ') == std::string::npos; }

// The menu's letters: A start ... H equity, I-P the views, Q check, R copy,
// S the document, T save, U the scenarios, V the stress test, W return.
const std::string kRevenue = "c", kCheck = "q", kCopy = "r", kDocument = "s", kSave = "t", kLeave = "{Esc}";

}  // namespace

TEST(Workbook, OpensAtOnceWithTheFiguresAtAGlance) {
  ShopDir d;
  RunResult r = d.run("{Snap}" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  const Snapshot &s = r.snaps.at(0);
  EXPECT_NE(s.row(0).find("Harbor Books"), std::string::npos);
  EXPECT_TRUE(s.contains(" FINANCIAL PLAN "));
  Forecast f = forecast_of(read_assumptions(kCompanion));
  EXPECT_TRUE(s.contains(whole_dollars_text(f.pnl_years[pnl_net_income][0])));
  EXPECT_TRUE(s.contains("Forecast 2027-01 to 2029-12"));
  EXPECT_TRUE(s.contains("Saved"));
}

TEST(Workbook, TypedCellRecomputesEveryFigure) {
  ShopDir d;
  // Revenue sheet: month 1 of the stream becomes 12,500.50; then the
  // profit and loss by month, and the cash flow.
  RunResult r = d.run(kRevenue + "12,500.50{Enter}n{Snap}{Esc}i{Snap}{Esc}k{Snap}{Esc}" + kLeave + "n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 4u);
  Assumptions a = read_assumptions(kCompanion);
  a.revenue[0].months[0] = 1'250'050;
  Forecast f = forecast_of(a);
  const Snapshot &sheet = r.snaps[0];
  EXPECT_NE(sheet.row(5).find("12,501"), std::string::npos) << sheet.row(5);
  EXPECT_TRUE(sheet.contains("Revenue, year 1: " + whole_dollars_text(f.pnl_years[pnl_revenue][0])));
  EXPECT_EQ(f.pnl_years[pnl_revenue][0], 12'250'050);
  const Snapshot &pnl = r.snaps[1];
  std::string net_row;
  for (const std::string &row : pnl.screen)
    if (row.find("║ Net income") == 0) net_row = row;
  EXPECT_NE(net_row.find(whole_dollars_text(f.pnl[pnl_net_income][0])), std::string::npos) << net_row;
  const Snapshot &cash = r.snaps[2];
  EXPECT_TRUE(cash.contains("Lowest cash: " + whole_dollars_text(f.lowest_cash)));
}

TEST(Workbook, RefusedFigureNamesTheRuleAndKeepsTheCell) {
  ShopDir d;
  // A growth below -100% and a direct cost above 100% (End, then back with
  // Shift-Tab and Left).
  RunResult r =
      d.run(kRevenue + "{End}{Key 0F00}{Left}{Left}-150{Enter}{Snap}{Right}{Right}120{Enter}{Snap}{Esc}" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.snaps.at(0).row(22).find("Growth: a percentage from -100% to 1,000%"), std::string::npos)
      << r.snaps[0].row(22);
  EXPECT_NE(r.snaps.at(1).row(22).find("Direct cost: a percentage from 0% to 100%"), std::string::npos)
      << r.snaps[1].row(22);
  EXPECT_EQ(read_file(d.dir / "SHOP.FIN"), kCompanion);  // nothing changed, nothing asked on the way out
}

TEST(Workbook, SaveWritesTheCompanionThatReadsBack) {
  ShopDir d;
  // Tax rate 25%, a second expense line, the stream renamed on its label
  // (Left from the first month), then save.
  RunResult r = d.run("a{Down}{Down}25{Enter}{Esc}e{Ins}300{Enter}n{Esc}" + kRevenue + "{Left}Café & more{Enter}n{Esc}" +
                      kSave + "{Snap}x" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps.at(0).contains("The Financial Plan Is Saved In"));
  Assumptions a = read_assumptions(read_file(d.dir / "SHOP.FIN"));
  EXPECT_EQ(a.tax_rate, 250'000);
  ASSERT_EQ(a.expenses.size(), 2u);
  EXPECT_EQ(a.expenses[1].name, "Expense 2");
  EXPECT_EQ(a.expenses[1].monthly, 30'000);
  EXPECT_EQ(a.revenue[0].name, "Café & more");
  EXPECT_EQ(read_file(d.dir / "SHOP.TXT"), plan_bytes(d.plan_image));
}

TEST(Workbook, NewFinancialPlanWhenThereIsNoCompanion) {
  ShopDir d(false);
  // A loan added on the Loans sheet takes the first funds source of the
  // plan, equity on the Equity sheet the next one.
  RunResult r = d.run("g{Ins}{Snap}{Esc}h{Ins}{Esc}" + kLeave + "y");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps.at(0).contains("Harbor Savings Bank loan"));
  Assumptions a = read_assumptions(read_file(d.dir / "SHOP.FIN"));
  ASSERT_EQ(a.loans.size(), 1u);
  EXPECT_EQ(a.loans[0].fund_slot, 0);
  EXPECT_EQ(a.loans[0].principal, 2'000'000);
  EXPECT_EQ(a.loans[0].name, "Harbor Savings Bank loan");
  ASSERT_EQ(a.equity.size(), 1u);
  EXPECT_EQ(a.equity[0].name, "Owner's savings");
  EXPECT_EQ(a.equity[0].amount, 500'000);
}

TEST(Workbook, RefusedCompanionIsNamedAndLeftAsItIs) {
  ShopDir d;
  std::string bad = R"({"planwork_finance": 1, "tax_rate": 1.5})";
  write_file(d.dir / "SHOP.FIN", bad);
  RunResult r = d.run("{Snap}x");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.snaps.at(0).contains("tax_rate")) << screen_of(r.snaps[0]);
  EXPECT_EQ(read_file(d.dir / "SHOP.FIN"), bad);
}

TEST(Workbook, CopyNetIncomeIntoThePlanSavesItsProfitFields) {
  ShopDir d;
  RunResult r = d.run(kCopy + "{Snap}y{Snap}x" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  Forecast f = forecast_of(read_assumptions(kCompanion));
  PlanRecord expected = d.plan_image;
  for (int y = 0; y < 3; ++y) {
    Cents c = f.pnl_years[pnl_net_income][y];
    Cents dollars = c >= 0 ? (c + 50) / 100 : -((-c + 50) / 100);
    // As the interview stores a typed profit: the money text of the digits.
    store_text(amount_text, std::to_string(dollars));
    amount_format();
    store_text(expected.profit[y], field_text(amount_text));
    EXPECT_TRUE(r.snaps.at(0).contains(whole_dollars_text(c)));
  }
  EXPECT_EQ(read_file(d.dir / "SHOP.TXT"), plan_bytes(expected));
  EXPECT_TRUE(r.snaps.at(1).contains("Saved In"));
}

TEST(Workbook, SavingOverAFileAnotherProgramChangedAsksFirst) {
  const std::string question = "Was Changed By Another Program Since It Was Opened - Replace It? (Y/N)";
  StateHome home;
  std::string theirs = kCompanion;
  theirs.replace(theirs.find("\"tax_rate\": 0.2"), 15, "\"tax_rate\": 0.3");
  struct Case {
    std::string keys;  // after the change, at the menu
    bool replaced;
  } cases[] = {
      {kSave + "{Snap}n" + kLeave + "n", false},   // N: back to the menu, the changes kept unsaved
      {kSave + "{Snap}y{Snap}x" + kLeave, true},  // Y: saved over their version, which the store keeps
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    ShopDir d;
    const std::string path = (d.dir / "SHOP.TXT").string();
    ScriptHarness h("a{Down}{Down}25{Enter}{Esc}" + c.keys);
    ASSERT_TRUE(workbook_open(path));
    write_file(d.dir / "SHOP.FIN", theirs);  // another program's change since the workbook opened it
    workbook_menu();
    Snapshot asked = parse_dump(h.sp->snapshots().at(0)).at(0);
    EXPECT_TRUE(asked.contains(question)) << screen_of(asked);
    EXPECT_TRUE(asked.contains("SHOP.FIN"));
    recovery_wait_kept();
    if (!c.replaced) {
      EXPECT_EQ(read_file(d.dir / "SHOP.FIN"), theirs);
      continue;
    }
    EXPECT_EQ(read_assumptions(read_file(d.dir / "SHOP.FIN")).tax_rate, 250'000);
    std::vector<RecoveryEntry> entries = recovery_entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().why, "replaced by a save");
    std::string kept;
    ASSERT_TRUE(recovery_bytes(entries.back().number, kept));
    EXPECT_EQ(kept, theirs);
  }
}

TEST(Workbook, NetIncomeTooLargeForTheProfitFieldIsNotCopied) {
  ShopDir d;
  std::string big = kCompanion;
  big.replace(big.find("[10000,10000"), 5, "[9000000");
  write_file(d.dir / "SHOP.FIN", big);
  RunResult r = d.run(kCopy + "{Snap}y" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps.at(0).contains("at most six digits"));
  EXPECT_EQ(read_file(d.dir / "SHOP.TXT"), plan_bytes(d.plan_image));
}

TEST(Workbook, UnsavedWorkGoesToTheRecoveryStore) {
  enum Kept { nothing, the_edit, the_replaced_file };
  struct Case {
    const char *name;
    std::string keys;
    int status;
    Kept kept;
  };
  const Case cases[] = {
      {"left with ESC, not saved", kRevenue + "777{Enter}n{Esc}" + kLeave + "n", 0, the_edit},
      {"session cut: the keys run out", kRevenue + "777{Enter}", 3, the_edit},
      {"nothing changed", kLeave, 0, nothing},
      {"saved on the way out", kRevenue + "777{Enter}n{Esc}" + kLeave + "y", 0, the_replaced_file},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StateHome home;
    ShopDir d;
    RunResult r = d.run(c.keys);
    EXPECT_EQ(r.status, c.status) << r.err;
    std::vector<std::string> kept;
    if (fs::exists(home.store()))
      for (const auto &e : fs::directory_iterator(home.store()))
        if (e.path().extension() == ".data") kept.push_back(read_file(e.path()));
    bool unsaved_line = r.err.find("planwork recover") != std::string::npos;
    switch (c.kept) {
      case nothing: EXPECT_TRUE(kept.empty()); break;
      case the_replaced_file:  // the safe save keeps the file it replaced
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0], kCompanion);
        EXPECT_EQ(read_assumptions(read_file(d.dir / "SHOP.FIN")).revenue[0].months[0], 77'700);
        break;
      case the_edit:
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(read_assumptions(kept[0]).revenue[0].months[0], 77'700);
        EXPECT_EQ(read_file(d.dir / "SHOP.FIN"), kCompanion);
        break;
    }
    EXPECT_EQ(unsaved_line, c.kept == the_edit) << r.err;
  }
}

TEST(Workbook, EveryScreenKeepsRowTwentyFourEmpty) {
  ShopDir d;
  // Each sheet and view, its help, the pop-up menus, the pages of figures,
  // the chart, the copy offer and the question on the way out.
  std::string keys = "{Snap}{F1}{Snap}x";
  for (char c : std::string("abcdefghijklm")) keys += std::string(1, c) + "{Snap}{F1}{Snap}x{Esc}";
  keys += "n{Snap}{F1}{Snap}x{Esc}o{Snap}{F1}{Snap}x{Esc}p{Snap}{F1}{Snap}x{Esc}" + kCopy + "{Snap}x";
  keys += kCheck + "{Snap}{F1}{Snap}x{Esc}";
  keys += "u{Snap}{F1}{Snap}x{Ins}{End}{Enter}{Snap}j{Snap}{Esc}{Esc}v{Snap}{F1}{Snap}x{Esc}";
  keys += "a{Down}{Enter}{Snap}{Esc}{Esc}g{Enter}{Snap}{Esc}{Right}{Enter}{Snap}{Esc}{Left}{Left}{Snap}{Esc}";
  keys += kRevenue + "1{Enter}n{Esc}" + kLeave + "{Snap}n";
  RunResult r = d.run(keys);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 40u);
  for (size_t i = 0; i + 1 < r.snaps.size(); ++i) {
    EXPECT_TRUE(row_blank(r.snaps[i], 24)) << "snapshot " << i << ":\n" << screen_of(r.snaps[i]);
    EXPECT_LT(r.snaps[i].cursor_row, 24) << "snapshot " << i;
  }
}

TEST(Workbook, HelpOfEverySheetSaysWhatTheLenderReads) {
  ShopDir d;
  std::string keys;
  for (char c : std::string("abcdefghijklm")) keys += std::string(1, c) + "{F1}{Snap}{Esc}{Esc}";
  RunResult r = d.run(keys + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 14u);  // and the final one
  for (size_t i = 0; i < 13; ++i) {
    const Snapshot &s = r.snaps[i];
    EXPECT_TRUE(s.contains("HELP: ")) << screen_of(s);
    EXPECT_TRUE(s.contains("What the lender reads")) << screen_of(s);
  }
}

TEST(Workbook, ChartDrawsRevenueCostsAndCashInBlocks) {
  ShopDir d;
  RunResult r = d.run("p{Snap}x" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  const Snapshot &s = r.snaps.at(0);
  EXPECT_TRUE(s.contains("Cash at the end of each month"));
  int blocks = 0;
  for (int row = 3; row <= 20; ++row)
    for (int col = 7; col < 79; ++col)
      if (s.ch(col, row) == "█" || s.ch(col, row) == "▄" || s.ch(col, row) == "▀") ++blocks;
  EXPECT_GT(blocks, 72);  // every month has revenue and cash
}

TEST(Workbook, MainMenuKeyFOpensTheWorkbookAfterThePlanDialog) {
  ShopDir d;
  RunResult r = run_planwork(to_menu + "{Snap}fSHOP{Enter}y{Snap}" + kLeave + "{Snap}8x", {}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 4u);
  EXPECT_TRUE(r.snaps[0].contains("the financial plan: workbook"));
  EXPECT_TRUE(r.snaps[1].contains(" FINANCIAL PLAN "));
  EXPECT_TRUE(r.snaps[1].contains("Harbor Books"));
  EXPECT_TRUE(r.snaps[2].contains(" BUSINESS PLAN MENU "));
}

TEST(WorkbookText, FiguresTypedAndShown) {
  struct Money {
    const char *typed;
    bool ok;
    int64_t cents;
  };
  for (const Money &m : std::vector<Money>{{"12,500.50", true, 1'250'050},
                                           {" $7 ", true, 700},
                                           {"-3.5", true, -350},
                                           {"1.234", false, 0},
                                           {"12a", false, 0},
                                           {"", false, 0},
                                           {".", false, 0},
                                           {"1,,000", false, 0},
                                           {"1234,5", false, 0}}) {
    int64_t v = 0;
    EXPECT_EQ(parse_money(m.typed, v), m.ok) << m.typed;
    if (m.ok) {
      EXPECT_EQ(v, m.cents) << m.typed;
    }
  }
  int64_t p = 0;
  EXPECT_TRUE(parse_percent("12.5%", p));
  EXPECT_EQ(p, 125'000);
  EXPECT_TRUE(parse_percent("0.0625", p));
  EXPECT_EQ(p, 625);
  EXPECT_FALSE(parse_percent("0.00001", p));
  // Negatives in parentheses, as the report and the printout print them.
  EXPECT_EQ(whole_dollars_text(-123'450), "(1,235)");
  EXPECT_EQ(whole_dollars_text(-49), "0");
  EXPECT_EQ(whole_dollars_text(100'000'000'000), "1,000,000,000");
  EXPECT_EQ(dollars_cents_text(-5), "(0.05)");
  // Every typed amount shows back as itself, a negative in parentheses.
  for (int64_t c = -100'000; c <= 100'000; c += 997) {
    int64_t back = 0;
    std::string shown = dollars_cents_text(c);
    if (c < 0) {
      ASSERT_EQ(shown, "(" + dollars_cents_text(-c) + ")");
      shown = "-" + shown.substr(1, shown.size() - 2);
    }
    ASSERT_TRUE(parse_money(shown, back));
    EXPECT_EQ(back, c);
  }
}

// A coverage in a workbook column: the digits that show its side of the
// floor, as many as the column holds (cut, never rounded up to the floor),
// a negative in parentheses, a blank kept where a parenthesis would go.
TEST(WorkbookText, CoverageShowsItsSideOfTheFloorInItsColumn) {
  const int64_t levels[] = {100, 115, 125};
  struct Case {
    Cents earned, debt_service;
    size_t width;
    const char *shown;
  } cases[] = {
      {1'145'000, 1'000'000, 7, "1.145 "},
      {1'149'999, 1'000'000, 9, "1.149999 "},
      {1'149'999, 1'000'000, 7, "1.14999"},    // cut to the room: still under 1.15
      {1'150'000, 1'000'000, 7, "1.15 "},      // at the floor
      {1'150'001, 1'000'000, 7, "1.15 "},      // over it: two decimals say so
      {1'249'999, 1'000'000, 6, "1.2499"},
      {-1'470'000, 1'000'000, 7, "(1.47)"},
      {157'670'000, 1'000'000, 7, "157.67 "},
      {-157'670'000, 1'000'000, 7, "(157.7)"},  // far from every level: fewer decimals to fit
      {5, 0, 7, "n/a "},
  };
  for (const Case &c : cases)
    EXPECT_EQ(fitted_coverage({c.earned, c.debt_service}, levels, c.width), c.shown) << c.earned << " in " << c.width;
}

TEST(WorkbookChart, BarCellFillsTheHalvesTheBarCovers) {
  struct Case {
    double base, value, low, high;
    uint8_t ch;
  };
  const Case cases[] = {
      {0, 10, 0, 10, 0xDB},    {0, 5, 0, 10, 0xDC},   {0, 2, 0, 10, ' '},     {0, 100, 10, 20, 0xDB},
      {0, 5, 10, 20, ' '},     {0, -10, -10, 0, 0xDB}, {0, -5, -10, 0, 0xDF}, {0, -100, 0, 10, ' '},
      {0, 0, -5, 5, ' '},      {0, 15, 10, 20, 0xDC},
  };
  for (const Case &c : cases)
    EXPECT_EQ(bar_cell(c.base, c.value, c.low, c.high), c.ch) << c.base << " " << c.value << " " << c.low;
}

TEST(Workbook, CheckShowsTheFindingsAScreenAtATime) {
  ShopDir d;
  // The typed profit of year one, 9,000, against the forecast's net income.
  RunResult r = d.run(kCheck + "{Snap}x{Snap}x{Snap}x{Snap}x" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 5u);
  std::string pages;
  for (int i = 0; i < 4; ++i) {
    pages += screen_of(r.snaps[i]);
    EXPECT_TRUE(r.snaps[i].contains("CHECK THE PLAN"));
    EXPECT_TRUE(r.snaps[i].contains("(page " + std::to_string(i + 1) + " of 4)"));
  }
  // The count line, wrapped, says how many stress cases the plan passes.
  EXPECT_TRUE(r.snaps[0].contains("passes 5 of 5 stress cases; rules of SBA")) << pages;
  EXPECT_TRUE(r.snaps[0].contains("fiscal year 2026, holding from 2025-10-01")) << pages;
  Forecast f = forecast_of(read_assumptions(kCompanion));
  EXPECT_NE(pages.find("typed as $9,000"), std::string::npos) << pages;
  EXPECT_NE(pages.find(check_money_text(round_div(f.pnl_years[pnl_net_income][0], 100) * 100)), std::string::npos) << pages;
}

TEST(Workbook, DocumentIsMadeBesideThePlanAfterTheCheck) {
  {
    // Unsaved changes are saved first; the check finds no error.
    ShopDir d;
    RunResult r = d.run(kRevenue + "777{Enter}n{Esc}" + kDocument + "{Snap}y{Esc}{Snap}x" + kLeave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.snaps.at(0).contains("Save the changes in SHOP.FIN first? (Y/N)"));
    EXPECT_TRUE(r.snaps.at(1).contains("The Document Is In"));
    EXPECT_TRUE(r.snaps[1].contains((d.dir / "SHOP.pdf").string()));
    EXPECT_TRUE(fs::exists(d.dir / "SHOP.pdf"));
    EXPECT_EQ(read_assumptions(read_file(d.dir / "SHOP.FIN")).revenue[0].months[0], 77'700);
  }
  {
    // A loan the business cannot carry is an error: the user may stop there.
    ShopDir d;
    std::string heavy = kCompanion;
    heavy.replace(heavy.find("\"principal\": 20000"), 18, "\"principal\": 900000");
    write_file(d.dir / "SHOP.FIN", heavy);
    RunResult r = d.run(kDocument + "{Esc}{Snap}n" + kLeave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.snaps.at(0).contains("The check finds errors a lender will see.")) << screen_of(r.snaps[0]);
    EXPECT_FALSE(fs::exists(d.dir / "SHOP.pdf"));
  }
}

TEST(Workbook, CommandLine) {
  ShopDir d;
  struct Case {
    std::vector<std::string> args;
    int status;
    const char *err;
  };
  const Case cases[] = {
      {{"finance"}, 2, "planwork finance needs a plan file"},
      {{"finance", "SHOP.TXT", "OTHER.TXT"}, 2, "planwork finance takes one plan file"},
      {{"finance", "SHOP.TXT", "--dump", "d.txt"}, 2, "--dump works only with --script"},
  };
  for (const Case &c : cases) {
    RunResult r = run_planwork_command(c.args, d.dir.path);
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  RunResult missing = run_planwork("{Snap}x", {"finance", "NONE.TXT"}, d.dir.path);
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.snaps.at(0).contains("Cannot Open NONE.TXT"));
}

namespace {

// The shop's companion with what-ifs of its own.
std::string with_scenarios(const std::string &scenarios) {
  std::string text = kCompanion;
  text.insert(text.rfind('}'), R"(, "scenarios": )" + scenarios);
  return text;
}

Rules shipped_rules() {
  Rules r;
  std::string why;
  EXPECT_TRUE(load_rules(std::string(PLANWORK_SOURCE_DIR) + "/share/planwork/RULES.JSON", r, why)) << why;
  return r;
}

}  // namespace

// The menu in two columns: Right and Left move across, the bar stays on the
// item chosen, W (or End, Enter) returns.
TEST(Workbook, MenuInTwoColumnsKeepsItsBar) {
  ShopDir d;
  RunResult r = d.run("{Snap}{Right}{Snap}{Enter}{Snap}{Esc}{Snap}{Left}{Down}{Down}{Enter}{Snap}{Esc}{End}{Enter}");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 6u);  // and the final one
  const Snapshot &menu = r.snaps[0];
  EXPECT_TRUE(menu.contains("W. Return"));
  EXPECT_TRUE(menu.contains("U. Scenarios"));
  EXPECT_TRUE(menu.contains("V. Stress Test"));
  // The bar (the menu's bar colours) on A, then on M beside it.
  EXPECT_EQ(menu.attr(3, 2), r.snaps[1].attr(41, 2));
  EXPECT_NE(menu.attr(3, 2), menu.attr(41, 2));
  EXPECT_TRUE(r.snaps[2].contains("LOAN SCHEDULES"));
  EXPECT_EQ(r.snaps[3].attr(41, 2), menu.attr(3, 2));  // back on M
  EXPECT_TRUE(r.snaps[4].contains("REVENUE STREAMS"));     // Left from M is A, then down to C
}

// U: a what-if added (Ins), its sales typed, its coverage the model's, a
// name another what-if has refused; saved into the companion.
TEST(Workbook, ScenariosSheetAddsChangesAndSavesWhatIfs) {
  ShopDir d;
  // Enter on the last line offers a new line: n says no.
  RunResult r = d.run("u{Snap}{Ins}-20{Enter}n{Snap}{Ins}{Home}What if 1{Enter}{Snap}{F1}{Snap}x{Esc}" + kSave + "x" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 5u);  // and the final one
  EXPECT_TRUE(r.snaps[0].contains("No lines yet: press + (or Ins) to add one"));
  Assumptions a = read_assumptions(kCompanion);
  Scenario lower{"What if 1", -200'000, 0, 0, 0};
  Forecast f = compute_forecast(a, shop_plan(), lower);
  const Snapshot &typed = r.snaps[1];
  EXPECT_TRUE(typed.contains("What if 1")) << screen_of(typed);
  EXPECT_NE(typed.row(5).find("-20%"), std::string::npos) << typed.row(5);
  EXPECT_NE(typed.row(5).find(f.dscr[0] ? shown_ratio(*f.dscr[0]) : "n/a"), std::string::npos) << typed.row(5);
  EXPECT_TRUE(r.snaps[2].contains("Name: another what-if has that name")) << screen_of(r.snaps[2]);
  EXPECT_TRUE(r.snaps[3].contains("HELP: SCENARIOS")) << screen_of(r.snaps[3]);
  EXPECT_TRUE(r.snaps[3].contains("What the lender reads"));
  Assumptions saved = read_assumptions(read_file(d.dir / "SHOP.FIN"));
  ASSERT_EQ(saved.scenarios.size(), 2u);
  EXPECT_EQ(saved.scenarios[0].name, "What if 1");
  EXPECT_EQ(saved.scenarios[0].revenue_change, -200'000);
  EXPECT_EQ(saved.scenarios[1].name, "What if 2");
}

// A what-if's statements in the views, marked with its name; seeing them
// changes nothing, so leaving asks nothing; the views show the plan's own
// forecast again after.
TEST(Workbook, WhatIfStatementsShownInTheViewsMarked) {
  ShopDir d;
  write_file(d.dir / "SHOP.FIN", with_scenarios(R"([{"name": "Slow start", "revenue_delay_months": 2}])"));
  RunResult r = d.run("u{End}{Enter}j{Snap}{Esc}{End}{Enter}{Esc}{Esc}j{Snap}{Esc}" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;  // no question on the way out
  ASSERT_EQ(r.snaps.size(), 3u);  // and the final one
  Assumptions a = read_assumptions(with_scenarios(R"([{"name": "Slow start", "revenue_delay_months": 2}])"));
  Forecast slow = compute_forecast(a, shop_plan(), a.scenarios[0]), planned = compute_forecast(a, shop_plan());
  EXPECT_TRUE(r.snaps[0].contains("WHAT IF 'Slow start': PROFIT AND LOSS BY YEAR")) << screen_of(r.snaps[0]);
  EXPECT_TRUE(r.snaps[0].contains(whole_dollars_text(slow.pnl_years[pnl_revenue][0])));
  EXPECT_FALSE(r.snaps[1].contains("WHAT IF"));
  EXPECT_TRUE(r.snaps[1].contains(whole_dollars_text(planned.pnl_years[pnl_revenue][0])));
  EXPECT_EQ(read_file(d.dir / "SHOP.FIN"), with_scenarios(R"([{"name": "Slow start", "revenue_delay_months": 2}])"));
}

// V: the forecast as planned, each stress case and each what-if, every
// coverage short of the floor marked, and what it would take to pass.
TEST(Workbook, StressTestSetsEachCaseAgainstTheFloors) {
  ShopDir d;
  std::string text = with_scenarios(R"([{"name": "Half the sales", "revenue_change": -0.5}])");
  write_file(d.dir / "SHOP.FIN", text);
  RunResult r = d.run("v{Snap}{Esc}v{F1}{Snap}x{Esc}" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 2u);
  std::string page = screen_of(r.snaps[0]);
  EXPECT_TRUE(r.snaps[0].contains("STRESS TEST"));
  Sensitivity s = sensitivity_of(shop_plan(), read_assumptions(text), shipped_rules());
  ASSERT_EQ(s.rows.size(), 7u);
  for (const SensitivityRow &row : s.rows) {
    SCOPED_TRACE(row.changes.name);
    size_t at = page.find("  " + row.changes.name + " ");
    ASSERT_NE(at, std::string::npos) << page;
    std::string line = page.substr(at, page.find('\n', at) - at);
    std::string cover = row.figures.dscr[0] ? shown_ratio(*row.figures.dscr[0]) : "n/a";  // a negative in parentheses
    EXPECT_NE(line.find(cover + (row.coverage_short[0] ? "*" : " ")), std::string::npos) << line;
    EXPECT_NE(line.find(row.passes() ? "passes" : "short"), std::string::npos) << line;
  }
  EXPECT_TRUE(r.snaps[1].contains("HELP: STRESS TEST")) << screen_of(r.snaps[1]);
  EXPECT_TRUE(r.snaps[1].contains("What the lender reads"));
}

// A pop-up menu left with Esc, or with the value the cell holds, changes
// nothing: leaving asks no question.
TEST(Workbook, PickMenuLeftUnchangedChangesNothing) {
  ShopDir d;
  RunResult r = d.run("g{Enter}{Esc}{Right}{Enter}1{Esc}a{Down}{Enter}n{Esc}" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(d.dir / "SHOP.FIN"), kCompanion);
}
