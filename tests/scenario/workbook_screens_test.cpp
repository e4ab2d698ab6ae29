// What the workbook's screens show a new user: figures that fit their
// columns whatever their size, negatives in parentheses, the chart told
// apart without colour, the file named as it is, the ratios and the years'
// months, the check's findings in order, and the main menu's pages that
// point to the workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "bakery_plan.h"
#include "workbook/grid.h"

namespace fs = std::filesystem;

namespace {

const std::string kLeave = "{Esc}";

// Every screen of the workbook: each sheet and view at its first and last
// columns and lines, the pages of figures, the chart and the menu.
std::string every_screen() {
  std::string keys = "{Snap}";
  for (char c : std::string("abcdefghijklm")) keys += std::string(1, c) + "{Snap}{End}{PgDn}{Snap}{Esc}";
  keys += "n{Snap}x{Snap}xo{Snap}xp{Snap}x";
  // The what-ifs (one added with +) and the stress test, a page at a time.
  keys += "u+{Snap}{End}{Snap}{Esc}v{Snap}x{Snap}x{Snap}x{Esc}";
  return keys;
}

// A token of a screen row that holds digits and no words: a figure, which
// must read as one (separators in their places, a unit at its end, a
// coverage with the decimals that show it against its floor,
// parentheses around a negative; a chart's scale may use a minus), never two
// run together.
bool reads_as_one_figure(const std::string &token, bool scale) {
  static const std::regex figure(
      R"(\(?(\d{1,3}(,\d{3})*(\.\d\d)?|\d{1,3}\.\d{1,8}|\d{1,3}(\.\d{1,2})?[KMBT])\)?|-?\d{1,3}(,\d{3})*(\.\d{1,4})?%|\d{4}-\d\d)");
  static const std::regex scale_label(R"(-?(\d{1,3}(,\d{3})*|\d{1,3}(\.\d{1,2})?[KMBT]))");
  if (token.front() == '(' && token.back() != ')') return false;
  return std::regex_match(token, figure) || (scale && std::regex_match(token, scale_label));
}

bool holds_words(const std::string &token) {
  for (size_t i = 0; i < token.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(token[i]);
    bool unit = i + 2 >= token.size() && std::string("KMBT").find(static_cast<char>(c)) != std::string::npos;
    if ((std::isalpha(c) && !unit) || c >= 0x80) return true;
  }
  return false;
}

// The figures between columns `from` and `to` of a row, cut at blanks.
std::vector<std::string> figures_in(const Snapshot &s, int row, int from, int to) {
  std::vector<std::string> out;
  std::string token;
  for (int col = from; col <= to + 1; ++col) {
    std::string c = col <= to ? s.ch(col, row) : " ";
    if (c == " " || c.size() > 1) {
      // Words end with punctuation, a figure short of its floor with "*".
      while (!token.empty() && std::string(":;,*").find(token.back()) != std::string::npos) token.pop_back();
      if (!token.empty() && std::isdigit(static_cast<unsigned char>(token[token.find_first_not_of("(-")])) &&
          !holds_words(token))
        out.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  return out;
}

bool frame_at(const Snapshot &s, int col, int row) {
  static const std::string frames = "║╔╗╚╝╟╢╓╖╙╜";
  std::string c = s.ch(col, row);
  return c != " " && frames.find(c) != std::string::npos;
}

// Figures far beyond a bakery's: months of 950 million, ten-fold growth, a
// loss where the costs run past the sales, a loan at 100%.
const char kHuge[] =
    R"({"planwork_finance": 1, "start": "2027-03",
 "revenue": [{"name": "Retail counter sales, bread and pastries",
              "months": [950000000,0,950000000,1,950000000,0,950000000,0,950000000,0,950000000,999999999.99],
              "growth": [10, 10], "direct_cost": 0.1}],
 "payroll": {"burden": 10, "staff": [{"name": "Everyone", "monthly": 999999.99, "count": 999}]},
 "expenses": [{"name": "Card processing fees on all of the sales", "monthly": 999999999.99, "percent_of_revenue": 1}],
 "loans": [{"name": "Harborview Community Bank", "principal": 999999999.99, "annual_rate": 1, "term_months": 480}],
 "equity": [{"name": "Owners' savings", "amount": 999999999.99}], "new_business": true})";

}  // namespace

