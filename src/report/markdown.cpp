// The typeset document as Markdown: a YAML metadata block (title, subtitle,
// date), headings, paragraphs, lists and pipe tables, and page breaks that
// pandoc keeps when it makes a word-processor file.
#include <algorithm>
#include <string>

#include "report/document.h"
#include "report/figures.h"
#include "report/report.h"

namespace {

// Text with the characters Markdown would read as markup escaped.
std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\`*_[]<>|#~$").find(c) != std::string_view::npos) out += '\\';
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

// A metadata value: single-quoted YAML (a quote doubled) holding Markdown.
std::string yaml_text(const std::string &text) {
  std::string out = "'";
  for (char c : escaped(text)) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The characters a text shows: its UTF-8 code points.
size_t shown_width(const std::string &text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string cell_text(const Table &t, size_t row, size_t column) {
  const std::vector<std::string> &cells = t.rows[row];
  std::string cell = column < cells.size() ? escaped(cells[column]) : std::string();
  if (t.emphasis[row] && !cell.empty()) cell = "**" + cell + "**";
  return cell;
}

void table_row(std::string &md, const std::vector<std::string> &cells, const std::vector<size_t> &widths) {
  md += '|';
  for (size_t c = 0; c < widths.size(); ++c) {
    const std::string &cell = cells[c];
    md += ' ' + cell + std::string(widths[c] - std::min(widths[c], shown_width(cell)), ' ') + " |";
  }
  md += '\n';
}

// The longest word of a text, in the characters it shows.
size_t longest_word(const std::string &text) {
  size_t most = 0, run = 0;
  for (char c : text) {
    if (c == ' ') {
      run = 0;
      continue;
    }
    run += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    most = std::max(most, run);
  }
  return most;
}

// A pipe table whose separator row is as wide as each column's widest cell,
// so that pandoc, which sizes a wide table's columns by its dashes, gives
// the label columns their room. A title is set on lines of its own in a
// word processor, so only its longest word counts.
void pipe_table(std::string &md, const Table &t) {
  const size_t n = t.columns.size();
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> titles;
  for (const TableColumn &c : t.columns) {
    std::string title = c.title;
    std::replace(title.begin(), title.end(), '\n', ' ');
    titles.push_back(escaped(title));
  }
  for (size_t r = 0; r < t.rows.size(); ++r) {
    std::vector<std::string> cells;
    for (size_t c = 0; c < n; ++c) cells.push_back(cell_text(t, r, c));
    rows.push_back(std::move(cells));
  }
  std::vector<size_t> widths(n, 3);
  for (size_t c = 0; c < n; ++c) widths[c] = std::max(widths[c], longest_word(titles[c]));
  for (const auto &cells : rows)
    for (size_t c = 0; c < n; ++c) widths[c] = std::max(widths[c], shown_width(cells[c]));
  table_row(md, titles, widths);
  md += '|';
  for (size_t c = 0; c < n; ++c)
    md += ' ' + (t.columns[c].align == Align::right ? std::string(widths[c] - 1, '-') + ":" : std::string(widths[c], '-')) +
          " |";
  md += '\n';
  for (const auto &cells : rows) table_row(md, cells, widths);
  md += '\n';
}

// The most columns a table keeps in Markdown: a word processor's page
// holds a label and five figures without breaking them.
constexpr size_t kMostColumns = 6;

// A table as Markdown: a list of labels and their texts as paragraphs; a
// table of more columns than a page holds as tables of fewer, as even as
// they come, each with the first column.
void table(std::string &md, const Table &t) {
  if (t.headless) {
    for (size_t r = 0; r < t.rows.size(); ++r) {
      const std::vector<std::string> &cells = t.rows[r];
      md += "**" + escaped(cells.empty() ? std::string() : cells[0]) + ":**";
      for (size_t c = 1; c < cells.size(); ++c) md += " " + escaped(cells[c]);
      md += "\n\n";
    }
    return;
  }
  const size_t figures = t.columns.size() > 0 ? t.columns.size() - 1 : 0;
  if (figures < kMostColumns) {
    pipe_table(md, t);
    return;
  }
  size_t groups = (figures + kMostColumns - 2) / (kMostColumns - 1);
  for (size_t g = 0, first = 1; g < groups; ++g) {
    size_t count = (figures - (first - 1) + (groups - g) - 1) / (groups - g);
    Table part;
    part.columns.push_back(t.columns[0]);
    for (size_t c = first; c < first + count; ++c) part.columns.push_back(t.columns[c]);
    for (size_t r = 0; r < t.rows.size(); ++r) {
      std::vector<std::string> cells{t.rows[r].empty() ? std::string() : t.rows[r][0]};
      for (size_t c = first; c < first + count; ++c) cells.push_back(c < t.rows[r].size() ? t.rows[r][c] : std::string());
      part.add(std::move(cells), t.emphasis[r]);
    }
    pipe_table(md, part);
    first += count;
  }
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
  pipe_table(md, t);
}

void contents(std::string &md, const ReportDocument &doc) {
  md += "## Contents\n\n";
  for (const Block &b : doc.blocks)
    if (b.kind == BlockKind::heading && b.in_contents) md += std::string(b.level <= 1 ? "" : "    ") + "- " + escaped(b.text) + "\n";
  md += '\n';
}

// A new page in the word-processor file (and in a PDF made through LaTeX);
// other readers show nothing of it.
constexpr const char *kPageBreak =
    "```{=openxml}\n<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>\n```\n\n"
    "```{=latex}\n\\newpage\n```\n\n";

}  // namespace

std::string report_markdown(const ReportDocument &doc) {
  std::string md = "---\ntitle: " + yaml_text(doc.title) + "\n";
  if (!doc.subtitle.empty()) md += "subtitle: " + yaml_text(doc.subtitle) + "\n";
  md += "date: " + yaml_text(doc.date.text) + "\n---\n\n";
  bool in_list = false, after_break = true;  // no page break before the first text, none twice
  for (const Block &b : doc.blocks) {
    if (in_list && b.kind != BlockKind::bullet) {
      md += '\n';
      in_list = false;
    }
    switch (b.kind) {
      // The title, subtitle and date are the metadata's.
      case BlockKind::cover_title:
      case BlockKind::cover_subtitle:
      case BlockKind::cover_date:
      case BlockKind::cover_gap: break;
      case BlockKind::cover_line:
        md += (b.label.empty() ? std::string() : "**" + escaped(b.label) + ":** ") + escaped(b.text) + "\n\n";
        break;
      case BlockKind::page_break:
        if (!after_break) md += kPageBreak;
        break;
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
    after_break = b.kind == BlockKind::page_break;
  }
  if (in_list) md += '\n';
  while (md.size() > 1 && md[md.size() - 1] == '\n' && md[md.size() - 2] == '\n') md.pop_back();
  return md;
}
