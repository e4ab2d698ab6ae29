// PDF printouts: the pages of a PDF job against the text printout, numbered
// names beside earlier PDFs, --pdf replacing its file, and a PDF printer
// that is not on line. Reads the PDFs back with poppler's pdfinfo and
// pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "output/pdf_printer.h"
#include "plan/plan_record.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

// A sole proprietorship with every section, a mission that fills its field,
// and letters outside ASCII: accents the PDF font shows as they are, and box
// drawing it shows through ASCII stand-ins.
std::string plan_bytes() {
  plan = PlanRecord{};
  store_text(plan.business_name, "Caf\x82 Cr\x8Ame Bakery");
  plan.structure = 3;
  std::string mission = "to bake bread \xCD\xCD\xCD every morning for the valley.";
  for (int i = 0; i < 12; ++i) mission += " we deliver loaves, rolls and pastries to shops and restaurants before seven.";
  store_text(plan.mission, mission);
  store_text(plan.mission_detail, "sell over the counter.");
  store_text(plan.marketing_plans, "to offer tastings at the market.");
  store_text(plan.uniqueness, "no other bakery nearby bakes with stone-ground flour.");
  for (auto &m : plan.team) m.name[0] = ' ';
  store_text(plan.team[0].name, "Ren\x82 Lef\x8Avre");
  store_text(plan.team[0].functions, "Baker");
  store_text(plan.team[0].ownership, "100", true);
  store_text(plan.management_objectives, "to reach steady profit in the second year.");
  store_text(plan.profit[0], "-  3,200");
  store_text(plan.profit[1], " 12,500");
  store_text(plan.profit[2], "125,000");
  for (auto &f : plan.funds) f.source[0] = ' ';
  store_text(plan.funds[0].source, "Savings");
  store_text(plan.funds[0].amount, " 20,000");
  store_text(plan.total_funding, " 20,000");
  store_text(plan.facilities, "a storefront with a loading door.");
  plan.equipment[0].quantity = 1;
  store_text(plan.equipment[0].item, "Deck oven");
  plan.equipment[0].unit_price = 18500.0f;
  store_text(plan.advisors[0].specialization, SpecializationNames[0], true);
  store_text(plan.advisors[0].name, "Pat Moreno");
  store_text(plan.advisors[0].title, "CPA");
  store_text(plan.advisors[0].company, "Moreno Accountants");
  plan.advisor_count = 1;
  return std::string(reinterpret_cast<const char *>(&plan), sizeof plan);
}

struct PlanDir {
  TempDir dir;
  PlanDir() { write_file(dir / "CAFE.TXT", plan_bytes()); }
};

// "Print A Hard Copy" of CAFE.TXT with `lines` lines per page.
std::string print_job_keys(const std::string &lines) { return to_menu + "32CAFE{Enter}yy" + lines + "{Enter}"; }


