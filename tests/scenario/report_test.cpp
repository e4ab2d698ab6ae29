// planwork report: the typeset document of the sample plan and of a plan
// whose every list and field is full, read back with poppler's pdftotext,
// pdffonts and pdfinfo; the Markdown against its golden file; the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check/stress.h"
#include "document_reading.h"
#include "finance/companion.h"
#include "plan/plan_json.h"
#include "report/figures.h"
#include "plan/plan_record.h"
#include "report/prose.h"
#include "support.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const fs::path kSample = fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT";
// A narrative of `plan` with the capitals the document gives it.
std::string capitalised(const TextBlock &text) { return report_narrative(text); }

void load_plan(const fs::path &file) {
  std::string bytes = read_file(file);
  ASSERT_EQ(bytes.size(), sizeof plan);
  std::memcpy(&plan, bytes.data(), sizeof plan);
}

RunResult make_report(const fs::path &plan_file, const fs::path &dir, std::vector<std::string> extra) {
  std::vector<std::string> args = {"report", plan_file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_planwork_command(args, dir);
}

}  // namespace

TEST(Report, SampleDocumentHasCoverContentsNarrativesTablesAndAttachments) {
  FixedDate date;
  TempDir dir;
  RunResult r = make_report(kSample, dir.path, {"--pdf", "plan.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path pdf = dir / "plan.pdf";
  load_plan(kSample);
  const std::string footer = "Tidewater Cycle Works, Inc.";

  std::string info = poppler("pdfinfo " + quoted(pdf));
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  std::string fonts = poppler("pdffonts " + quoted(pdf));
  // The sample's texts are all of Windows-1252: the font in that encoding
  // alone, embedded.
  EXPECT_TRUE(std::regex_search(fonts, std::regex("DejaVuSans\\S*\\s+TrueType\\s+\\S+\\s+yes")))
      << "no embedded TrueType font:\n" << fonts;
  EXPECT_EQ(fonts.find("CID TrueType"), std::string::npos) << fonts;

  std::string cover = page_text(pdf, 1, "");
  // The loan requested is the SBA loan alone, with its lender, term, rate
  // and payment; the lease is other financing, never added to it; the uses
  // are the project's.
  for (const char *line : {"Tidewater Cycle Works, Inc.", "A Corporation, incorporated in the state of Maine",
                           "Principal owner: Margaret Olsen (55%)", "Loan requested: $150,000, SBA 7(a)",
                           "First Coastal Bank, SBA 7(a): 7 years at 9.75%, $2,603.94 a month",
                           "Other financing: Pinecrest Leasing, equipment, $25,000",
                           "the project of $235,000: equipment $67,281, working capital $167,719",
                           "December 22, 2026"})
    EXPECT_TRUE(words_in_order(cover, line)) << line << " not on the cover:\n" << cover;
  EXPECT_EQ(cover.find("175,000"), std::string::npos) << cover;

  // The contents list every heading of the document, with the pages where
  // they landed, not the pages typed into the plan: the loan summary first,
  // every subject the plan holds (Competition and Job Descriptions too,
  // which the plan's own table leaves out), the financial plan's parts.
  auto entries = contents_entries(pdf, footer);
  std::vector<std::string> titles;
  for (const auto &[title, page] : entries) titles.push_back(title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Loan Summary", "Business Purpose", "Uniqueness Of Business",
                                               "Primary Market and Potential", "Competition", "Management Team",
                                               "Management Objectives", "Projected Annual Profit and Loss",
                                               "Source Of Funding", "Facilities Required", "Equipment Required",
                                               "Job Descriptions", "Advisors and Consultants",
                                               "Sources and Uses of the Project", "Assumptions of the Forecast",
                                               "Revenue", "Payroll", "Expenses", "Capital and depreciation",
                                               "Financing", "Financial Statements", "Profit and loss by year",
                                               "Cash flow by year", "Balance sheet at the end of each year",
                                               "Profit and loss, year one by month", "Cash flow, year one by month",
                                               "Balance sheet, year one by month", "Financial Projections",
                                               "Loan schedules by year", "Ratios", "Charts", "Sensitivity",
                                               "Attachments"}));
  int last_page = 0;
  for (const auto &[title, page] : entries) {
    EXPECT_GE(page, last_page);
    last_page = page;
    std::vector<std::string> lines = lines_of(page_text(pdf, page, footer));
    EXPECT_NE(std::find(lines.begin(), lines.end(), title), lines.end()) << title << " is not a heading on page " << page;
  }

  std::string text = document_text(pdf, footer), rows = document_text(pdf, footer, true);
  for (const TextBlock *n : {&plan.mission, &plan.mission_detail, &plan.marketing_plans, &plan.uniqueness,
                             &plan.primary_market, &plan.market_potential, &plan.competition,
                             &plan.management_objectives, &plan.facilities})
    EXPECT_TRUE(words_in_order(text, capitalised(*n))) << "missing or out of order: " << capitalised(*n);

  // The typed profit beside the forecast's net income, the difference named.
  for (const char *row : {"Total funds 235,000", "First Coastal Bank, SBA loan 150,000", "Total equipment 67,281.37",
                          "3 Master tool kit 679.99 2,039.97", "Margaret Olsen President, Sales 55%",
                          "First year 8,123 8,123 none", "Third year 91,726 91,726 none",
                          "Rental desk attendant 2,100 3 6,300 75,600"})
    EXPECT_TRUE(words_in_order(rows, row)) << row;
  // The subjects the plan does not hold are the owner's attachments.
  std::string attachments = text.substr(text.rfind("Attachments"));
  for (const char *s : {"Ownership Documentation", "Resumes", "Tax Returns", "Assets and Debts", "Collateral",
                        "Credit References"})
    EXPECT_NE(attachments.find(s), std::string::npos) << s;
  for (const char *s : {"Misc.", "Financial Statements", "Financial Projections"})
    EXPECT_EQ(attachments.find(s), std::string::npos) << s;
  // The plan check's findings are not printed in the document.
  EXPECT_EQ(text.find("personal guarantee"), std::string::npos);
  expect_nothing_cut_off_or_overlapping(pdf);
}

