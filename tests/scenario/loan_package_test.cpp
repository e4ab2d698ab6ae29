// The papers that go to the lender, read back as a credit analyst would:
// every printed statement adds up as printed (the sample and generated
// financial plans), the loan summary says what `planwork finance --json`
// and `planwork check` say, the summary and the assumptions against their
// goldens, the PDF's metadata, bookmarks and links, the Markdown's
// metadata and tables, and the DOCX pandoc makes of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document_reading.h"
#include "finance/companion.h"
#include "finance_generated.h"
#include "statement_footing.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSample = fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT";
const fs::path kSampleFinance = fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN";
const fs::path kGolden = fs::path(PLANWORK_SOURCE_DIR) / "tests" / "golden";
const std::string kSampleName = "Tidewater Cycle Works, Inc.";

void against_golden(const std::string &got, const fs::path &golden) {
  if (std::getenv("PLANWORK_UPDATE_GOLDEN")) write_file(golden, got);
  EXPECT_EQ(got, read_file(golden)) << golden;
}

// The document's statements: three years, twelve months and the first year
// beside them, of each kind.
const std::map<std::string, size_t> kDocumentColumns = {{"profit and loss", 16}, {"cash flow", 16}, {"balance sheet", 16}};

void expect_statements_foot(const fs::path &pdf, const std::string &footer) {
  ::expect_statements_foot(document_text(pdf, footer, true), kDocumentColumns);
}

RunResult report(const fs::path &plan_file, const fs::path &dir, std::vector<std::string> extra) {
  std::vector<std::string> args = {"report", plan_file.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_planwork_command(args, dir);
}

// A folder with the sample plan and its financial plan.
struct SampleDir {
  TempDir dir;
  SampleDir() {
    fs::copy_file(kSample, dir / "SAMPLE.TXT");
    fs::copy_file(kSampleFinance, dir / "SAMPLE.FIN");
  }
};

// The text from the line `from` up to the line `to` (not included).
std::string between(const std::string &text, const std::string &from, const std::string &to) {
  size_t start = text.find("\n" + from + "\n");
  size_t end = text.find("\n" + to + "\n", start == std::string::npos ? 0 : start + 1);
  EXPECT_NE(start, std::string::npos) << from;
  EXPECT_NE(end, std::string::npos) << to;
  if (start == std::string::npos || end == std::string::npos) return {};
  return text.substr(start + 1, end - start);
}

// "2028-05" as the document names it: "May 2028".
std::string month_words(const std::string &ym) {
  static const char *const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return std::string(names[std::stoi(ym.substr(5)) - 1]) + " " + ym.substr(0, 4);
}

std::string dollars(double d) {
  long long whole = std::llround(std::abs(d));
  std::string digits = std::to_string(whole), out;
  for (size_t i = 0; i < digits.size(); ++i) out += ((i > 0 && (digits.size() - i) % 3 == 0) ? "," : "") + digits.substr(i, 1);
  return (d < 0 ? "-$" : "$") + out;
}

}  // namespace

TEST(LoanPackage, TheSamplesStatementsFootAsPrinted) {
  FixedDate date;
  SampleDir d;
  RunResult r = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--pdf", "plan.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  expect_statements_foot(d.dir / "plan.pdf", kSampleName);
}

