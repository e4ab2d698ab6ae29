// The typeset document as Markdown: headings, paragraphs, lists and pipe
// tables, which pandoc turns into a word-processor file.
#include <string>

#include "report/document.h"
#include "report/figures.h"
#include "report/report.h"

namespace {

// Text with the characters Markdown would read as markup escaped.
std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\`*_[]<>|#~").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  // A line that would start a list or a numbered list is kept a paragraph.
  size_t digits = 0;
  while (digits < out.size() && out[digits] >= '0' && out[digits] <= '9') ++digits;
  if (digits > 0 && digits < out.size() && (out[digits] == '.' || out[digits] == ')') &&
      (digits + 1 == out.size() || out[digits + 1] == ' '))
    out.insert(digits, "\\");
  else if (out.size() > 1 && (out[0] == '-' || out[0] == '+') && out[1] == ' ') out.insert(0, "\\");
  return out;
}

void table_row(std::string &md, const std::vector<std::string> &cells, size_t columns, bool bold) {
  md += '|';
  for (size_t c = 0; c < columns; ++c) {
    std::string cell = c < cells.size() ? escaped(cells[c]) : std::string();
    if (bold && !cell.empty()) cell = "**" + cell + "**";
    md += ' ' + cell + " |";
  }
  md += '\n';
}

void table(std::string &md, const Table &t) {
  std::vector<std::string> titles;
  for (const TableColumn &c : t.columns) titles.push_back(c.title);
  table_row(md, titles, t.columns.size(), false);
  md += '|';
  for (const TableColumn &c : t.columns) md += c.align == Align::right ? " ---: |" : " --- |";
  md += '\n';
  for (size_t r = 0; r < t.rows.size(); ++r) table_row(md, t.rows[r], t.columns.size(), t.emphasis[r]);
  md += '\n';
}

// A chart has no picture in Markdown: its figures as a table.
void chart(std::string &md, const Chart &c) {
  md += "**" + escaped(c.title) + "**\n\n";
  Table t;
  t.columns.push_back({"Month"});
  for (const ChartSeries &s : c.series) t.columns.push_back({s.name + ", $", Align::right});
  for (size_t i = 0; i < c.labels.size(); ++i) {
    std::vector<std::string> row{c.labels[i]};
    for (const ChartSeries &s : c.series)
      row.push_back(i < s.values.size() ? money_figure(static_cast<int64_t>(s.values[i] * 100 + (s.values[i] < 0 ? -0.5 : 0.5)))
                                        : std::string());
    t.add(std::move(row));
  }
  table(md, t);
}

void contents(std::string &md, const ReportDocument &doc) {
  md += "## Contents\n\n";
  for (const Block &b : doc.blocks)
    if (b.kind == BlockKind::heading && b.in_contents) md += std::string(b.level <= 1 ? "" : "    ") + "- " + escaped(b.text) + "\n";
  md += '\n';
}

}  // namespace

std::string report_markdown(const ReportDocument &doc) {
  std::string md;
  bool in_list = false;
  for (const Block &b : doc.blocks) {
    if (in_list && b.kind != BlockKind::bullet) {
      md += '\n';
      in_list = false;
    }
    switch (b.kind) {
      case BlockKind::cover_title: md += "# " + escaped(b.text) + "\n\n"; break;
      case BlockKind::cover_line:
        md += (b.label.empty() ? std::string() : "**" + escaped(b.label) + ":** ") + escaped(b.text) + "\n\n";
        break;
      case BlockKind::cover_gap:
      case BlockKind::page_break: break;
      case BlockKind::contents: contents(md, doc); break;
      case BlockKind::heading: md += std::string(b.level <= 1 ? "## " : "### ") + escaped(b.text) + "\n\n"; break;
      case BlockKind::paragraph: md += escaped(b.text) + "\n\n"; break;
      case BlockKind::bullet:
        md += "- " + escaped(b.text) + "\n";
        in_list = true;
        break;
      case BlockKind::table: table(md, b.table); break;
      case BlockKind::chart: chart(md, b.chart); break;
    }
  }
  if (in_list) md += '\n';
  while (md.size() > 1 && md[md.size() - 1] == '\n' && md[md.size() - 2] == '\n') md.pop_back();
  return md;
}
