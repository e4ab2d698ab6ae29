// The typeset plan as a document: a list of blocks (cover lines, headings,
// paragraphs, tables, charts) in UTF-8, made once from the plan and its
// financial plan and then laid out for PDF or written as Markdown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class Face : uint8_t { regular, bold };
enum class Align : uint8_t { left, right };

struct TableColumn {
  std::string title;
  Align align = Align::left;
};

struct Table {
  std::vector<TableColumn> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> emphasis;  // per row: a total, set in bold under a rule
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
  cover_line,    // a centred line of the cover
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

struct ReportDocument {
  std::string footer;  // the business name, in every page's footer
  std::vector<Block> blocks;
};

// Appends a block of text (a heading of `level`, a paragraph, a bullet, a
// cover line with its `label`), or a table.
void add_text(ReportDocument &doc, BlockKind kind, const std::string &text = {}, int level = 1,
              const std::string &label = {});
void add_table(ReportDocument &doc, Table table);

struct Assumptions;
struct PlanRecord;
struct Rules;

// The document of plan `p`, dated `date` (a text such as "December 22,
// 2026"), with the forecast of `financial_plan` when it is given, and with
// `rules` its Sensitivity section: the forecast under the rules' stress
// cases and the financial plan's what-ifs. The plan is read, never changed.
ReportDocument build_document(const PlanRecord &p, const std::string &date,
                              const Assumptions *financial_plan = nullptr, const Rules *rules = nullptr);

// The date a document carries: SOURCE_DATE_EPOCH when it is set (so that
// made documents can be compared byte for byte), else today.
std::string report_date();