// Financial plans of every shape the file allows, their figures as wide as
// they come: the statements still add up as printed.
TEST(LoanPackage, GeneratedStatementsFootAsPrinted) {
  FixedDate date;
  std::mt19937 rng(2525);
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempDir dir;
    PlanRecord p;
    Assumptions a = generated_assumptions(rng, p);
    write_file(dir / "GEN.TXT", std::string(reinterpret_cast<const char *>(&p), sizeof p));
    write_file(dir / "GEN.FIN", companion_text(a));
    RunResult r = report(dir / "GEN.TXT", dir.path, {"--pdf", "gen.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    expect_statements_foot(dir / "gen.pdf", "");
  }
}

// The printed financial plan adds up as printed too: the years in cents, the
// months of year one (profit and loss, cash flow) in whole dollars.
TEST(LoanPackage, ThePrintedForecastFootsAsPrinted) {
  const std::map<std::string, size_t> printed = {{"profit and loss", 15}, {"cash flow", 15}, {"balance sheet", 3}};
  SampleDir d;
  RunResult sample = run_planwork_command({"print", "SAMPLE.TXT"}, d.dir.path);
  ASSERT_EQ(sample.status, 0) << sample.err;
  expect_statements_foot(sample.out, printed);
  // The profit the plan types stands beside the net income, and says so.
  EXPECT_TRUE(words_in_order(sample.out, "Profit typed in the plan 8,123.00 45,369.00 91,726.00"));
  EXPECT_TRUE(words_in_order(sample.out, "The plan's typed figures are the net income, to the dollar."));
  std::mt19937 rng(2626);
  int footed = 0;
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempDir dir;
    write_modest_plan(rng, dir.path);
    RunResult r = run_planwork_command({"print", "GEN.TXT"}, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string &line : lines_of(r.out)) ASSERT_LE(line.size(), 80u) << line;
    // A figure too wide for its column prints as "#": such a printout has
    // nothing to add up.
    EXPECT_TRUE(words_in_order(r.out, "Profit typed in the plan not typed not typed not typed"));
    EXPECT_TRUE(words_in_order(r.out, "The typed figures differ from the net income, which the statements carry."));
    if (r.out.find('#') != std::string::npos) continue;
    expect_statements_foot(r.out, printed);
    ++footed;
  }
  EXPECT_GE(footed, 2);
}

// Every figure of the loan summary is the forecast's or the check's.
TEST(LoanPackage, TheLoanSummarySaysWhatTheForecastAndTheCheckSay) {
  FixedDate date;
  SampleDir d;
  RunResult r = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--pdf", "plan.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  RunResult json = run_planwork_command({"finance", "SAMPLE.TXT", "--json"}, d.dir.path);
  ASSERT_EQ(json.status, 0) << json.err;
  nlohmann::json f = nlohmann::json::parse(json.out);
  RunResult check = run_planwork_command({"check", "SAMPLE.TXT"}, d.dir.path);
  nlohmann::json companion = nlohmann::json::parse(read_file(d.dir / "SAMPLE.FIN"));

  const fs::path pdf = d.dir / "plan.pdf";
  int page = heading_page(pdf, "Loan Summary", kSampleName);
  ASSERT_EQ(page, 3);
  std::string summary = page_text(pdf, page, kSampleName), rows = page_text(pdf, page, kSampleName, true);
  // The request is the SBA loan alone; the lease is other financing.
  double requested = 0;
  for (const auto &l : companion["loans"])
    if (l.value("program", "other") != "other") requested += l["principal"].get<double>();
  EXPECT_TRUE(words_in_order(summary, "Amount requested " + dollars(requested) + ", SBA 7(a)")) << summary;
  EXPECT_TRUE(words_in_order(summary, "Other financing Pinecrest Leasing, equipment: $25,000, 4 years at 8.5%;")) << summary;
  EXPECT_TRUE(words_in_order(summary, dollars(f["sources"]["equity"]) + " in by Apr 2027, 25.5% of the " +
                                          dollars(f["sources"]["total"]) + " project,"))
      << summary;
  EXPECT_TRUE(words_in_order(summary, "Break-even " + dollars(f["ratios"]["break_even_monthly_revenue"]) +
                                          " of revenue a month, against year one's average month of " +
                                          dollars(f["years"]["pnl"]["revenue"][0].get<double>() / 12) + ","))
      << summary;
  EXPECT_TRUE(words_in_order(summary, "Lowest cash " + dollars(f["ratios"]["lowest_cash"]) + " at the end of " +
                                          month_words(f["ratios"]["lowest_cash_month"])))
      << summary;
  EXPECT_TRUE(words_in_order(summary, "Guarantors Margaret Olsen (55%) and Thomas Reilly (30%), owning 20% or more,")) << summary;
  EXPECT_TRUE(words_in_order(summary, "$127,500; guaranty fee $2,550.00")) << summary;
  EXPECT_NE(check.out.find("the SBA guarantees $127,500; its guaranty fee is $2,550,"), std::string::npos) << check.out;
  // The check's count, as `planwork check` gives it on its last line.
  std::vector<std::string> check_lines = lines_of(check.out);
  ASSERT_FALSE(check_lines.empty());
  EXPECT_TRUE(words_in_order(summary, "Plan check " + check_lines.back())) << summary;
  EXPECT_EQ(check_lines.back().rfind("0 errors, ", 0), 0u) << check.out;
  // Coverage by year against the floors: the forecast's ratios.
  for (int y = 0; y < 3; ++y) {
    std::smatch m;
    std::regex row("Year " + std::to_string(y + 1) + ", \\S+ \\d{4} \\S+ \\S+ \\d{4}\\s+([0-9.]+)\\s+(meets|below)\\s+(meets|below)");
    ASSERT_TRUE(std::regex_search(rows, m, row)) << rows;
    double dscr = f["ratios"]["dscr"][y];
    EXPECT_NEAR(std::stod(m[1].str()), dscr, 0.005 + 1e-9) << y;
    EXPECT_EQ(m[2].str(), dscr >= 1.15 ? "meets" : "below");
    EXPECT_EQ(m[3].str(), dscr >= 1.25 ? "meets" : "below");
  }
  against_golden(rows, kGolden / "sample_loan_summary.txt");
}