namespace {

// Cents of a JSON money figure, as the document rounds them to the dollar.
std::string whole_dollars(double dollars) {
  long long d = std::llround(std::abs(dollars));
  std::string digits = std::to_string(d), out;
  for (size_t i = 0; i < digits.size(); ++i) out += ((i > 0 && (digits.size() - i) % 3 == 0) ? "," : "") + digits.substr(i, 1);
  return dollars < 0 ? "(" + out + ")" : out;
}

// The colour pixels of a page rendered by pdftoppm: the text is black on
// white, so only the charts' curves give colour.
int colour_pixels(const fs::path &pdf, int page) {
  std::string n = std::to_string(page);
  std::string ppm = poppler("pdftoppm -r 40 -f " + n + " -l " + n + " " + quoted(pdf));
  // P6 width height 255, then the pixels.
  std::istringstream head(ppm);
  std::string magic;
  int w = 0, h = 0, max = 0;
  head >> magic >> w >> h >> max;
  size_t start = static_cast<size_t>(head.tellg()) + 1;
  EXPECT_EQ(magic, "P6");
  int colour = 0;
  for (size_t i = start; i + 2 < ppm.size(); i += 3) {
    int r = static_cast<unsigned char>(ppm[i]), g = static_cast<unsigned char>(ppm[i + 1]),
        b = static_cast<unsigned char>(ppm[i + 2]);
    if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++colour;
  }
  return colour;
}

}  // namespace