TEST(WorkbookScreens, FiguresFitTheirColumnsWhateverTheirSize) {
  for (const char *companion : {static_cast<const char *>(kBakeryCompanion), kHuge}) {
    SCOPED_TRACE(companion == kHuge ? "huge figures" : "the bakery");
    BakeryDir d(companion);
    RunResult r = d.run(every_screen() + kLeave);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.snaps.size(), 30u);
    bool narrowed = false, parentheses = false;
    for (size_t i = 0; i + 1 < r.snaps.size(); ++i) {  // the last: the program has ended
      const Snapshot &s = r.snaps[i];
      int left = 0, bottom = s.contains("Press any key to continue") ? 22 : 21;
      for (int row = 1; row <= bottom; ++row) {
        EXPECT_TRUE(frame_at(s, left, row) && frame_at(s, 79, row)) << "snapshot " << i << " row " << row << "\n"
                                                                     << screen_of(s);
        if (row == 1 || row == bottom) continue;
        // Sentences (the check's words on the stress test among them) are no columns.
        if (s.row(row).find(" the ") != std::string::npos || s.row(row).find(" is ") != std::string::npos) continue;
        for (const std::string &t : figures_in(s, row, left + 1, 78)) {
          EXPECT_TRUE(reads_as_one_figure(t, s.contains("CHART: "))) << "'" << t << "' in snapshot " << i << " row " << row << "\n"
                                              << screen_of(s);
          // The chart's scale is in short units whatever the figures.
          if (t.find_first_of("KMBT") != std::string::npos && !narrowed && !s.contains("CHART: ")) {
            narrowed = true;
            SCOPED_TRACE("narrowed: " + t + " in snapshot " + std::to_string(i));
            EXPECT_EQ(companion, kHuge) << screen_of(s);
          }
          parentheses = parentheses || t.front() == '(';
        }
      }
    }
    if (companion == kHuge) { EXPECT_TRUE(narrowed); }
    EXPECT_TRUE(parentheses);  // the first year's loss, or the months that lose
  }
}

TEST(WorkbookScreens, TheAtAGlanceBoxNarrowsAMillionAndKeepsItsFrame) {
  BakeryDir d(kHuge);
  RunResult r = d.run("{Snap}" + kLeave + "n");
  ASSERT_EQ(r.status, 0) << r.err;
  const Snapshot &s = r.snaps.at(0);
  Forecast f = compute_forecast(bakery_assumptions(kHuge), bakery_plan());
  std::string revenue = s.text(2, 18, 37);
  EXPECT_NE(revenue.find("Revenue"), std::string::npos) << screen_of(s);
  EXPECT_NE(revenue.find(fitted_dollars(f.pnl_years[pnl_revenue][0], 8)), std::string::npos) << revenue;
  EXPECT_NE(revenue.find_first_of("KMBT"), std::string::npos) << revenue;
  for (int row = 15; row <= 21; ++row) EXPECT_EQ(s.ch(79, row), row == 15 ? "╗" : row == 21 ? "╝" : "║") << row;
}

