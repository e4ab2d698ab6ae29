// Reading the typeset document back as a lender would: the PDF's text
// through poppler (pdftotext, pdfinfo), page by page, its contents page and
// the boxes of its words.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The date the documents of the tests carry: 22 December 2026.
inline constexpr const char *kReportEpoch = "1797897600";

// SOURCE_DATE_EPOCH set for the programs a test runs, and unset after it.
struct FixedDate {
  FixedDate();
  ~FixedDate();
};

// The output of a poppler command; a failure is a test failure.
std::string poppler(const std::string &command);
int page_count(const std::filesystem::path &pdf);
// The text of one page, without its footer (the business name and "Page N
// of M"): in reading order, or with `layout` as the page shows it, a table's
// row on one line.
std::string page_text(const std::filesystem::path &pdf, int page, const std::string &footer_name, bool layout = false);
// The text of every page in order, without the footers.
std::string document_text(const std::filesystem::path &pdf, const std::string &footer_name, bool layout = false);

std::vector<std::string> words_of(const std::string &text);
// A text without its white space.
std::string squeezed(const std::string &text);
// True when `needle`'s words stand in `haystack` one after the other.
bool words_in_order(const std::string &haystack, const std::string &needle);

// The table of contents on page 2: each entry's title and page.
std::vector<std::pair<std::string, int>> contents_entries(const std::filesystem::path &pdf, const std::string &footer);
// The first page whose text has a line that is exactly `heading`; 0 when none.
int heading_page(const std::filesystem::path &pdf, const std::string &heading, const std::string &footer);

// Every word inside the page's margins (the footer below them), and no two
// words of a page on top of each other.
void expect_nothing_cut_off_or_overlapping(const std::filesystem::path &pdf);
