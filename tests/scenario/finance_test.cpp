// The financial plan through the real program: the report of the sample
// against its goldens, refusals, the printout with and without a companion,
// and export and import carrying it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "support.h"

namespace fs = std::filesystem;

namespace {

// The sample is read from the build folder, while the goldens are in the source tree, so a golden
// that is updated lands among the sources.
const fs::path kSample = fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT";
const fs::path kGolden = fs::path(PLANWORK_SOURCE_DIR) / "tests" / "golden";

// A folder holding the sample plan as PLAN.TXT and, when given, PLAN.FIN.
struct PlanDir {
  // Each PlanDir has a folder of its own, so a test may overwrite or remove files in it without
  // touching another test's.
  TempDir dir;
  // An empty companion means that no PLAN.FIN is made, so a file of zero bytes can't be asked for
  // here.
  explicit PlanDir(const std::string &companion = "") {
    fs::copy_file(kSample, dir / "PLAN.TXT");
    if (!companion.empty()) write_file(dir / "PLAN.FIN", companion);
  }
};

// Read anew at each call, so a caller may change its copy and still compare it with the sample.
std::string sample_companion() { return read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN"); }

// Compares a whole output with a stored one. Differences are reported by line first, as a failed
// comparison of the full texts alone would be hard to read.
void against_golden(const std::string &got, const fs::path &golden) {
  // With the variable set, the golden is replaced before it is read, so the comparison below then
  // holds the output against itself.
  if (std::getenv("PLANWORK_UPDATE_GOLDEN")) write_file(golden, got);
  std::vector<std::string> g = lines_of(got), w = lines_of(read_file(golden));
  // An empty golden stops the comparison. ASSERT returns from this helper only, and the calling
  // test goes on.
  ASSERT_FALSE(w.empty()) << golden;
  // Stops at the shorter of the two, so missing or extra lines don't show here but in the
  // comparison of the full texts below.
  for (size_t i = 0; i < std::min(g.size(), w.size()); ++i) EXPECT_EQ(g[i], w[i]) << golden << " line " << i + 1;
  EXPECT_EQ(got, read_file(golden));
}

TEST(FinanceCommand, SampleAgainstItsGoldens) {
  PlanDir d(sample_companion());
  RunResult json = run_planwork_command({"finance", "PLAN.TXT", "--json"}, d.dir.path);
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.err, "");
  against_golden(json.out, kGolden / "sample-forecast.json");
  // The option comes before the plan here and after it above; both orders have to work.
  RunResult csv = run_planwork_command({"finance", "--csv", "PLAN.TXT"}, d.dir.path);
  ASSERT_EQ(csv.status, 0) << csv.err;
  against_golden(csv.out, kGolden / "sample-forecast.csv");

  // The report's shape: 36 months a line, three years, the money figures with two decimals.
  nlohmann::json r = nlohmann::json::parse(json.out);
  // Three years of twelve months, the first being April 2027.
  EXPECT_EQ(r["months"].size(), 36u);
  EXPECT_EQ(r["months"][0], "2027-04");
  for (const char *s : {"pnl", "cash_flow", "balance"}) {
    for (auto &[line, figures] : r[s].items()) EXPECT_EQ(figures.size(), 36u) << s << "." << line;
    for (auto &[line, figures] : r["years"][s].items()) EXPECT_EQ(figures.size(), 3u) << s << "." << line;
  }
  // Comparing doubles for equality works because the report's two decimals and this literal are
  // read to the same nearest double.
  EXPECT_EQ(r["loans"][0]["payment"], 2603.94);
  EXPECT_EQ(r["loans"][0]["schedule"].size(), 84u);
  // The first of the 84 payments falls a month after April 2027, in May, so the last falls seven
  // years after that April.
  EXPECT_EQ(r["loans"][0]["schedule"].back()["month"], "2034-04");
  EXPECT_EQ(r["sources"]["total"], 235000.0);
  // One heading line and 11 + 14 + 12 lines of figures, 38 in all.
  EXPECT_EQ(lines_of(csv.out).size(), 1u + 11 + 14 + 12);
  EXPECT_EQ(lines_of(csv.out)[1].substr(0, 21), "pnl,revenue,59500.00,");
}

TEST(FinanceCommand, TheLoanOfTheContract) {
  PlanDir d(R"({"planwork_finance": 1, "start": "2027-01",
               "loans": [{"name": "Bank", "principal": 150000.00, "annual_rate": 0.10, "term_months": 120}]})");
  RunResult r = run_planwork_command({"finance", "PLAN.TXT", "--json"}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  // Worked through for the first month: 150,000.00 at 10% a year is 1,250.00 of interest a month,
  // which leaves 732.26 of the payment for the principal and a balance of 149,267.74.
  EXPECT_EQ(j["loans"][0]["payment"], 1982.26);
  EXPECT_EQ(j["loans"][0]["schedule"].size(), 120u);
  EXPECT_EQ(j["loans"][0]["schedule"][0]["month"], "2027-02");
  EXPECT_EQ(j["loans"][0]["schedule"][0]["interest"], 1250.0);
  // The balance has to end at exactly nothing, although the payment is rounded to the cent.
  EXPECT_EQ(j["loans"][0]["schedule"].back()["balance"], 0.0);
  // Looked for in the text and not in the parsed number, since parsing drops the way the decimals
  // were written.
  EXPECT_NE(r.out.find("\"balance\": 149267.74}"), std::string::npos);  // two decimals as written
}

TEST(FinanceCommand, TheCompanionIsFoundAsPlansAre) {
  // Names ignore case: plan.txt finds PLAN.FIN, and a save goes to that file.
  TempDir d;
  fs::copy_file(kSample, d / "plan.txt");
  write_file(d / "PLAN.FIN", sample_companion());
  RunResult r = run_planwork_command({"finance", "plan.txt", "--csv"}, d.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, read_file(kGolden / "sample-forecast.csv"));
  RunResult e = run_planwork_command({"export", "plan.txt"}, d.path);
  write_file(d / "plan.json", e.out);
  // The import writes over plan.txt, and its financial plan has to go into the PLAN.FIN already
  // there.
  ASSERT_EQ(run_planwork_command({"import", "plan.json", "plan.txt"}, d.path).status, 0);
  // A second companion that differs only in case would leave two candidates for one plan. The
  // check needs a file system that tells case apart.
  EXPECT_FALSE(fs::exists(d / "plan.fin"));
  EXPECT_TRUE(fs::exists(d / "PLAN.FIN"));
}

TEST(FinanceCommand, Failures) {
  // Status 1 stands for a plan or financial plan that is refused, 2 for a wrong command line,
  // whose message also carries the usage. The 'Rain' case pins that scenario names, unlike file
  // names, are matched with their case.
  struct Case {
    std::vector<std::string> args;
    std::string companion;
    int status;
    std::string err;
  } cases[] = {
      {{"finance", "PLAN.TXT", "--json"}, "", 1,
       "planwork: finance: the plan 'PLAN.TXT' has no financial plan (no PLAN.FIN)\n"},
      {{"finance", "PLAN.TXT", "--csv"}, R"({"planwork_finance": 1, "loans": [{"principal": 0, "term_months": 1}]})", 1,
       "planwork: finance: PLAN.FIN: loans[0].principal: must be above 0\n"},
      {{"finance", "PLAN.TXT", "--json"}, R"({"planwork_finance": 1, "payroll": {"jobs": [{"slot": 5}]}})", 1,
       "planwork: finance: PLAN.FIN: payroll.jobs[0].slot: not a job of the plan (the plan's jobs list holds slots 0 to 4)\n"},
      {{"finance", "PLAN.TXT", "--json"}, "not json", 1,
       "planwork: finance: PLAN.FIN: malformed JSON: parse error at line 1, column 2: syntax error while parsing "
       "value - invalid literal; last read: 'no'\n"},
      {{"finance", "NONE.TXT", "--json"}, "", 1,
       "planwork: finance: cannot read plan file 'NONE.TXT': No such file or directory\n"},
      {{"finance", "PLAN.TXT", "--json", "--csv"}, "", 2,
       "planwork: finance: --json or --csv, once\nUsage: planwork finance PLANFILE... --json | --csv [--scenario NAME]\n"},
      {{"finance", "--json"}, "", 2, "planwork: finance: a plan file is needed\nUsage: planwork finance PLANFILE... --json | --csv [--scenario NAME]\n"},
      {{"finance", "PLAN.TXT", "--json", "--scenario", "Rain"}, R"({"planwork_finance": 1, "scenarios": [{"name": "rain"}]})",
       1, "planwork: finance: the financial plan of 'PLAN.TXT' has no scenario named 'Rain'\n"},
      {{"finance", "PLAN.TXT", "--json", "--scenario"}, "", 2,
       "planwork: finance: --scenario needs the name of a scenario\nUsage: planwork finance PLANFILE... --json | --csv "
       "[--scenario NAME]\n"},
      {{"finance", "PLAN.TXT", "--json", "--xml"}, "", 2,
       "planwork: finance: unknown option '--xml'\nUsage: planwork finance PLANFILE... --json | --csv [--scenario NAME]\n"},
  };
  for (const Case &c : cases) {
    // A fresh folder for each case; an empty companion gives a plan without PLAN.FIN.
    PlanDir d(c.companion);
    RunResult r = run_planwork_command(c.args, d.dir.path);
    EXPECT_EQ(r.status, c.status) << c.args[1];
    EXPECT_EQ(r.err, c.err);
    // A failure leaves standard output empty, so a caller that redirects it gets no partial
    // report.
    EXPECT_EQ(r.out, "");
  }
}

// --json lists each scenario's figures; --scenario NAME gives that
// scenario's whole report, whose figures are the ones listed.
TEST(FinanceCommand, ScenariosListedAndEachOnItsOwn) {
  PlanDir d(sample_companion());
  RunResult base = run_planwork_command({"finance", "PLAN.TXT", "--json"}, d.dir.path);
  ASSERT_EQ(base.status, 0) << base.err;
  // Only the list is kept here; the base report is parsed again further down for the comparison
  // with the late opening.
  nlohmann::json listed = nlohmann::json::parse(base.out)["scenarios"];
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0]["name"], "Opening a month late");
  for (const nlohmann::json &s : listed) {
    std::string name = s["name"];
    SCOPED_TRACE(name);
    // The name goes in as the report lists it, so a listed name has to be accepted as it stands,
    // blanks included.
    RunResult one = run_planwork_command({"finance", "PLAN.TXT", "--json", "--scenario", name}, d.dir.path);
    ASSERT_EQ(one.status, 0) << one.err;
    nlohmann::json r = nlohmann::json::parse(one.out);
    // The report of one scenario lists none itself: the field stays, as an empty array.
    EXPECT_EQ(r["scenarios"], nlohmann::json::array());
    // One figure a year: the list repeats what the scenario's own report has under its years.
    EXPECT_EQ(s["net_income"], r["years"]["pnl"]["net_income"]);
    EXPECT_EQ(s["dscr"], r["ratios"]["dscr"]);
    for (const char *k : {"break_even_monthly_revenue", "lowest_cash", "lowest_cash_month"}) EXPECT_EQ(s[k], r["ratios"][k]);
    RunResult csv = run_planwork_command({"finance", "PLAN.TXT", "--scenario", name, "--csv"}, d.dir.path);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(lines_of(csv.out).size(), 1u + 11 + 14 + 12);
    // The first month's revenue is 0.00 and the plan's first month, 59500.00, comes second.
    if (name == "Opening a month late") { EXPECT_EQ(lines_of(csv.out)[1].substr(0, 30), "pnl,revenue,0.00,59500.00,9000"); }
  }
  // Opening a month late: nothing sold in the first month, then the plan's first month.
  nlohmann::json late =
      nlohmann::json::parse(run_planwork_command({"finance", "PLAN.TXT", "--json", "--scenario", "Opening a month late"},
                                                 d.dir.path).out);
  nlohmann::json planned = nlohmann::json::parse(base.out);
  // The delay moves the revenue by one month: month 0 is empty and month 1 holds what the plan had
  // in month 0.
  EXPECT_EQ(late["pnl"]["revenue"][0], 0.0);
  EXPECT_EQ(late["pnl"]["revenue"][1], planned["pnl"]["revenue"][0]);
  // The loans don't move with the sales; their schedules start as planned.
  EXPECT_EQ(late["loans"], planned["loans"]);
}

