// Printed statements read back and added up as a lender adds them.
#include "statement_footing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "document_reading.h"
#include "support.h"

// Turns the text of a printed page back into tables of cents and checks that the totals agree with
// their rows. expect_statements_foot hands the text to printed_statements, which peels figures off
// the right end of each line with printed_figure and matches the remaining words against the
// titles in kStatements. That table drives both halves: its row order decides where a table begins
// and ends, and its sums decide what is added. A table is kept only once its last row has been
// read, so one that breaks off shows up as missing columns in the final count.
bool printed_figure(const std::string &word, int64_t &cents) {
  static const std::regex shape("^\\(?[0-9]{1,3}(,[0-9]{3})*(\\.[0-9]{2})?\\)?$");
  if (!std::regex_match(word, shape) || (word.front() == '(') != (word.back() == ')')) return false;
  cents = 0;
  // Commas, point and brackets are skipped, so "1,234.56" gives 123456, already in cents, while
  // "1,234" gives 1234 and needs the factor of 100 below.
  for (char c : word)
    if (c >= '0' && c <= '9') cents = cents * 10 + (c - '0');
  if (word.find('.') == std::string::npos) cents *= 100;
  if (word.front() == '(') cents = -cents;
  return true;
}

// Sums are plain additions, so costs must be printed in brackets to count as negative. Each name
// in sums must also be one of the rows, or the lookup by title throws.
const std::vector<Statement> kStatements = {
    {"profit and loss",
     {"Revenue", "Direct costs", "Gross margin", "Payroll", "Expenses", "EBITDA", "Depreciation", "Interest",
      "Pre-tax income", "Income tax", "Net income"},
     {{"Gross margin", {"Revenue", "Direct costs"}},
      {"EBITDA", {"Gross margin", "Payroll", "Expenses"}},
      {"Pre-tax income", {"EBITDA", "Depreciation", "Interest"}},
      {"Net income", {"Pre-tax income", "Income tax"}}}},
    {"cash flow",
     {"Net income", "Depreciation", "Change in receivables", "Change in inventory", "Change in payables",
      "Operating cash flow", "Capital purchases", "Investing cash flow", "Loan proceeds", "Principal repaid",
      "Equity put in", "Financing cash flow", "Net cash flow", "Cash at the start", "Ending cash"},
     {{"Operating cash flow",
       {"Net income", "Depreciation", "Change in receivables", "Change in inventory", "Change in payables"}},
      {"Investing cash flow", {"Capital purchases"}},
      {"Financing cash flow", {"Loan proceeds", "Principal repaid", "Equity put in"}},
      {"Net cash flow", {"Operating cash flow", "Investing cash flow", "Financing cash flow"}},
      {"Ending cash", {"Cash at the start", "Net cash flow"}}}},
    {"balance sheet",
     {"Cash", "Receivables", "Inventory", "Fixed assets", "Less accumulated depreciation", "Total assets", "Payables",
      "Loans and other debt", "Total liabilities", "Paid-in capital", "Retained earnings", "Total equity",
      "Total liabilities and equity"},
     {{"Total assets", {"Cash", "Receivables", "Inventory", "Fixed assets", "Less accumulated depreciation"}},
      {"Total liabilities", {"Payables", "Loans and other debt"}},
      {"Total equity", {"Paid-in capital", "Retained earnings"}},
      {"Total liabilities and equity", {"Total liabilities", "Total equity"}}}},
};

std::vector<PrintedTable> printed_statements(const std::string &layout_text) {
  std::vector<PrintedTable> tables;
  const Statement *open = nullptr;
  size_t next = 0;
  PrintedTable table{};
  for (const std::string &line : lines_of(layout_text)) {
    std::vector<std::string> words = words_of(line);
    std::vector<int64_t> figures;
    while (!words.empty()) {
      int64_t d = 0;
      if (!printed_figure(words.back(), d)) break;
      figures.insert(figures.begin(), d);
      words.pop_back();
    }
    // A line without figures, such as a heading or the tail of a wrapped title, is passed over
    // without closing the open table.
    if (figures.empty() || words.empty()) continue;
    std::string title;
    for (const std::string &w : words) title += (title.empty() ? "" : " ") + w;
    auto starts = [&](const std::string &row) { return row == title || row.rfind(title + " ", 0) == 0; };
    // The open table is tried first because "Net income" both ends the profit and loss and begins
    // the cash flow.
    if (open && next < open->rows.size() && starts(open->rows[next])) {
      table.figures[open->rows[next++]] = figures;
      if (next == open->rows.size()) {
        tables.push_back(table);
        open = nullptr;
      }
      continue;
    }
    // A line with figures that is not the expected row drops the unfinished table, but may itself
    // be the first row of another.
    open = nullptr;
    for (const Statement &s : kStatements)
      if (starts(s.rows[0])) {
        open = &s;
        next = 1;
        table = {&s, {{s.rows[0], figures}}};
        break;
      }
  }
  return tables;
}

void expect_statements_foot(const std::string &layout_text, const std::map<std::string, size_t> &expected) {
  std::vector<PrintedTable> tables = printed_statements(layout_text);
  std::map<std::string, size_t> columns;
  for (const PrintedTable &t : tables) {
    const Statement &s = *t.statement;
    size_t width = t.figures.begin()->second.size();
    columns[s.name] += width;
    // A fatal check: it leaves the function before a shorter row could be indexed past its end
    // below.
    for (const auto &[row, figures] : t.figures) ASSERT_EQ(figures.size(), width) << s.name << ": " << row;
    for (const auto &[total, parts] : s.sums)
      for (size_t c = 0; c < width; ++c) {
        int64_t sum = 0;
        for (const std::string &p : parts) sum += t.figures.at(p)[c];
        EXPECT_LE(std::llabs(sum - t.figures.at(total)[c]), 100 * static_cast<long long>(parts.size()))
            << s.name << ", column " << c + 1 << ": " << total << " is " << t.figures.at(total)[c]
            << " cents, its rows add up to " << sum;
      }
    if (std::string(s.name) == "balance sheet") {
      for (size_t c = 0; c < width; ++c)
        EXPECT_EQ(t.figures.at("Total assets")[c], t.figures.at("Total liabilities and equity")[c]) << c;
    }
  }
  // The caller must give a count for every statement, zero for one not printed, since at() throws
  // on a missing name.
  for (const Statement &s : kStatements) EXPECT_EQ(columns[s.name], expected.at(s.name)) << s.name;
}