TEST(LoanPackage, TheAssumptionsPage) {
  FixedDate date;
  SampleDir d;
  RunResult r = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--pdf", "plan.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string text = document_text(d.dir / "plan.pdf", kSampleName, true);
  std::string assumptions;
  for (const std::string &line : lines_of(between(text, "Assumptions of the Forecast", "Financial Statements")))
    if (line.find_first_not_of(' ') != std::string::npos) assumptions += line + "\n";
  // Each stream, job, expense and loan of the financial plan, with its figures.
  for (const char *row : {"New and used bicycles 378,500 14% 12% 60% of revenue", "Total revenue 712,000",
                          "Rental desk attendant 2,100 3 May 2027 0%", "Rent, 41 Main Street 2,850.00 0%",
                          "Total expenses 8,030.00", "year one's expenses are $96,360.", "May 2027 3 years 2 29,480.00",
                          "Total equipment 21 67,281.37", "First Coastal Bank, SBA 7(a) 150,000 9.75% 7 years 6 months Apr 2027",
                          "Income tax 25% of the pre-tax income, a loss carried forward", "Inventory 90 days of the month's direct costs",
                          "Payroll burden 12% on wages"})
    EXPECT_TRUE(words_in_order(assumptions, row)) << row << "\n" << assumptions;
  against_golden(assumptions, kGolden / "sample_assumptions.txt");

  // The owners' pay as a staff line, raises on the jobs, card fees that
  // follow sales: each a row of the page.
  nlohmann::json c = nlohmann::json::parse(read_file(d.dir / "SAMPLE.FIN"));
  c["payroll"]["growth"] = 0.04;
  c["payroll"]["staff"] = {{{"name", "Owners' pay"}, {"monthly", 3000}, {"count", 2}, {"start_month", 3}, {"growth", 0.05}}};
  for (auto &e : c["expenses"])
    if (e["name"] == "Card processing fees") e = {{"name", e["name"]}, {"monthly", 0}, {"percent_of_revenue", 0.025}};
  write_file(d.dir / "SAMPLE.FIN", c.dump());
  r = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--pdf", "staff.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string staff = document_text(d.dir / "staff.pdf", kSampleName, true);
  for (const char *row : {"Owners' pay (staff) 3,000.00 2 Jun 2027 5%", "Bicycle mechanic 3,200 2 Apr 2027 4%",
                          "Card processing fees 0.00 2.5% 0%", "Raises 4% a year on the plan's jobs, from year two"})
    EXPECT_TRUE(words_in_order(staff, row)) << row;
}