// Lines [from, to) of a text.
std::vector<std::string> lines_from(const std::string &text, size_t from) {
  std::vector<std::string> all = lines_of(text);
  // The minimum keeps the start within the list, so a start past the last line gives no lines
  // instead of an iterator beyond the end.
  return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
}

TEST(FinancePrint, AfterThePlansOwnPages) {
  // The same plan is printed without and with a companion; the first output is the measure for the
  // start of the second.
  PlanDir plain;
  RunResult without = run_planwork_command({"print", "PLAN.TXT"}, plain.dir.path);
  ASSERT_EQ(without.status, 0) << without.err;
  PlanDir d(sample_companion());
  RunResult with = run_planwork_command({"print", "PLAN.TXT"}, d.dir.path);
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.err, "");
  // The plan's own pages byte for byte, then the financial plan.
  ASSERT_GT(with.out.size(), without.out.size());
  EXPECT_EQ(with.out.substr(0, without.out.size()), without.out);
  // What remains after as many lines as the plain printout has is the financial plan alone.
  std::vector<std::string> finance = lines_from(with.out, lines_of(without.out).size());
  std::string text;
  for (const std::string &l : finance) {
    // The financial pages must fit a width of 80 columns.
    EXPECT_LE(l.size(), 80u) << l;
    text += l + "\n";
  }
  for (const char *seen : {"Financial Plan: Sources And Uses Of The Project", "Page 8", "Total sources", "235,000.00",
                           "Working capital and reserve", "167,718.63", "Apr 2027", "Sep 2027", "Oct 2027",
                           "Mar 2028", "Cash Flow, Year One", "Page 10", "Cash at the start",
                           "Cash Flow And Balance Sheet", "Apr 2027-Mar 2028", "Less accumulated",
                           "Total liabilities and", "Loans", "Page 12",
                           "payments of 2,603.94 a month; it matures in Apr 2034, the last payment", "Ratios",
                           "Page 13", "Lowest cash, at the end of May 2028", "25.5%"})
    EXPECT_NE(text.find(seen), std::string::npos) << seen;
  // Each financial page ends on a page's last line and has its heading and
  // mark on the third; the first begins on the blank lines the plan's last
  // page runs over by (three), its heading on the fourth.
  std::vector<std::string> all = lines_of(with.out);
  // Counts the page marks of the financial part and serves as the test for the first one, which
  // stands a line lower than the others.
  int marks = 0;
  // Runs over the whole output and not just the financial part, because a line's place on its page
  // is counted from the start of the printout, 66 lines a page.
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].find("Page ") == 71 && i >= lines_of(without.out).size()) {
      // The index counts from 0, so remainder 2 is the third line of a page and 3 the fourth.
      EXPECT_EQ(i % 66, marks == 0 ? 3u : 2u) << all[i];
      ++marks;
    }
  // Pages 8 to 13.
  EXPECT_EQ(marks, 6);
  // The printout ends on a full page, so nothing is left over after the last one.
  EXPECT_EQ(all.size() % 66, 0u);
  against_golden(text, kGolden / "sample-financial-plan.txt");
}