int page_count(const fs::path &pdf) {
  bool ok = false;
  std::string info = command_output("pdfinfo '" + pdf.string() + "'", ok);
  EXPECT_TRUE(ok) << "pdfinfo (poppler-utils) failed on " << pdf;
  size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// A line with its runs of blanks made one blank, without blanks at its ends.
std::string normalised(const std::string &line) {
  std::istringstream words(line);
  std::string word, out;
  while (words >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The non-blank lines of a text, normalised.
std::vector<std::string> text_lines(const std::vector<std::string> &lines) {
  std::vector<std::string> out;
  for (const std::string &line : lines)
    if (std::string n = normalised(line); !n.empty()) out.push_back(n);
  return out;
}

// The printout's CP437 bytes as the PDF shows them.
std::string as_shown(std::string line) {
  const std::pair<std::string, std::string> shown[] = {{"\x82", "\xC3\xA9"}, {"\x8A", "\xC3\xA8"}, {"\xCD", "-"}};
  for (const auto &[from, to] : shown)
    for (size_t at; (at = line.find(from)) != std::string::npos;) line.replace(at, from.size(), to);
  return line;
}

// The text printout of CAFE.TXT, `lines` lines to a page.
std::string text_printout(const PlanDir &d, int lines) {
  // The PC's own bytes, which as_shown turns into what the PDF shows.
  RunResult r = run_planwork_command({"print", "CAFE.TXT", "--lines", std::to_string(lines), "--printer-charset", "cp437"},
                                     d.dir.path);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// The pages of a text printout, `lines` lines to a page, up to its last
// line with text: the blank lines that fill the last page make no page.
int text_pages(const std::string &printout, int lines) {
  std::vector<std::string> all = lines_of(printout);
  while (!all.empty() && normalised(all.back()).empty()) all.pop_back();
  return static_cast<int>((all.size() + lines - 1) / lines);
}

// The text pdftotext finds on a page of a PDF.
std::string page_text(const fs::path &pdf, int page) {
  bool ok = false;
  std::string n = std::to_string(page);
  std::string text = command_output("pdftotext -layout -f " + n + " -l " + n + " '" + pdf.string() + "' -", ok);
  EXPECT_TRUE(ok) << "pdftotext (poppler-utils) failed on " << pdf;
  return text;
}

// The PDF holds the text printout, `lines` lines to a page.
void expect_pages(const fs::path &pdf, const std::string &printout, int lines) {
  std::vector<std::string> all = lines_of(printout);
  ASSERT_GT(all.size(), 3u * lines);
  int pages = text_pages(printout, lines);
  ASSERT_EQ(page_count(pdf), pages);
  for (int p = 0; p < pages; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    std::vector<std::string> want;
    for (size_t i = p * lines; i < all.size() && i < (p + 1u) * lines; ++i) want.push_back(as_shown(all[i]));
    EXPECT_EQ(text_lines(lines_of(page_text(pdf, p + 1))), text_lines(want));
  }
}

}  // namespace

TEST(PdfPrintout, PagesHoldTheLinesOfTheTextPrintout) {
  struct Case {
    bool menu_job;
    int lines;
  } cases[] = {{false, 66}, {true, 66}, {true, 30}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.menu_job ? "menu job" : "--pdf") + " at " + std::to_string(c.lines));
    PlanDir d;
    std::string lines = std::to_string(c.lines);
    if (c.menu_job) {
      RunResult r = run_planwork(print_job_keys(lines) + "8x", {"--printer", "plan.pdf"}, d.dir.path);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_FALSE(fs::exists(d.dir / "printout.txt"));
    } else {
      RunResult r = run_planwork_command({"print", "CAFE.TXT", "--pdf", "plan.pdf", "--lines", lines}, d.dir.path);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, "");
    }
    expect_pages(d.dir / "plan.pdf", text_printout(d, c.lines), c.lines);
  }
}

TEST(PdfPrintout, JobsNeverOverwriteEarlierPdfs) {
  PlanDir d;
  ASSERT_EQ(run_planwork(print_job_keys("66") + "8x", {"--printer", "Plan.PDF"}, d.dir.path).status, 0);
  std::string first = read_file(d.dir / "Plan.PDF");
  ASSERT_EQ(first.rfind("%PDF-", 0), 0u);
  // A job given up at the lines question makes no file; the two after it
  // take the next free names.
  RunResult r = run_planwork(to_menu + "32CAFE{Enter}yy6{Esc}" + print_job_keys("66") + print_job_keys("30") + "8x",
                             {"--printer", "Plan.PDF"}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(d.dir / "Plan.PDF"), first);
  EXPECT_EQ(read_file(d.dir / "Plan-2.PDF"), first);
  EXPECT_EQ(page_count(d.dir / "Plan-3.PDF"), text_pages(text_printout(d, 30), 30));
  EXPECT_FALSE(fs::exists(d.dir / "Plan-4.PDF"));
}