TEST(WorkbookScreens, TheChartTellsRevenueFromCostsWithoutColour) {
  BakeryDir d;
  RunResult r = d.run("p{Snap}x" + kLeave, {"--mono"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Snapshot &s = r.snaps.at(0);
  EXPECT_NE(s.row(2).find("██ Revenue"), std::string::npos) << s.row(2);
  EXPECT_NE(s.row(2).find("▒▒ Total costs"), std::string::npos) << s.row(2);
  // Each month: revenue in solid blocks in its left column, costs shaded in its right.
  int solid = 0, shaded = 0, mixed = 0;
  for (int row = 3; row <= 11; ++row)
    for (int m = 0; m < 36; ++m) {
      std::string rev = s.ch(7 + 2 * m, row), cost = s.ch(8 + 2 * m, row);
      solid += rev == "█" || rev == "▄" || rev == "▀";
      shaded += cost == "▒";
      mixed += rev == "▒" || cost == "█" || cost == "▄" || cost == "▀";
    }
  EXPECT_GT(solid, 36);
  EXPECT_GT(shaded, 36);
  EXPECT_EQ(mixed, 0);
}

TEST(WorkbookScreens, WordsThatTellTheTruth) {
  {
    // A new financial plan: said so until it is saved.
    BakeryDir d("");
    RunResult r = d.run("{Snap}t{Snap}x{Snap}" + kLeave);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.snaps.at(0).contains("New - not saved yet"));
    EXPECT_FALSE(r.snaps[0].contains("Saved"));
    EXPECT_TRUE(r.snaps.at(1).contains("The Financial Plan Is Saved In"));
    EXPECT_TRUE(r.snaps.at(2).contains("Saved"));
    EXPECT_TRUE(fs::exists(d.dir / "BAKERY.FIN"));
  }
  {
    // bakery.txt beside BAKERY.FIN: the file named is the file read and written.
    BakeryDir d;
    fs::rename(d.dir / "BAKERY.TXT", d.dir / "bakery.txt");
    RunResult r = run_planwork("{Snap}t{Snap}x" + kLeave, {"finance", "bakery.txt"}, d.dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.snaps.at(0).contains("BAKERY.FIN")) << screen_of(r.snaps[0]);
    EXPECT_FALSE(r.snaps[0].contains("bakery.fin"));
    EXPECT_TRUE(r.snaps.at(1).contains("BAKERY.FIN"));
    EXPECT_FALSE(fs::exists(d.dir / "bakery.fin"));
  }
  // The ratios as the report gives them, the years with their months, the
  // check's findings errors first, then warnings, then notes (the typed
  // total funding short of the sources is an error).
  BakeryDir d;
  PlanRecord short_total = bakery_plan();
  store_text(short_total.total_funding, "200,000");
  write_file(d.dir / "BAKERY.TXT", plan_bytes(short_total));
  RunResult r = d.run("n{Snap}x{Esc}j{Snap}{Esc}q{Snap}x{Snap}x{Snap}x{Snap}x{Snap}x{Esc}" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  Forecast f = compute_forecast(bakery_assumptions(), short_total);
  std::string ratios = screen_of(r.snaps.at(0));
  std::optional<int64_t> owed = liabilities_to_equity(f, 1);
  ASSERT_TRUE(owed);
  EXPECT_NE(ratios.find("Liabilities to equity"), std::string::npos) << ratios;
  EXPECT_NE(ratios.find(" " + ratio_text(*owed) + " "), std::string::npos) << ratios;
  EXPECT_NE(ratios.find("to 2028-02"), std::string::npos) << ratios;
  EXPECT_TRUE(r.snaps.at(1).contains("to 2028-02"));
  EXPECT_TRUE(r.snaps[1].contains("to 2030-02"));
  RunResult stress = d.run("v{Snap}{Esc}" + kLeave);
  ASSERT_EQ(stress.status, 0) << stress.err;
  EXPECT_TRUE(stress.snaps.at(0).contains("Years ending             2028-02  2029-02  2030-02"))
      << screen_of(stress.snaps[0]);
  std::string order;
  for (size_t i = 2; i < r.snaps.size(); ++i)
    for (const std::string &row : r.snaps[i].screen)
      for (const char *kind : {"ERROR: ", "WARNING: ", "NOTE: "})
        if (row.find(kind) != std::string::npos) order += kind[0];
  EXPECT_NE(order.find('E'), std::string::npos) << order;
  EXPECT_NE(order.find('N'), std::string::npos) << order;
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [](char x, char y) {
    return std::string("EWN").find(x) < std::string("EWN").find(y);
  })) << order;
}

TEST(WorkbookScreens, TheMainMenusPagesPointToTheWorkbook) {
  RunResult welcome = run_planwork("{Wait 347}{Snap}");
  ASSERT_FALSE(welcome.snaps.empty());
  EXPECT_TRUE(welcome.snaps[0].contains("Press F at the main menu for the financial plan"));
  EXPECT_TRUE(welcome.snaps[0].contains("a check of the plan as a lender reads it, and the plan as a PDF file"));
  RunResult help = run_planwork(to_menu + "62k{Snap}k8x");
  ASSERT_FALSE(help.snaps.empty());
  const Snapshot &page = help.snaps[0];
  EXPECT_TRUE(page.contains("How Planwork helps"));
  EXPECT_TRUE(page.contains("Press F at the main"));
  EXPECT_TRUE(page.contains("Check The Plan there lists what a lender will"));
  EXPECT_TRUE(page.contains("Make The PDF Document typesets the plan"));
  // The Help menu's own page about Planwork, item 6.
  RunResult about = run_planwork(to_menu + "66{Snap}x58x");
  ASSERT_FALSE(about.snaps.empty());
  const Snapshot &own = about.snaps[0];
  EXPECT_TRUE(own.contains("ABOUT PLANWORK")) << screen_of(own);
  EXPECT_TRUE(own.contains("F at the main menu opens the financial plan"));
  EXPECT_TRUE(own.contains("Check The Plan lists what a lender will question"));
  EXPECT_TRUE(own.contains("PDF Document typesets the plan and its forecast for the lender"));
}