// The owners' share of the sources is never printed as the 10% it falls
// short of: tenths, and more decimals where the tenths would round it up.
TEST(FinancePrint, AShareJustUnderTenPercentIsNotPrintedAsTen) {
  struct Case {
    // The leading blank in the expected text is part of the check: " 9.8%" would not match the end
    // of "19.8%".
    const char *equity, *printed;
  } cases[] = {{"19358", " 9.96%"}, {"19444.44", " 9.999998%"}, {"19444.45", " 10.0%"}, {"19000", " 9.8%"}};
  // The other sources come to 175,000, so 19,358 is 19,358 / 194,358 = 9.95997%, which tenths
  // would show as 10.0% and two decimals as 9.96%. 19,444.44 lies less than a cent under a tenth
  // and needs six decimals; 19,444.45 is just over it.
  for (const Case &c : cases) {
    std::string companion = std::regex_replace(sample_companion(), std::regex(R"("amount": 60000)"),
                                               std::string("\"amount\": ") + c.equity);
    // Makes sure the pattern was found; otherwise the cases would all print the unchanged sample.
    ASSERT_NE(companion, sample_companion());
    PlanDir d(companion);
    RunResult r = run_planwork_command({"print", "PLAN.TXT"}, d.dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    // The dot doesn't match a line end, so the match stops at the end of this line, where the
    // share stands.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("Equity put in, of all the sources.*"))) << c.equity;
    EXPECT_EQ(m.str().substr(m.str().size() - std::strlen(c.printed)), c.printed) << m.str();
  }
}

TEST(FinancePrint, ACompanionThatCannotBeReadIsSaidAndLeftOut) {
  PlanDir plain;
  RunResult without = run_planwork_command({"print", "PLAN.TXT"}, plain.dir.path);
  // A tax rate of 2 is well-formed JSON but out of range, so it is the check of the values that
  // refuses the file.
  PlanDir d(R"({"planwork_finance": 1, "tax_rate": 2})");
  RunResult r = run_planwork_command({"print", "PLAN.TXT"}, d.dir.path);
  // The printout still succeeds with status 0, unlike an export, which reports a companion it
  // can't read with status 1.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "planwork print: PLAN.FIN: tax_rate: not from 0 to 1; 'PLAN.TXT' prints without its financial plan\n");
  // Nothing of the refused companion may show: the output equals that of a plan without one.
  EXPECT_EQ(r.out, without.out);
}

TEST(FinancePrint, TheMenusJobAsTheCommand) {
  PlanDir d(sample_companion());
  RunResult c = run_planwork_command({"print", "PLAN.TXT", "--lines", "60"}, d.dir.path);
  RunResult r = run_planwork(to_menu + "32PLAN{Enter}yy60{Enter}8x", {}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(d.dir / "printout.txt"), c.out);
  EXPECT_NE(c.out.find("Financial Plan: Sources And Uses"), std::string::npos);

  // A refused companion: said on the screen before the lines-per-page question, and left out.
  PlanDir plain;
  RunResult without = run_planwork_command({"print", "PLAN.TXT", "--lines", "60"}, plain.dir.path);
  write_file(d.dir / "PLAN.FIN", R"({"planwork_finance": 1, "new_business": "yes"})");
  // Removed so that the file read at the end can only come from the second run.
  fs::remove(d.dir / "printout.txt");
  // One more {Enter} than in the first run: it leaves the message about the financial plan, and
  // the second snapshot then shows the question for lines per page.
  r = run_planwork(to_menu + "32PLAN{Enter}yy{Snap}{Enter}{Snap}60{Enter}8x", {}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_TRUE(r.snaps[0].contains("The Financial Plan Cannot Be Read And Will Not Be Printed:"));
  EXPECT_TRUE(r.snaps[0].contains("PLAN.FIN: new_business: not true or false"));
  EXPECT_TRUE(r.snaps[1].contains("Enter number of lines per page"));
  EXPECT_EQ(read_file(d.dir / "printout.txt"), without.out);
}

TEST(FinanceJson, ExportAndImportCarryTheCompanion) {
  PlanDir d(sample_companion());
  RunResult e = run_planwork_command({"export", "PLAN.TXT"}, d.dir.path);
  ASSERT_EQ(e.status, 0) << e.err;
  nlohmann::json doc = nlohmann::json::parse(e.out);
  ASSERT_TRUE(doc.contains("finance"));
  EXPECT_EQ(doc["finance"]["loans"][0]["principal"], 150000.0);
  write_file(d.dir / "plan.json", e.out);
  ASSERT_EQ(run_planwork_command({"import", "plan.json", "COPY.TXT"}, d.dir.path).status, 0);
  // The plan itself comes back from JSON byte for byte.
  EXPECT_EQ(read_file(d.dir / "COPY.TXT"), read_file(d.dir / "PLAN.TXT"));
  // Equal forecasts show that the figures came through, whatever the layout of the companion file.
  EXPECT_EQ(run_planwork_command({"finance", "COPY.TXT", "--json"}, d.dir.path).out,
            run_planwork_command({"finance", "PLAN.TXT", "--json"}, d.dir.path).out);
  // The companion written is the one read, in the program's own layout, and exports the same.
  EXPECT_EQ(run_planwork_command({"export", "COPY.TXT"}, d.dir.path).out, e.out);

  // A refused financial plan: named under "finance", and nothing written.
  doc["finance"]["loans"][1]["term_months"] = 0;
  // The document is valid JSON with one bad value, a term of 0 months, so the import refuses it
  // for its contents.
  write_file(d.dir / "bad.json", doc.dump());
  RunResult bad = run_planwork_command({"import", "bad.json", "NEW.TXT"}, d.dir.path);
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "planwork: import: finance.loans[1].term_months: not from 1 to 480\n");
  // Neither file may exist: the plan in this document is good, but it must not be written without
  // its financial plan.
  EXPECT_FALSE(fs::exists(d.dir / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(d.dir / "NEW.FIN"));

  // A JSON text without one leaves a companion already there as it was, and says so.
  doc.erase("finance");
  write_file(d.dir / "plain.json", doc.dump());
  // Read before the import, to compare with what is there afterwards.
  std::string kept = read_file(d.dir / "COPY.FIN");
  RunResult plain = run_planwork_command({"import", "plain.json", "COPY.TXT"}, d.dir.path);
  // Leaving the companion alone counts as success; the message goes to standard error and the
  // status stays 0.
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "planwork: import: the JSON text holds no financial plan; 'COPY.FIN' is left as it was\n");
  EXPECT_EQ(read_file(d.dir / "COPY.FIN"), kept);

  // A companion that cannot be read: the plan is exported without it, and the status says so.
  write_file(d.dir / "PLAN.FIN", "{");
  // The opposite of a refused import: standard output still carries the plan as JSON, and status 1
  // and the message tell that the financial plan is not in it.
  RunResult partial = run_planwork_command({"export", "PLAN.TXT"}, d.dir.path);
  EXPECT_EQ(partial.status, 1);
  EXPECT_NE(partial.err.find("PLAN.FIN: malformed JSON"), std::string::npos) << partial.err;
  EXPECT_FALSE(nlohmann::json::parse(partial.out).contains("finance"));
}

}  // namespace