TEST(PdfPrintout, PdfOptionReplacesItsFile) {
  PlanDir d;
  write_file(d.dir / "out.pdf", "an older file, longer than nothing");
  RunResult r = run_planwork_command({"print", "CAFE.TXT", "--pdf", "out.pdf"}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(d.dir / "out.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(page_count(d.dir / "out.pdf"), text_pages(text_printout(d, 66), 66));
  EXPECT_FALSE(fs::exists(d.dir / "out-2.pdf"));
  EXPECT_EQ(run_planwork_command({"print", "CAFE.TXT", "--pdf"}, d.dir.path).status, 2);
}

TEST(PdfPrintout, AJobCutOffHalfWayMakesNoPdf) {
  // The keys run out at the lines question and in the middle of the
  // checklist's job: the job is given up, its destination closed, no PDF.
  for (const char *keys : {"{Wait 1}x52", "{Wait 1}x52y"}) {
    SCOPED_TRACE(keys);
    PlanDir d;
    RunResult r = run_planwork(keys, {"--printer", "plan.pdf"}, d.dir.path);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_FALSE(fs::exists(d.dir / "plan.pdf"));
  }
}

TEST(PdfPrintout, MissingFolderIsAPrinterNotOnLine) {
  PlanDir d;
  RunResult r = run_planwork(print_job_keys("") + "{Snap}x{Snap}8x", {"--printer", "no/such/plan.pdf"}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_TRUE(r.snaps[0].contains("Cannot Open Printer - Check To See IF On Line"));
  EXPECT_TRUE(r.snaps[1].contains("BUSINESS PLAN MENU"));
  RunResult c = run_planwork_command({"print", "CAFE.TXT", "--pdf", "no/such/plan.pdf"}, d.dir.path);
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(c.err.find("no/such/plan.pdf"), std::string::npos) << c.err;
  EXPECT_FALSE(fs::exists(d.dir / "no"));
}

// The type is 9 points at least: a line longer than the page wraps on to
// the next row, and a page of more lines than Letter holds at 9 points is
// taller; nothing runs off the paper.
TEST(PdfDocument, LongLinesWrapAtTheLeastType) {
  TempDir d;
  std::string line = "start " + std::string(150, 'x') + " end";
  struct Case {
    int lines_per_page;
    std::string text;
    double least_height;
  } cases[] = {{0, line + "\n\nshort\n", 792}, {66, std::string(3, '\n') + line + "\nshort\n", 792},
               {100, std::string(99, '\n') + "short\n", 72 + 100 * 9}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lines_per_page);
    write_file(d / "long.pdf", pdf_document(c.text, c.lines_per_page));
    EXPECT_EQ(page_count(d / "long.pdf"), 1);
    bool ok = false;
    std::string boxes = command_output("pdftotext -bbox '" + (d / "long.pdf").string() + "' -", ok);
    ASSERT_TRUE(ok);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(boxes, m, std::regex("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"")));
    EXPECT_GE(std::stod(m[2].str()), c.least_height);
    std::string words;
    std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
      double x0 = std::stod((*it)[1].str()), x1 = std::stod((*it)[2].str());
      std::string w = (*it)[3].str();
      EXPECT_GE(x0, 35.9) << w;
      EXPECT_LE(x1, 612 - 35.9) << w;
      // Courier: each character 0.6 of the type size wide.
      EXPECT_GE((x1 - x0) / (0.6 * static_cast<double>(w.size())), 9 - 0.01) << w;
      words += w;
    }
    std::string want = c.lines_per_page == 100 ? "short" : "start" + std::string(150, 'x') + "endshort";
    EXPECT_EQ(words, want);
  }
}

TEST(PdfPrintout, NoEmptyPageAtTheEnd) {
  // The sample plan at 66 lines a page: seven pages, the last one the
  // advisors', where the filler after them would have made an eighth.
  TempDir d;
  // The plan alone, without the financial plan that SAMPLE.FIN beside the built one adds.
  const fs::path sample = d / "SAMPLE.TXT";
  fs::copy_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT", sample);
  RunResult text = run_planwork_command({"print", sample.string(), "--lines", "66"}, d.path);
  ASSERT_EQ(text.status, 0) << text.err;
  ASSERT_GT(lines_of(text.out).size(), 7u * 66);
  RunResult r = run_planwork_command({"print", sample.string(), "--pdf", "sample.pdf"}, d.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(page_count(d / "sample.pdf"), 7);
  EXPECT_NE(page_text(d / "sample.pdf", 7).find("Advisors And Or Consultants"), std::string::npos);
  // Blank pages inside a printout stay; only the filler at its end goes.
  write_file(d / "gaps.pdf", pdf_document("one\n" + std::string(10, '\n') + "four\n" + std::string(9, '\n'), 5));
  EXPECT_EQ(page_count(d / "gaps.pdf"), 3);
  write_file(d / "blank.pdf", pdf_document("\n\n\n", 5));
  EXPECT_EQ(page_count(d / "blank.pdf"), 1);
}
