// Reading printed statements back as a lender adds them up: each
// statement's rows found by their titles, the figures after each title, and
// every total held against the sum of its rows as printed.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A figure as the statements print it: "1,234", "(1,234)", "0", or with
// cents, "(1,234.56)"; its value in cents.
bool printed_figure(const std::string &word, int64_t &cents);

// How a lender adds up each statement: a total and the rows it is the sum of.
struct Statement {
  const char *name;
  std::vector<std::string> rows;
  std::map<std::string, std::vector<std::string>> sums;
};
extern const std::vector<Statement> kStatements;

// One printed statement: its figures by row title, a column each.
struct PrintedTable {
  const Statement *statement;
  std::map<std::string, std::vector<int64_t>> figures;
};

// The statements of a text as the page shows it (pdftotext -layout, a
// printout, a workbook view's rows): a table is the run of lines whose
// titles are a statement's rows in order (a title wrapped to a second line
// is its first words), each with its figures.
std::vector<PrintedTable> printed_statements(const std::string &layout_text);

// Every total of every printed statement is the sum of its rows as printed,
// within a dollar a row for the rounding; the balance sheet balances. Each
// kind of statement has the number of columns given.
void expect_statements_foot(const std::string &layout_text, const std::map<std::string, size_t> &expected);
