// The typeset plan as a document: a list of blocks (cover lines, headings,
// paragraphs, tables, charts) in UTF-8, made once from the plan and its
// financial plan and then laid out for PDF or written as Markdown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "check/check.h"
#include "check/rules.h"
#include "finance/finance.h"
#include "finance/forecast.h"
#include "plan/plan_record.h"

enum class Face : uint8_t { regular, bold };
enum class Align : uint8_t { left, right };

struct TableColumn {
  std::string title;  // a line break ("\n") where the title turns to a second line
  Align align = Align::left;
};

struct Table {
  std::vector<TableColumn> columns;
  bool keep_together = false;  // on one page when it fits on one (a statement, the summary)
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> emphasis;  // per row: a total, set in bold under a rule
  bool headless = false;       // no header row (a list of labels and their texts)
  void add(std::vector<std::string> row, bool total = false) {
    rows.push_back(std::move(row));
    emphasis.push_back(total);
  }
};

struct ChartSeries {
  std::string name;
  std::vector<double> values;  // dollars, one a label
  uint32_t color = 0;          // 0xRRGGBB
  bool dashed = false;
};

struct Chart {
  std::string title;
  std::vector<std::string> labels;  // the x axis: one a point
  std::vector<ChartSeries> series;
};

enum class BlockKind : uint8_t {
  cover_title,   // the business name, large, on the cover
  cover_subtitle,  // "Business Plan" under the business name
  cover_line,    // a centred line of the cover
  cover_date,    // the date on the cover
  cover_gap,     // an empty line of the cover
  page_break,    // what follows starts a new page
  contents,      // the table of contents: the headings marked for it, with their pages
  heading,       // a section: level 1, or level 2 inside one
  paragraph,
  bullet,        // one item of a list
  table,
  chart,
};

struct Block {
  BlockKind kind = BlockKind::paragraph;
  int level = 1;            // headings
  std::string text;         // headings, paragraphs, bullets, cover lines
  std::string label;        // a cover line's label ("Loan requested"), shown before the text
  bool in_contents = true;  // headings: listed in the table of contents
  Table table;
  Chart chart;
};

// When a document is made: the date on its cover and the moment in its
// metadata (universal time).
struct ReportDate {
  std::string text;  // "December 22, 2026"
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct ReportDocument {
  std::string title;     // the business name, or "Business Plan"
  std::string subtitle;  // "Business Plan" under a business name; else empty
  ReportDate date;
  std::string footer;    // the business name, in every page's footer
  std::vector<Block> blocks;
};

// What the document is made from: the plan, and with a financial plan its
// forecast, the lending rules and the plan check's findings (for the loan
// summary and the Sensitivity section, which a document made without the
// rules lacks). Read, never changed.
struct ReportInputs {
  const PlanRecord &plan;
  ReportDate date;
  const Assumptions *assumptions = nullptr;  // the financial plan, when the plan has one
  const Forecast *forecast = nullptr;        // computed from it for the plan
  const Rules *rules = nullptr;              // when they could be read
  const std::vector<Finding> *findings = nullptr;  // the whole check under them
  bool finance() const { return assumptions && forecast; }
  bool checked() const { return finance() && rules && findings; }
};

// Appends a block of text (a heading of `level`, a paragraph, a bullet, a
// cover line with its `label`), or a table.
void add_text(ReportDocument &doc, BlockKind kind, const std::string &text = {}, int level = 1,
              const std::string &label = {});
void add_table(ReportDocument &doc, Table table);


// The document: the cover, the table of contents, the loan summary (with a
// financial plan), every subject the plan holds text for, the financial
// plan's parts, and the attachments the plan's table of contents names.
ReportDocument build_document(const ReportInputs &in);

// The date a document carries: SOURCE_DATE_EPOCH when it is set (so that
// made documents can be compared byte for byte), else now; the cover's
// date is the local one.
ReportDate report_date();