namespace {

// The sample with the owners' pay, raises on the plan's jobs and card fees
// that follow sales: the figures go through to every output.
TEST(FinanceCommand, OwnersPayRaisesAndCostsThatFollowSalesReachEveryOutput) {
  // The changes are made on the parsed sample, so the expected figures below build on the sample's
  // own.
  nlohmann::json c = nlohmann::json::parse(sample_companion());
  c["payroll"]["growth"] = 0.04;
  // The outer braces make an array and the inner ones its single object, as staff is a list.
  c["payroll"]["staff"] = {{{"name", "Owners' pay"}, {"monthly", 3000}, {"count", 2}, {"start_month", 1}}};
  for (auto &e : c["expenses"])
    if (e["name"] == "Card processing fees") e = {{"name", e["name"]}, {"monthly", 0}, {"percent_of_revenue", 0.025}};
  PlanDir d(c.dump());
  RunResult json = run_planwork_command({"finance", "PLAN.TXT", "--json"}, d.dir.path);
  ASSERT_EQ(json.status, 0) << json.err;
  nlohmann::json r = nlohmann::json::parse(json.out);
  // Year one: the plan's jobs as before (their raises start in year two),
  // and 2 x 3,000.00 with the 12% burden a month; 2.5% of 712,000.00 in
  // place of 900.00 a month.
  EXPECT_EQ(r["years"]["pnl"]["payroll"][0], 273336.0 + 12 * 6720.0);
  // The sample's monthly expenses are 8,030, of which 900 are the card fees; without them twelve
  // months cost 85,560, and 17,800 of fees on the sales bring the year to 103,360.
  EXPECT_EQ(r["years"]["pnl"]["expenses"][0], (8030.0 - 900) * 12 + 17800);
  // Index 12 is the first month of year two: 23,576 x 1.04 = 24,519.04, rounded to the cent, plus
  // the owners' 6,720, which the growth doesn't raise.
  EXPECT_EQ(r["pnl"]["payroll"][12], std::round(23576 * 1.04 * 100) / 100 + 6720);
  RunResult csv = run_planwork_command({"finance", "PLAN.TXT", "--csv"}, d.dir.path);
  // The first month: 14,000.00 for the plan's jobs and 6,720.00 for the owners.
  EXPECT_NE(csv.out.find("pnl,payroll,20720.00,"), std::string::npos);

  // Writes an amount as the outputs do, so that the report's numbers can be looked for in their
  // texts: 353976 becomes "353,976.00" with cents and "353,976" without.
  auto money = [](double dollars, bool cents) {
    // Rounded to whole dollars before the digits are taken, since cutting off the cents would turn
    // 10.60 into 10.
    if (!cents) dollars = std::round(dollars);
    // Works on a whole number of cents without its sign; the last two digits are the cents and the
    // sign is put back at the end.
    std::string digits = std::to_string(static_cast<long long>(std::llround(std::fabs(dollars) * 100)));
    std::string whole = digits.substr(0, digits.size() - 2), out;
    // A comma goes before a digit when the digits from it to the end are a multiple of three,
    // except at the very start: in 353976 that is before the 9.
    for (size_t i = 0; i < whole.size(); ++i) out += ((i && (whole.size() - i) % 3 == 0) ? "," : "") + whole.substr(i, 1);
    return (dollars < 0 ? "-" : "") + out + (cents ? "." + digits.substr(digits.size() - 2) : "");
  };
  double payroll[3], net[3];
  for (int y = 0; y < 3; ++y) {
    payroll[y] = r["years"]["pnl"]["payroll"][y];
    net[y] = r["years"]["pnl"]["net_income"][y];
  }
  RunResult printed = run_planwork_command({"print", "PLAN.TXT"}, d.dir.path);
  // The printout shows the amounts with cents, the Markdown report in whole dollars, hence the
  // different second argument below.
  ASSERT_EQ(printed.status, 0) << printed.err;
  // The payroll by year, a cost shown subtracted.
  EXPECT_TRUE(std::regex_search(printed.out, std::regex(" Payroll +\\(" + money(payroll[0], true) + "\\)")));
  RunResult md = run_planwork_command({"report", "PLAN.TXT", "--md", "plan.md"}, d.dir.path);
  ASSERT_EQ(md.status, 0) << md.err;
  std::string report = read_file(d.dir / "plan.md");
  // The payroll by year, a cost shown subtracted.
  EXPECT_TRUE(std::regex_search(report, std::regex("\\| Payroll +\\| \\(" + money(payroll[0], false) + "\\) +\\| \\(" +
                                                   money(payroll[1], false) + "\\) +\\| \\(" + money(payroll[2], false) +
                                                   "\\) +\\|")))
      << report;
  RunResult check = run_planwork_command({"check", "PLAN.TXT"}, d.dir.path);
  // The first year's ratio, which the check command writes with two decimals.
  double dscr = r["ratios"]["dscr"][0];
  char coverage[16];
  std::snprintf(coverage, sizeof coverage, "%.2f", dscr);
  EXPECT_NE(check.out.find("the first year's debt service coverage is " + std::string(coverage)), std::string::npos)
      << check.out;
  std::string net_text = money(net[0], false);
  // The minus sign belongs before the dollar sign, so a loss of 5,000 is looked for as "-$5,000"
  // and not "$-5,000".
  if (net_text[0] == '-') net_text = "-$" + net_text.substr(1);
  else net_text = "$" + net_text;
  EXPECT_NE(check.out.find("net income is " + net_text), std::string::npos) << check.out;
}

}  // namespace