TEST(Report, SampleFinancialPlanStatementsLoansRatiosAndCharts) {
  FixedDate date;
  TempDir dir;
  RunResult r = make_report(kSample, dir.path, {"--pdf", "plan.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  RunResult json = run_planwork_command({"finance", kSample.string(), "--json"}, dir.path);
  ASSERT_EQ(json.status, 0) << json.err;
  nlohmann::json f = nlohmann::json::parse(json.out);
  const fs::path pdf = dir / "plan.pdf";
  const std::string footer = "Tidewater Cycle Works, Inc.";
  std::string rows = document_text(pdf, footer, true);

  // The statements by year carry the forecast's figures.
  for (const auto &[title, statement, line] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{"Revenue", "pnl", "revenue"},
                                                                      {"Net income", "pnl", "net_income"},
                                                                      {"Ending cash", "cash_flow", "ending_cash"},
                                                                      {"Total assets", "balance", "total_assets"}}) {
    std::string row = title;
    for (double v : f["years"][statement][line]) row += " " + whole_dollars(v);
    EXPECT_TRUE(words_in_order(rows, row)) << row;
  }
  // Year one by month: the first month's revenue, beside the others.
  std::string first_half = "Revenue";
  for (int m = 0; m < 6; ++m) first_half += " " + whole_dollars(f["pnl"]["revenue"][m]);
  EXPECT_TRUE(words_in_order(rows, first_half)) << first_half;
  EXPECT_TRUE(words_in_order(rows, "Total sources " + whole_dollars(f["sources"]["total"])));
  EXPECT_TRUE(words_in_order(rows, "Working capital and reserve " + whole_dollars(f["uses"]["working_capital"])));
  char payment[32];
  std::snprintf(payment, sizeof payment, "%.2f", f["loans"][0]["payment"].get<double>());
  std::string pay = payment;
  pay.insert(pay.size() - 6, ",");
  EXPECT_NE(rows.find("$" + pay + " a month"), std::string::npos) << pay;
  std::string coverage = "Debt service coverage";
  for (double v : f["ratios"]["dscr"]) {
    char t[16];
    std::snprintf(t, sizeof t, "%.2f", v);
    coverage += std::string(" ") + t;
  }
  EXPECT_TRUE(words_in_order(rows, coverage)) << coverage;
  EXPECT_TRUE(words_in_order(rows, "Lowest cash balance $" + whole_dollars(f["ratios"]["lowest_cash"])));
  // Each loan's years add up to its principal over the whole term.
  EXPECT_TRUE(std::regex_search(rows, std::regex("Whole term\\s+\\S+\\s+\\S+\\s+150,000\\.00")));
  EXPECT_TRUE(std::regex_search(rows, std::regex("Whole term\\s+\\S+\\s+\\S+\\s+25,000\\.00")));

  // The charts' page, as the contents give it, has its curves drawn.
  int charts = 0, ratios = 0;
  for (const auto &[title, page] : contents_entries(pdf, footer)) {
    if (title == "Charts") charts = page;
    if (title == "Ratios") ratios = page;
  }
  ASSERT_GT(charts, 0);
  EXPECT_GT(colour_pixels(pdf, charts), 200);
  EXPECT_EQ(colour_pixels(pdf, ratios == charts ? 1 : ratios), 0);
  expect_nothing_cut_off_or_overlapping(pdf);
}

TEST(Report, PaperA4AndMarkdownTogether) {
  FixedDate date;
  TempDir dir;
  RunResult r = make_report(kSample, dir.path, {"--pdf", "plan.pdf", "--paper", "a4", "--md", "plan.md"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(poppler("pdfinfo " + quoted(dir / "plan.pdf")).find("595.28 x 841.89 pts (A4)"), std::string::npos);
  expect_nothing_cut_off_or_overlapping(dir / "plan.pdf");
  EXPECT_EQ(read_file(dir / "plan.md"), read_file(fs::path(PLANWORK_SOURCE_DIR) / "tests/golden/sample_report.md"));
}

TEST(Report, SampleMarkdownMatchesGoldenFile) {
  FixedDate date;
  TempDir dir;
  RunResult r = make_report(kSample, dir.path, {"--md", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path golden = fs::path(PLANWORK_SOURCE_DIR) / "tests/golden/sample_report.md";
  if (std::getenv("PLANWORK_UPDATE_GOLDEN")) write_file(golden, r.out);
  EXPECT_EQ(r.out, read_file(golden));
}

namespace {

// Words "w1 w2 ..." to fill a narrative's 699 characters; `tag` tells the
// narratives apart.
std::string filler_words(char tag) {
  std::string text;
  for (int i = 1;; ++i) {
    std::string word = std::string(1, tag) + std::to_string(i);
    if (text.size() + word.size() + 1 > 699) break;
    text += (text.empty() ? "" : " ") + word;
  }
  return text + std::string(699 - text.size(), 'x');
}

// Every printable character of the PC's set but the blanks, each a word.
std::string every_character() {
  std::string text;
  for (int c = 1; c < 255; ++c)
    if (c != ' ' && !(c >= '\t' && c <= '\r')) text += std::string(1, static_cast<char>(c)) + " ";
  return text;
}

// A plan with every list full to what the document shows: 6 members, 4
// sources, 55 equipment lines, 25 jobs, 20 advisors, fields at their
// longest in wide letters, narratives of 699 characters (one a single word).
std::string largest_plan() {
  plan = PlanRecord{};
  store_text(plan.business_name, std::string(38, 'W'));
  plan.structure = 2;
  store_text(plan.state, std::string(10, 'M'));
  store_text(plan.managing_partner, std::string(23, 'W'));
  const char tags[] = "abcdeghij";
  TextBlock *narratives[] = {&plan.mission,        &plan.mission_detail, &plan.marketing_plans,
                             &plan.uniqueness,     &plan.primary_market, &plan.market_potential,
                             &plan.management_objectives};
  for (size_t i = 0; i < std::size(narratives); ++i) store_text(*narratives[i], filler_words(tags[i]), true);
  store_text(plan.competition, every_character());
  store_text(plan.facilities, std::string(699, 'W'), true);
  for (auto &m : plan.team) {
    store_text(m.name, std::string(23, 'W'));
    store_text(m.functions, std::string(23, 'M'));
    store_text(m.ownership, "100", true);
  }
  for (int y = 0; y < 3; ++y) store_text(plan.profit[y], "-999,999");
  for (auto &f : plan.funds) {
    store_text(f.source, std::string(38, 'W'));
    store_text(f.amount, "999,999");
  }
  store_text(plan.total_funding, "999,999");
  for (int i = 0; i < 55; ++i) {
    plan.equipment[i].quantity = 99;
    store_text(plan.equipment[i].item, "Item" + std::to_string(i + 1) + std::string(28, 'W'));
    plan.equipment[i].unit_price = 999999.99f;
  }
  for (int i = 0; i < job_slots; ++i) {
    store_text(plan.jobs[i].description, "Job" + std::to_string(i + 1) + std::string(24, 'W'));
    plan.jobs[i].monthly_wage = 9999;
    plan.jobs[i].number_required = 9999;
  }
  for (int i = 0; i < advisor_slots; ++i) {
    Advisor &a = plan.advisors[i];
    store_text(a.specialization, "Information Services", true);
    store_text(a.name, "Adv" + std::to_string(i + 1) + std::string(19, 'W'));
    store_text(a.title, std::string(18, 'W'));
    store_text(a.company, "Co" + std::to_string(i + 1) + std::string(34, 'W'));
  }
  plan.advisor_count = advisor_slots;
  return std::string(reinterpret_cast<const char *>(&plan), sizeof plan);
}

// A financial plan of the largest figures its file takes: every figure of
// the statements as wide as it gets.
std::string largest_financial_plan() {
  std::string name(40, 'W'), months;
  for (int m = 0; m < 12; ++m) months += std::string(m ? ", " : "") + "99999999.99";
  std::string revenue, loans;
  for (int i = 0; i < 3; ++i)
    revenue += std::string(i ? ", " : "") + "{\"name\": \"" + name + "\", \"months\": [" + months +
               "], \"growth\": [10, 10], \"direct_cost\": 0.5}";
  for (int i = 0; i < 4; ++i)
    loans += std::string(i ? ", " : "") + "{\"name\": \"" + name + "\", \"program\": \"504\", \"principal\": 99999999.99, " +
             "\"annual_rate\": 1, \"term_months\": 480, \"interest_only_months\": 12}";
  return "{\"planwork_finance\": 1, \"start\": \"2027-01\", \"revenue\": [" + revenue + "], \"loans\": [" + loans +
         "], \"expenses\": [{\"name\": \"" + name + "\", \"monthly\": 99999999.99, \"growth\": 10}]}";
}

}  // namespace

TEST(Report, LargestPlanLosesNothingAndNothingOverlaps) {
  FixedDate date;
  TempDir dir;
  write_file(dir / "BIG.TXT", largest_plan());
  write_file(dir / "BIG.FIN", largest_financial_plan());
  RunResult r = make_report(dir / "BIG.TXT", dir.path, {"--pdf", "big.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path pdf = dir / "big.pdf";
  const std::string footer(38, 'W');
  expect_nothing_cut_off_or_overlapping(pdf);
  // Box drawing and the PC's other signs need the font's Unicode encoding
  // too: the same typeface, embedded in both.
  std::string fonts = poppler("pdffonts " + quoted(pdf));
  EXPECT_TRUE(std::regex_search(fonts, std::regex("DejaVuSans\\S*\\s+CID TrueType\\s+Identity-H\\s+yes"))) << fonts;
  EXPECT_TRUE(std::regex_search(fonts, std::regex("DejaVuSans\\S*\\s+TrueType\\s+\\S+\\s+yes"))) << fonts;

  std::string text = document_text(pdf, footer), rows = document_text(pdf, footer, true);
  for (const TextBlock *n : {&plan.mission, &plan.mission_detail, &plan.marketing_plans, &plan.uniqueness,
                             &plan.primary_market, &plan.market_potential, &plan.management_objectives})
    EXPECT_TRUE(words_in_order(text, capitalised(*n))) << capitalised(*n).substr(0, 20);
  // Every character of the PC's set prints as itself, and the word of 699
  // letters is broken across lines, never cut short.
  EXPECT_NE(squeezed(text).find(squeezed(capitalised(plan.competition))), std::string::npos);
  EXPECT_NE(squeezed(text).find(std::string(699, 'W')), std::string::npos);
  for (int i = 1; i <= 55; ++i) EXPECT_NE(text.find("Item" + std::to_string(i) + "W"), std::string::npos) << i;
  for (int i = 1; i <= 25; ++i) EXPECT_NE(text.find("Job" + std::to_string(i) + "W"), std::string::npos) << i;
  for (int i = 1; i <= 20; ++i) EXPECT_NE(text.find("Co" + std::to_string(i) + "W"), std::string::npos) << i;
  // 55 lines of 99 at 999,999.99: 5,444,999,455.55 (the price is stored as 1,000,000.00).
  EXPECT_TRUE(words_in_order(rows, "Total equipment 5,445,000,000.00"));
  EXPECT_TRUE(words_in_order(rows, "Total payroll 2,499,500,025 29,994,000,300"));
  EXPECT_NE(text.find("Monthly revenue and total costs"), std::string::npos);
  // Without a table of contents of its own the plan shows every subject it
  // holds, and names no attachments.
  EXPECT_NE(text.find("Job Descriptions"), std::string::npos);
  EXPECT_EQ(text.find("Attachments"), std::string::npos);
  // A table that breaks across pages repeats its header on the next, never
  // leaves it at a page's foot, and carries two rows at least over the
  // break (the total never alone).
  int equipment_headers = 0;
  for (size_t at = 0; (at = text.find("Quantity", at)) != std::string::npos; ++at) ++equipment_headers;
  EXPECT_GE(equipment_headers, 2);
  for (int p = 1, n = page_count(pdf); p <= n; ++p) {
    std::vector<std::string> lines;
    for (const std::string &l : lines_of(page_text(pdf, p, footer, true)))
      if (l.find_first_not_of(' ') != std::string::npos) lines.push_back(l);
    if (lines.empty()) continue;
    for (const char *header : {"Quantity Item", "Job description Monthly wage", "No. Field Name Title Company"}) {
      EXPECT_FALSE(words_in_order(lines.back(), header)) << "page " << p << " ends with a table's header";
      if (words_in_order(lines.front(), header)) {
        EXPECT_GE(lines.size(), 3u) << "page " << p;
      }
    }
  }
}

TEST(Report, CheckRefusesWhileThePlanCheckFindsAnError) {
  TempDir dir;
  write_file(dir / "BIG.TXT", largest_plan());  // six owners of 100% each
  // The sample plan with a financial plan that does not earn its payments.
  fs::copy_file(kSample, dir / "THIN.TXT");
  write_file(dir / "THIN.FIN", R"({"planwork_finance": 1, "start": "2027-01",
    "revenue": [{"name": "Sales", "months": [900, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900, 900]}],
    "loans": [{"name": "Bank", "principal": 150000, "term_months": 120}]})");
  for (const fs::path &refused_plan : {dir / "BIG.TXT", dir / "THIN.TXT"}) {
    RunResult refused = make_report(refused_plan, dir.path, {"--pdf", "x.pdf", "--md", "x.md", "--check"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(std::regex_search(refused.err, std::regex("the plan check finds [0-9]+ errors?, so no document is made")))
        << refused.err;
    EXPECT_FALSE(fs::exists(dir / "x.pdf"));
    EXPECT_FALSE(fs::exists(dir / "x.md"));
  }
  // The sample plan, with its financial plan and alone, passes: a lender
  // would accept it.
  fs::copy_file(kSample, dir / "SAMPLE.TXT");
  fs::copy_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN", dir / "SAMPLE.FIN");
  fs::copy_file(kSample, dir / "ALONE.TXT");
  for (const char *name : {"SAMPLE", "ALONE"}) {
    RunResult made = make_report(dir / (std::string(name) + ".TXT"), dir.path, {"--pdf", std::string(name) + ".pdf", "--check"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".pdf"))) << name;
  }
}

TEST(Report, Refusals) {
  TempDir dir;
  write_file(dir / "FONT.TTF", "not a font");
  // A TrueType header whose one table lies past the end of the file.
  write_file(dir / "CUT.TTF", std::string("\x00\x01\x00\x00\x00\x01", 6) + std::string(6, '\0') + "cmap" +
                                  std::string(4, '\0') + std::string("\x00\x00\x00\x1C\x00\x01\x00\x00", 8));
  struct Case {
    std::vector<std::string> args;
    const char *font;
    int status;
    const char *message;
  } cases[] = {
      {{"report", kSample.string()}, nullptr, 2, "--pdf OUT, --md OUT or --docx OUT is needed"},
      {{"report", "--pdf", "x.pdf"}, nullptr, 2, "a plan file is needed"},
      {{"report", kSample.string(), "--pdf", "x.pdf", "--paper", "legal"}, nullptr, 2, "unknown paper 'legal'"},
      {{"report", kSample.string(), "--pdf"}, nullptr, 2, "--pdf needs a file name"},
      {{"report", "MISSING.TXT", "--pdf", "x.pdf"}, nullptr, 1, "cannot read plan file 'MISSING.TXT'"},
      {{"report", kSample.string(), "--pdf", "x.pdf"}, "/no/such/font.ttf", 1, "'/no/such/font.ttf' named by PLANWORK_FONT"},
      {{"report", kSample.string(), "--pdf", "x.pdf"}, "FONT.TTF", 1, "'FONT.TTF' named by PLANWORK_FONT: it is not"},
      {{"report", kSample.string(), "--pdf", "x.pdf"}, "CUT.TTF", 1, "'CUT.TTF' named by PLANWORK_FONT: it is not"},
      {{"report", kSample.string(), "--pdf", "no/such/folder/x.pdf"}, nullptr, 1, "cannot write 'no/such/folder/x.pdf'"},
  };
  for (const Case &c : cases) {
    if (c.font) setenv("PLANWORK_FONT", c.font, 1);
    RunResult r = run_planwork_command(c.args, dir.path);
    unsetenv("PLANWORK_FONT");
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "x.pdf")) << c.message;
  }
}

// The Sensitivity section read back from the PDF: each case's coverage,
// lowest cash and result as the stress test computes them, and a sentence
// for each failing stress; a plan that passes every stress says so.
TEST(Report, SensitivitySetsEachCaseAgainstItsFloors) {
  FixedDate date;
  TempDir dir;
  RunResult r = make_report(kSample, dir.path, {"--pdf", "plan.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string footer = "Tidewater Cycle Works, Inc.";
  std::string rows = document_text(dir / "plan.pdf", footer, true);
  std::string text = document_text(dir / "plan.pdf", footer);
  std::string refusal;
  ASSERT_TRUE(plan_from_json(read_file(fs::path(PLANWORK_SOURCE_DIR) / "examples/sample-plan.json"), refusal)) << refusal;
  PlanRecord sample = plan;
  Assumptions a;
  ASSERT_TRUE(parse_companion(read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN"), sample, 2027, 1, a, refusal)) << refusal;
  Rules rules;
  ASSERT_TRUE(load_rules(std::string(PLANWORK_SOURCE_DIR) + "/share/planwork/RULES.JSON", rules, refusal)) << refusal;
  Sensitivity s = sensitivity_of(sample, a, rules);
  ASSERT_EQ(s.rows.size(), 1u + 5 + 3);
  std::string section = rows.substr(rows.rfind("Sensitivity"));
  for (const SensitivityRow &row : s.rows) {
    std::string name = row.kind == SensitivityKind::planned  ? row.changes.name
                       : row.kind == SensitivityKind::stress ? "Stress: " + row.changes.name
                                                             : "What-if: " + row.changes.name;
    std::string want = name;
    for (int y = 0; y < 3; ++y)
      want += " " + money_figure(*row.figures.dscr[y], true) + (row.coverage_short[y] ? " *" : "");
    want += " " + money_figure(row.figures.lowest_cash) + (row.cash_short ? " *" : "") + (row.passes() ? " passes" : " short");
    EXPECT_TRUE(words_in_order(section, want)) << want;
  }
  size_t sentences = 0;
  for (const SensitivityRow &row : s.rows)
    if (row.kind == SensitivityKind::stress && !row.passes()) {
      ++sentences;
      EXPECT_TRUE(words_in_order(text, stress_sentence(sample, a, s, row))) << row.changes.name;
    }
  EXPECT_EQ(sentences, 4u);
  EXPECT_TRUE(words_in_order(text, "The plan passes 1 of the 5 stress cases."));

  // Sales twice the sample's, and no stock held for them: every stress passes.
  TempDir strong;
  fs::copy_file(kSample, strong / "PLAN.TXT");
  nlohmann::json fin = nlohmann::json::parse(read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN"));
  for (auto &stream : fin["revenue"])
    for (auto &m : stream["months"]) m = m.get<double>() * 2;
  fin["working_capital"]["inventory_days"] = 0;
  write_file(strong / "PLAN.FIN", fin.dump());
  RunResult md = make_report(strong / "PLAN.TXT", strong.path, {"--md", "-"});
  ASSERT_EQ(md.status, 0) << md.err;
  EXPECT_NE(md.out.find("The plan passes every stress case."), std::string::npos);
  EXPECT_EQ(md.out.find("What it would take"), std::string::npos);
}
