// Reading the typeset document back through poppler.
#include "document_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "support.h"

namespace fs = std::filesystem;

// Child processes inherit the variable, so the programs a test starts see the fixed date too. The
// destructor removes it and does not put an earlier value back, so two of these must not be
// nested: the inner one would end the date for both.
FixedDate::FixedDate() { setenv("SOURCE_DATE_EPOCH", kReportEpoch, 1); }
FixedDate::~FixedDate() { unsetenv("SOURCE_DATE_EPOCH"); }

// Messages on standard error are dropped, so they cannot mix with the text being read. A failed
// command is recorded without stopping the test, and callers get whatever was printed, perhaps
// nothing.
std::string poppler(const std::string &command) {
  bool ok = false;
  std::string out = command_output(command + " 2>/dev/null", ok);
  EXPECT_TRUE(ok) << command << " (poppler-utils) failed";
  return out;
}

// The number is read from just after the six characters of "Pages:", and stoi skips the blanks
// before it. Without that line the result is -1, which makes the callers' loops from page 1 run no
// times.
int page_count(const fs::path &pdf) {
  std::string info = poppler("pdfinfo " + quoted(pdf));
  size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The text of one page, without its footer (the business name and "Page N
// of M"): in reading order, or with `layout` as the page shows it, a table's
// row on one line.
std::string page_text(const fs::path &pdf, int page, const std::string &footer_name, bool layout) {
  std::string n = std::to_string(page);
  std::string text = poppler(std::string("pdftotext ") + (layout ? "-layout " : "") + "-f " + n + " -l " + n + " " +
                             quoted(pdf) + " -");
  // The pattern has to match a whole line, so a sentence that merely mentions a page number stays
  // in the text.
  static const std::regex page_of("^\\s*Page [0-9]+ of [0-9]+\\s*$");
  std::string out;
  for (std::string line : lines_of(text)) {
    // With the name and the page number on one line, the line is cut to what follows the name:
    // "Acme   Page 3 of 12" becomes "   Page 3 of 12", which the pattern then drops. A name on a
    // line of its own is dropped by the plain comparison.
    if (!footer_name.empty() && line.find(footer_name) != std::string::npos && line.find(" of ") != std::string::npos)
      line = line.substr(line.find(footer_name) + footer_name.size());
    if (line != footer_name && !std::regex_match(line, page_of)) out += line + "\n";
  }
  return out;
}

// The text of every page in order, without the footers.
std::string document_text(const fs::path &pdf, const std::string &footer_name, bool layout) {
  std::string out;
  for (int p = 1, n = page_count(pdf); p <= n; ++p) out += page_text(pdf, p, footer_name, layout);
  return out;
}


// The stream splits at any white space, line ends and the form feeds between pages included, so
// line breaks make no difference to a comparison of words.
std::vector<std::string> words_of(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A text without its white space.
std::string squeezed(const std::string &text) {
  std::string out;
  for (const std::string &w : words_of(text)) out += w;
  return out;
}

// True when `needle`'s words stand in `haystack` one after the other.
bool words_in_order(const std::string &haystack, const std::string &needle) {
  std::vector<std::string> hay = words_of(haystack), want = words_of(needle);
  // An empty needle counts as not found; std::search alone would find it at the start of any text.
  return !want.empty() && std::search(hay.begin(), hay.end(), want.begin(), want.end()) != hay.end();
}

// The table of contents on page 2: each entry's title and page.
std::vector<std::pair<std::string, int>> contents_entries(const fs::path &pdf, const std::string &footer) {
  std::vector<std::pair<std::string, int>> entries;
  std::string text = poppler("pdftotext -layout -f 2 -l 2 " + quoted(pdf) + " -");
  // Two or more blanks must part the title from the number, so "Market analysis    7" gives
  // "Market analysis" and 7, and single blanks stay inside the title.
  static const std::regex entry("^\\s*(\\S.*\\S)\\s{2,}([0-9]+)\\s*$");
  std::smatch m;
  for (const std::string &line : lines_of(text))
    if (line.find(footer) == std::string::npos && std::regex_match(line, m, entry))
      entries.emplace_back(m[1].str(), std::stoi(m[2].str()));
  return entries;
}

namespace {

// A word's box on a page, as pdftotext -bbox gives it (origin top left).
struct WordBox {
  int page;
  double x0, y0, x1, y1;
  std::string word;
};

// Width and height are left at the last page's size, so the caller's checks hold for documents
// whose pages are all one size.
std::vector<WordBox> word_boxes(const fs::path &pdf, double &width, double &height) {
  std::string html = poppler("pdftotext -bbox " + quoted(pdf) + " -");
  static const std::regex page_re("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
  static const std::regex word_re(
      "<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>");
  std::vector<WordBox> boxes;
  int page = 0;
  for (const std::string &line : lines_of(html)) {
    std::smatch m;
    if (std::regex_search(line, m, page_re)) {
      // A page's line comes before its words, so the count is already the right page, from 1, when
      // they are read.
      ++page;
      width = std::stod(m[1].str());
      height = std::stod(m[2].str());
    } else if (std::regex_search(line, m, word_re)) {
      boxes.push_back({page, std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()), std::stod(m[4].str()),
                       m[5].str()});
    }
  }
  return boxes;
}

}  // namespace

void expect_nothing_cut_off_or_overlapping(const fs::path &pdf) {
  double width = 0, height = 0;
  std::vector<WordBox> boxes = word_boxes(pdf, width, height);
  ASSERT_FALSE(boxes.empty());
  // In points, with y growing downwards. On a page 612 wide, words may reach from 59.25 to 552.75.
  // The bottom limit lies just 25 points from the edge, which leaves room for the footer.
  const double margin = 60, slack = 0.75;
  int overlaps = 0, outside = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const WordBox &a = boxes[i];
    if (a.x0 < margin - slack || a.x1 > width - margin + slack || a.y0 < margin - 4 || a.y1 > height - 25) {
      // The first five are described; the rest are still counted for the totals checked at the
      // end.
      if (++outside <= 5) ADD_FAILURE() << "page " << a.page << ": '" << a.word << "' outside the margins at " << a.x0 << ","
                                        << a.y0 << "-" << a.x1 << "," << a.y1;
    }
    // The boxes are in page order, so the inner loop can stop at the first box of another page,
    // and each pair is compared once.
    for (size_t j = i + 1; j < boxes.size() && boxes[j].page == a.page; ++j) {
      const WordBox &b = boxes[j];
      // Two boxes are apart when they are clear of each other on either axis. An overlap of up to
      // 0.75 is allowed: a word ending at 100.5 and one starting at 100 pass.
      bool apart = a.x1 <= b.x0 + slack || b.x1 <= a.x0 + slack || a.y1 <= b.y0 + slack || b.y1 <= a.y0 + slack;
      if (!apart && ++overlaps <= 5)
        ADD_FAILURE() << "page " << a.page << ": '" << a.word << "' overlaps '" << b.word << "'";
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(overlaps, 0);
}


// Blanks inside the heading are ignored, but the line must start at the left edge, so an indented
// or centred copy does not count. A contents entry fails as well, since its page number is part of
// the line.
int heading_page(const fs::path &pdf, const std::string &heading, const std::string &footer) {
  for (int p = 1, n = page_count(pdf); p <= n; ++p)
    for (const std::string &line : lines_of(page_text(pdf, p, footer, true)))
      if (squeezed(line) == squeezed(heading) && line.find_first_not_of(' ') == 0) return p;
  return 0;
}