TEST(WorkbookScreens, MessagesNeverCutAPathOrARule) {
  BakeryDir d;
  // A plan deep in folders: the saved message shows its whole path over two
  // rows, and a refusal's long line goes on over the next row, its rule
  // whole.
  fs::path deep = d.dir.path;
  for (int i = 0; i < 4; ++i) deep /= "a-folder-with-a-long-name-" + std::to_string(i);
  fs::create_directories(deep);
  fs::copy_file(d.dir / "BAKERY.TXT", deep / "BAKERY.TXT");
  fs::copy_file(d.dir / "BAKERY.FIN", deep / "BAKERY.FIN");
  RunResult saved = run_planwork("t{Snap}x" + kLeave, {"finance", (deep / "BAKERY.TXT").string()}, d.dir.path);
  ASSERT_EQ(saved.status, 0) << saved.err;
  // The screen's words without their blanks, wherever its rows break them.
  auto unspaced = [](std::string t) {
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return t;
  };
  auto joined = [&](const Snapshot &snap) {
    std::string t;
    for (const std::string &row : snap.screen) t += unspaced(row);
    return t;
  };
  std::string page = joined(saved.snaps.at(0));
  EXPECT_NE(page.find(unspaced("The Financial Plan Is Saved In" + (deep / "BAKERY.FIN").string())), std::string::npos)
      << page;

  write_file(deep / "BAKERY.FIN", R"({"planwork_finance": 1, "loans": [{"principal": 10, "term_months": 12, "interest_only_months": 12}]})");
  RunResult refused = run_planwork("{Snap}x", {"finance", (deep / "BAKERY.TXT").string()}, d.dir.path);
  EXPECT_EQ(refused.status, 1);
  std::string words = joined(refused.snaps.at(0));
  EXPECT_NE(words.find(unspaced("interest_only_months: not from 0 to 11 (below the term)")), std::string::npos) << words;
}

// A year one covering its payments 1.145 times: short of the floor of 1.15,
// which two decimals would round it up to. The ratios page, the stress test
// and the document's Sensitivity section all say 1.145 and hold it short.
TEST(WorkbookScreens, ACoverageJustUnderTheFloorIsShownShortWithItsDigits) {
  BakeryDir d(R"({"planwork_finance": 1, "start": "2027-03",
 "revenue": [{"name": "Counter", "months": [11450,0,0,0,0,0,0,0,0,0,0,0], "growth": [-1, -1]}],
 "loans": [{"name": "Bank", "principal": 10000, "annual_rate": 0, "term_months": 10}],
 "scenarios": [{"name": "As it is"}]})");
  PlanRecord p = bakery_plan();  // without its jobs and its oven, which the forecast would cost
  std::memset(p.jobs, 0, sizeof p.jobs);
  std::memset(p.equipment, 0, sizeof p.equipment);
  write_file(d.dir / "BAKERY.TXT", plan_bytes(p));
  RunResult r = d.run("{Snap}n{Snap}x{Esc}v{Snap}{Esc}u{Snap}{Esc}" + kLeave);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string glance = screen_of(r.snaps.at(0)), ratios = screen_of(r.snaps.at(1)), stress = screen_of(r.snaps.at(2)),
              what_ifs = screen_of(r.snaps.at(3));
  EXPECT_TRUE(std::regex_search(glance, std::regex("Coverage +1\\.145 +n/a +n/a"))) << glance;
  EXPECT_TRUE(std::regex_search(what_ifs, std::regex("As it is .* 1\\.145 "))) << what_ifs;
  EXPECT_TRUE(std::regex_search(ratios, std::regex("Coverage +1\\.145 +n/a +n/a"))) << ratios;
  EXPECT_NE(ratios.find("Year 1: below the SBA's floor of 1.15"), std::string::npos) << ratios;
  EXPECT_TRUE(std::regex_search(stress, std::regex("As planned +1\\.145\\* +n/a +n/a .* short"))) << stress;
  RunResult printed = run_planwork_command({"print", "BAKERY.TXT"}, d.dir.path);
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_TRUE(std::regex_search(printed.out, std::regex(" 1\\.145 +none due +none due\n"))) << printed.out;
  // Without rules the document holds it against the usual levels, as the printout does.
  write_file(d.dir / "RULES.JSON", "{\"planwork_rules\": 2}");
  RunResult ruleless = run_planwork_command({"report", "BAKERY.TXT", "--md", "-"}, d.dir.path);
  ASSERT_EQ(ruleless.status, 0) << ruleless.err;
  EXPECT_TRUE(std::regex_search(ruleless.out, std::regex("\\| Debt service coverage +\\| 1\\.145 "))) << ruleless.out;
  fs::remove(d.dir / "RULES.JSON");
  RunResult doc = run_planwork_command({"report", "BAKERY.TXT", "--md", "-"}, d.dir.path);
  ASSERT_EQ(doc.status, 0) << doc.err;
  EXPECT_NE(doc.out.find("| **As planned** "), std::string::npos) << doc.out;
  EXPECT_TRUE(std::regex_search(doc.out, std::regex("\\| \\*\\*As planned\\*\\* +\\| \\*\\*1\\.145 \\\\\\*\\*\\* +\\|")))
      << doc.out.substr(doc.out.find("### Sensitivity"));
}