// The PDF as a reader opens it: its title, author and date; a bookmark for
// every heading at the heading's page; each entry of the contents a link
// to the page it names.
TEST(LoanPackage, PdfMetadataBookmarksAndLinks) {
  FixedDate date;
  SampleDir d;
  RunResult r = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--pdf", "plan.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path pdf = d.dir / "plan.pdf";
  std::string info = poppler("pdfinfo " + quoted(pdf));
  for (const char *field : {"Title:\\s+Tidewater Cycle Works, Inc\\.: Business Plan", "Author:\\s+Tidewater Cycle Works, Inc\\.",
                            "CreationDate:\\s+Tue Dec 22 00:00:00 2026"})
    EXPECT_TRUE(std::regex_search(info, std::regex(field))) << field << "\n" << info;

  bool ok = false;
  nlohmann::json q = nlohmann::json::parse(command_output("qpdf --json=2 " + quoted(pdf), ok));
  ASSERT_TRUE(ok) << "qpdf failed";
  std::vector<std::pair<std::string, int>> marks;
  std::function<void(const nlohmann::json &)> walk = [&](const nlohmann::json &list) {
    for (const auto &o : list) {
      marks.emplace_back(o["title"], o["destpageposfrom1"]);
      walk(o["kids"]);
    }
  };
  walk(q["outlines"]);
  auto entries = contents_entries(pdf, kSampleName);
  ASSERT_GT(entries.size(), 20u);
  // The contents' own heading first, then every entry at its page.
  ASSERT_EQ(marks.size(), entries.size() + 1);
  EXPECT_EQ(marks[0], (std::pair<std::string, int>{"Contents", 2}));
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(marks[i + 1], entries[i]) << i;

  // The links of the contents page lead to the entries' pages, in order.
  const nlohmann::json &objects = q["qpdf"][1];
  std::map<std::string, int> page_of;
  for (const auto &p : q["pages"]) page_of[p["object"]] = p["pageposfrom1"];
  auto value = [&](const std::string &ref) -> const nlohmann::json & { return objects.at("obj:" + ref)["value"]; };
  const nlohmann::json &contents_page = value(q["pages"][1]["object"]);
  ASSERT_TRUE(contents_page.contains("/Annots"));
  std::vector<int> targets;
  for (const auto &ref : contents_page["/Annots"]) {
    const nlohmann::json &link = value(ref);
    EXPECT_EQ(link["/Subtype"], "/Link");
    const nlohmann::json &dest = link["/Dest"].is_string() ? value(link["/Dest"]) : link["/Dest"];
    targets.push_back(page_of.at(dest[0]));
  }
  ASSERT_EQ(targets.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(targets[i], entries[i].second) << entries[i].first;
}

// A statement that fits on a page is never split over two: read page by
// page, every statement is still whole.
TEST(LoanPackage, StatementsStayWholeOnTheirPages) {
  FixedDate date;
  SampleDir d;
  RunResult r = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--pdf", "plan.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path pdf = d.dir / "plan.pdf";
  std::map<std::string, size_t> columns;
  for (int p = 1, n = page_count(pdf); p <= n; ++p)
    for (const PrintedTable &t : printed_statements(page_text(pdf, p, kSampleName, true)))
      columns[t.statement->name] += t.figures.begin()->second.size();
  for (const Statement &s : kStatements) EXPECT_EQ(columns[s.name], kDocumentColumns.at(s.name)) << s.name;
}

namespace {

// The characters a UTF-8 text shows.
size_t shown(const std::string &text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The cells of a pipe table's line, without the blank on either side.
std::vector<std::string> cells_of(const std::string &line) {
  std::vector<std::string> cells;
  size_t at = 1;
  for (size_t bar; (bar = line.find(" |", at)) != std::string::npos; at = bar + 2) {
    cells.push_back(line.substr(at + 1, bar - at - 1));
  }
  return cells;
}

}  // namespace

// The Markdown opens with its metadata for pandoc, keeps the page breaks a
// word processor needs, and every pipe table's separator is as wide as its
// column's widest cell (of a title, its longest word).
TEST(LoanPackage, MarkdownForPandoc) {
  FixedDate date;
  SampleDir d;
  RunResult r = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--md", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string &md = r.out;
  EXPECT_EQ(md.rfind("---\ntitle: 'Tidewater Cycle Works, Inc.'\nsubtitle: 'Business Plan'\ndate: 'December 22, 2026'\n---\n", 0),
            0u)
      << md.substr(0, 200);
  const std::string page_break = "<w:br w:type=\"page\"/>";
  size_t contents = md.find("## Contents"), summary = md.find("## Loan Summary");
  ASSERT_NE(contents, std::string::npos);
  EXPECT_NE(md.substr(0, contents).find(page_break), std::string::npos) << "no break after the cover";
  EXPECT_NE(md.substr(contents, summary - contents).find(page_break), std::string::npos) << "no break after the contents";

  std::vector<std::string> lines = lines_of(md);
  int tables = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("| ", 0) != 0 || (i > 0 && lines[i - 1].rfind("|", 0) == 0)) continue;
    ++tables;
    // The widest cell of the body, or the title's longest word (a word
    // processor sets a title on lines of its own).
    std::vector<std::string> separator = cells_of(lines[i + 1]);
    std::vector<size_t> widest(separator.size(), 3);
    for (size_t j = i; j < lines.size() && lines[j].rfind("|", 0) == 0; ++j) {
      if (j == i + 1) continue;
      std::vector<std::string> cells = cells_of(lines[j]);
      ASSERT_EQ(cells.size(), separator.size()) << lines[j];
      for (size_t c = 0; c < cells.size(); ++c) {
        std::string trimmed = cells[c].substr(0, cells[c].find_last_not_of(' ') + 1);
        if (j > i) widest[c] = std::max(widest[c], shown(trimmed));
        for (const std::string &word : words_of(trimmed)) widest[c] = std::max(widest[c], shown(word));
      }
    }
    for (size_t c = 0; c < separator.size(); ++c) {
      EXPECT_TRUE(std::regex_match(separator[c], std::regex("-+:?"))) << lines[i + 1];
      EXPECT_EQ(separator[c].size(), widest[c]) << "column " << c + 1 << " of " << lines[i];
    }
  }
  EXPECT_GT(tables, 30);
}

// planwork report --docx: a Word file made by pandoc, whose wide tables a
// word processor sets readably: converted to PDF by LibreOffice (when it is
// installed), every statement is whole and adds up as printed.
TEST(LoanPackage, DocxThroughPandoc) {
  FixedDate date;
  SampleDir d;
  RunResult r = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--docx", "plan.docx"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(read_file(d.dir / "plan.docx").substr(0, 2), "PK");
  bool ok = false;
  std::string text = command_output("pandoc -s -f docx -t plain --wrap=none " + quoted(d.dir / "plan.docx"), ok);
  ASSERT_TRUE(ok);
  for (const char *seen : {"Tidewater Cycle Works, Inc.", "Loan Summary", "Assumptions of the Forecast",
                           "Less accumulated depreciation", "Attachments"})
    EXPECT_NE(text.find(seen), std::string::npos) << seen;

  command_output("command -v soffice >/dev/null", ok);
  if (!ok) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TempDir profile;
  command_output("cd " + quoted(d.dir.path) + " && soffice -env:UserInstallation=file://" + profile.path.string() +
                     " --headless --convert-to pdf plan.docx >/dev/null 2>&1",
                 ok);
  ASSERT_TRUE(ok && fs::exists(d.dir / "plan.pdf")) << "LibreOffice could not convert the DOCX file";
  expect_statements_foot(d.dir / "plan.pdf", "");
}

// Without pandoc there is no DOCX file, and the message names the package.
TEST(LoanPackage, DocxWithoutPandocNamesThePackage) {
  SampleDir d;
  TempDir empty;
  const char *path = std::getenv("PATH");
  std::string kept = path ? path : "";
  setenv("PATH", empty.path.c_str(), 1);
  RunResult r = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--docx", "plan.docx"});
  setenv("PATH", kept.c_str(), 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "planwork report: DOCX files are made by pandoc (Debian package pandoc), which is not installed\n");
  EXPECT_FALSE(fs::exists(d.dir / "plan.docx"));
}

// Rules that cannot be read stop a checked document; without --check the
// document is made without its loan summary and Sensitivity section, and
// standard error says so.
TEST(LoanPackage, WithoutTheRulesNoSummary) {
  FixedDate date;
  SampleDir d;
  write_file(d.dir / "RULES.JSON", "{\"planwork_rules\": 2}");
  RunResult checked = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--md", "checked.md", "--check"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.err.find("planwork_rules: must be 1"), std::string::npos) << checked.err;
  EXPECT_FALSE(fs::exists(d.dir / "checked.md"));
  RunResult made = report(d.dir / "SAMPLE.TXT", d.dir.path, {"--md", "-"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.err.find("; the document has no loan summary and no Sensitivity section"), std::string::npos) << made.err;
  EXPECT_EQ(made.out.find("## Loan Summary"), std::string::npos);
  EXPECT_EQ(made.out.find("### Sensitivity"), std::string::npos);
  for (const char *part : {"**Loan requested:** \\$150,000, SBA 7(a)", "## Assumptions of the Forecast",
                           "### Profit and loss by year", "Debt service coverage"})
    EXPECT_NE(made.out.find(part), std::string::npos) << part;
}
