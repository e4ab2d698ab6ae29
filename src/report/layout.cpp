// Laying the document out on pages: word-wrapped paragraphs, headings kept
// with what follows them, tables that break across pages with their header
// repeated, charts, the table of contents and the footer of every page.
#include "report/layout.h"

#include <algorithm>
#include <cmath>

#include "report/figures.h"

namespace {

// Places the document's blocks on pages as positioned texts and lines, in points, with y counted
// upward from the foot of the page. lay_out runs a Composer over the whole document at least
// twice, because the contents print page numbers that are known only after a pass; the block_pages
// of one pass feed the next. Within a pass block() hands each block to its method, which asks
// ensure() for room, draws at the cursor y and lowers it. Footers are added last, when the number
// of pages is settled.
constexpr double kBodySize = 10.5, kBodyLeading = 14.5, kParagraphGap = 7;
constexpr double kHeadingSize[3] = {0, 17, 12.5};
constexpr double kTableSize = 9, kMinTableSize = 6, kCellPad = 3.5;
constexpr double kLongestWhole = 120;  // a word of a table's text column up to this wide is never broken
constexpr double kFooterSize = 8.5, kFooterBaseline = 34, kFooterRule = 46;
constexpr double kCoverTitleSize = 26, kCoverSize = 12.5;
constexpr double kChartHeight = 190, kChartLabelSize = 7.5;
constexpr uint32_t kRuleColor = 0x999999, kLightRule = 0xD0D0D0, kHeaderFill = 0xE8ECF0, kGridColor = 0xDDDDDD;

// Where the pages of the first pass put the headings, for the contents.
struct Composer {
  // The document, paper, measure and earlier pages are referred to, not copied, so they must
  // outlive the Composer.
  const ReportDocument &doc;
  const PaperSize &paper;
  const TextMeasure &measure;
  const std::vector<int> *earlier_pages;  // block_pages of the pass before, or nullptr
  Layout out;
  double y = 0;  // the top of the free space on the current page
  double left = layout_margin, right = 0, top = 0, bottom = layout_margin;
  // Cleared by put() when it places text; rules and boxes leave it alone. It suppresses gaps at
  // the top of a page and keeps page breaks from making blank pages.
  bool page_empty = true;

  Composer(const ReportDocument &d, const PaperSize &p, const TextMeasure &m, const std::vector<int> *earlier)
      : doc(d), paper(p), measure(m), earlier_pages(earlier) {
    right = paper.width - layout_margin;
    top = paper.height - layout_margin;
    // Opens the first page at once, since page() takes the last element and needs at least one.
    new_page();
  }

  LaidPage &page() { return out.pages.back(); }
  int page_number() const { return static_cast<int>(out.pages.size()); }
  double width() const { return right - left; }

  void new_page() {
    out.pages.emplace_back();
    y = top;
    page_empty = true;
  }
  // Room for `h` more points on this page, else a new page.
  void ensure(double h) {
    // An empty page is kept however large h is: a further page would offer no more room, so
    // something taller than a page runs over the foot instead.
    if (y - h < bottom && !page_empty) new_page();
  }

  double text_width(std::string_view text, Face face, double size) const { return measure(text, face, size); }

  void put(const std::string &text, Face face, double size, double x, double baseline) {
    if (text.empty()) return;
    page().texts.push_back({face, size, x, baseline, text_width(text, face, size), text});
    page_empty = false;
  }

  void rule(double x1, double y1, double x2, double y2, double line_width, uint32_t color) {
    page().paths.push_back({{x1, y1, x2, y2}, line_width, color, false, false});
  }

  void box(double x, double y0, double w, double h, uint32_t color) {
    page().paths.push_back({{x, y0, x + w, y0, x + w, y0 + h, x, y0 + h}, 0, color, false, true});
  }

  // The longest run of whole characters from the start of `word` that fits in `w` (one at least).
  size_t fitting_prefix(std::string_view word, Face face, double size, double w) const {
    size_t end = 0, at = 0;
    while (at < word.size()) {
      // Moves past UTF-8 continuation bytes (10xxxxxx), so a cut falls between characters and not
      // inside one.
      size_t next = at + 1;
      while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
      // The test end > 0 lets the first character through even when it is wider than w;
      // wrap_line's loop depends on getting at least one character off the word each time.
      if (end > 0 && text_width(word.substr(0, next), face, size) > w) break;
      end = at = next;
    }
    return end;
  }

  // The lines of a text broken at blanks to fit `w`, and at its line
  // breaks; a word wider than the line is broken between its characters.
  std::vector<std::string> wrap(const std::string &text, Face face, double size, double w) const {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      wrap_line(text.substr(start, end - start), face, size, w, lines);
    // The piece after the last line break is wrapped even when empty, so a text ending in a break
    // gets a blank last line.
    wrap_line(start == 0 ? text : text.substr(start), face, size, w, lines);
    return lines;
  }

  void wrap_line(const std::string &text, Face face, double size, double w, std::vector<std::string> &lines) const {
    std::string line;
    double line_w = 0;
    const double space = text_width(" ", face, size);
    size_t at = 0, first = lines.size();
    while (at < text.size()) {
      while (at < text.size() && text[at] == ' ') ++at;
      if (at >= text.size()) break;
      size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      std::string_view word(text.data() + at, end - at);
      at = end;
      double word_w = text_width(word, face, size);
      // The 0.01 absorbs rounding: a table column is made as wide as its longest text plus
      // padding, and with the padding taken off again the text must still fit on one line.
      if (!line.empty() && line_w + space + word_w <= w + 0.01) {
        line += ' ';
        line += word;
        line_w += space + word_w;
        continue;
      }
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      // Cuts full lines off a word too long for one; what remains starts the next line, so the
      // following word can still join it.
      while (word_w > w + 0.01) {
        size_t n = fitting_prefix(word, face, size, w);
        lines.emplace_back(word.substr(0, n));
        word.remove_prefix(n);
        word_w = text_width(word, face, size);
      }
      line = word;
      line_w = word_w;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    // A blank text gives one empty line, so callers can count on lines[0] and a blank table cell
    // still has a line's height.
    if (lines.size() == first) lines.emplace_back();
  }

  // --- blocks ---

  void paragraph_lines(const std::string &text, double indent, const std::string &marker) {
    std::vector<std::string> lines = wrap(text, Face::regular, kBodySize, width() - indent);
    for (size_t i = 0; i < lines.size(); ++i) {
      // Room is asked for line by line, so a paragraph may continue on the next page. The baseline
      // is worked out afterwards because ensure() may have moved y.
      ensure(kBodyLeading);
      double baseline = y - kBodySize;
      // The marker goes beside the first line, 11 points left of the text: a bullet's indent of 16
      // puts it 5 points from the margin.
      if (i == 0 && !marker.empty()) put(marker, Face::regular, kBodySize, left + indent - 11, baseline);
      put(lines[i], Face::regular, kBodySize, left + indent, baseline);
      y -= kBodyLeading;
    }
    y -= kParagraphGap;
  }

  // Room for the start of what follows a heading, which stands with it.
  double start_of(size_t i) const {
    if (i >= doc.blocks.size()) return 0;
    const Block &b = doc.blocks[i];
    switch (b.kind) {
      case BlockKind::chart: return chart_height();
      // A table kept together asks for its whole height, capped at a page because more can never
      // be had. Others ask for 4 * 9 * 1.3 + 4 * 3.5 = 60.8 points, enough for a few short rows.
      case BlockKind::table: return b.table.keep_together ? std::min(table_height(b.table), page_body()) : 4 * kTableSize * 1.3 + 4 * kCellPad;
      // A section heading directly before a subheading needs room for that one and three lines of
      // text: 16.25 + 8 + 43.5 = 67.75 points.
      case BlockKind::heading: return kHeadingSize[2] * 1.3 + 8 + 3 * kBodyLeading;
      default: return 3 * kBodyLeading;
    }
  }

  void heading(const Block &b, double following, size_t block) {
    // Entry 0 of kHeadingSize is a filler; clamping keeps other levels from picking it or reading
    // past the array.
    int level = std::clamp(b.level, 1, 2);
    double size = kHeadingSize[level];
    std::vector<std::string> lines = wrap(b.text, Face::bold, size, width());
    double h = static_cast<double>(lines.size()) * size * 1.3 + 8;
    double gap = page_empty ? 0 : (level == 1 ? 16 : 10);
    // A heading stands with the start of what follows it.
    ensure(gap + h + following);
    // block() noted the page before ensure() could turn it; without this correction the contents
    // would name the page before the heading's own.
    out.block_pages.back() = page_number();  // the page where the heading landed
    // Tested again and not taken from the calculation above: if ensure() opened a page, the
    // heading starts at its top without the gap.
    if (!page_empty) y -= gap;
    out.headings.push_back({b.text, level, page_number(), y, block});
    for (const std::string &line : lines) {
      put(line, Face::bold, size, left, y - size);
      y -= size * 1.3;
    }
    if (level == 1) rule(left, y + 1, right, y + 1, 0.6, kRuleColor);
    y -= 8;
  }

  void cover_title(const Block &b) {
    // Starts the title 22 percent of the way down the space between the margins, if nothing has
    // been put on the page yet.
    if (page_empty) y = top - (paper.height - 2 * layout_margin) * 0.22;
    for (const std::string &line : wrap(b.text, Face::bold, kCoverTitleSize, width())) {
      put(line, Face::bold, kCoverTitleSize, left + (width() - text_width(line, Face::bold, kCoverTitleSize)) / 2,
          y - kCoverTitleSize);
      y -= kCoverTitleSize * 1.3;
    }
    y -= 10;
  }

  void cover_line(const Block &b) {
    const double leading = kCoverSize * 1.45;
    std::string label = b.label.empty() ? std::string() : b.label + ": ";
    double label_w = text_width(label, Face::bold, kCoverSize);
    double text_w = text_width(b.text, Face::regular, kCoverSize);
    // Label and text are centred as one line when they fit together. Otherwise the label gets its
    // own centred line, without the colon, and the text is wrapped below it.
    if (label_w + text_w <= width()) {
      ensure(leading);
      double x = left + (width() - label_w - text_w) / 2;
      put(label, Face::bold, kCoverSize, x, y - kCoverSize);
      put(b.text, Face::regular, kCoverSize, x + label_w, y - kCoverSize);
      y -= leading;
      return;
    }
    if (!label.empty()) {
      ensure(leading);
      put(b.label, Face::bold, kCoverSize, left + (width() - text_width(b.label, Face::bold, kCoverSize)) / 2, y - kCoverSize);
      y -= leading;
    }
    for (const std::string &line : wrap(b.text, Face::regular, kCoverSize, width())) {
      ensure(leading);
      put(line, Face::regular, kCoverSize, left + (width() - text_width(line, Face::regular, kCoverSize)) / 2, y - kCoverSize);
      y -= leading;
    }
  }

  void contents(size_t block) {
    Block title;
    title.kind = BlockKind::heading;
    title.text = "Contents";
    heading(title, 3 * kBodyLeading, block);
    const double leading = kBodySize * 1.75;
    for (size_t i = 0; i < doc.blocks.size(); ++i) {
      const Block &b = doc.blocks[i];
      if (b.kind != BlockKind::heading || !b.in_contents) continue;
      // The first pass has no pages yet, so shown is 0. The "00" is then measured but not drawn:
      // it reserves about the width a number will need, so entries tend to wrap the same way in
      // the next pass.
      int shown = earlier_pages && i < earlier_pages->size() ? (*earlier_pages)[i] : 0;
      std::string number = shown > 0 ? std::to_string(shown) : "00";
      Face face = b.level <= 1 ? Face::bold : Face::regular;
      double indent = b.level <= 1 ? 0 : 18;
      double number_w = text_width(number, Face::regular, kBodySize);
      // The 30 points keep a stretch free between the title and its number for the dots.
      std::vector<std::string> lines = wrap(b.text, face, kBodySize, width() - indent - number_w - 30);
      for (size_t l = 0; l < lines.size(); ++l) {
        ensure(leading);
        double baseline = y - kBodySize;
        put(lines[l], face, kBodySize, left + indent, baseline);
        // The whole entry, its dots and its page, leads to its heading.
        out.links.push_back({page_number(), left + indent, y - leading, right, y, i});
        // An entry that wraps gets its dots and number on its last line. The dots keep 6 points
        // clear at both ends and are left out when nothing remains between.
        if (l + 1 == lines.size()) {
          double end = left + indent + text_width(lines[l], face, kBodySize) + 6;
          double start = right - number_w - 6;
          if (start > end) page().paths.push_back({{end, baseline + 1, start, baseline + 1}, 0.7, kRuleColor, true, false});
          if (shown > 0) put(number, Face::regular, kBodySize, right - number_w, baseline);
        }
        y -= leading;
      }
    }
  }

  // --- tables ---

  struct TableShape {
    double size;
    // These widths include the padding on both sides of a cell.
    std::vector<double> widths;
  };

  // The widest of a text's pieces between `breaks` (blanks and line
  // breaks: its longest word; line breaks alone: its widest line).
  double widest_piece(const std::string &text, Face face, double size, const char *breaks) const {
    double w = 0;
    size_t at = 0;
    // Using <= lets an empty text, or an empty piece after a final break, be measured once before
    // at passes the end.
    while (at <= text.size()) {
      size_t end = text.find_first_of(breaks, at);
      if (end == std::string::npos) end = text.size();
      w = std::max(w, text_width(std::string_view(text).substr(at, end - at), face, size));
      at = end + 1;
    }
    return w;
  }
  double longest_word(const std::string &text, Face face, double size) const { return widest_piece(text, face, size, " \n"); }

  // Column widths: right-aligned columns (figures) as wide as their widest
  // figure; the others share the rest. The type gets smaller while the
  // figures alone do not fit.
  TableShape shape(const Table &t) const {
    const size_t n = t.columns.size();
    // Tries sizes from 9 down to 6 in steps of half a point and stops at the first where the least
    // widths fit. At 6 it goes on regardless, and table() splits the columns into groups if they
    // are still too wide.
    for (double size = kTableSize;; size -= 0.5) {
      std::vector<double> natural(n, 0), least(n, 0);
      for (size_t c = 0; c < n; ++c) {
        const bool figures = t.columns[c].align == Align::right;
        // natural is the width at which nothing wraps beyond the title's own line breaks; least is
        // how far a column may be squeezed. A title may always wrap at its blanks.
        natural[c] = widest_piece(t.columns[c].title, Face::bold, size, "\n");
        least[c] = longest_word(t.columns[c].title, Face::bold, size);
        for (size_t r = 0; r < t.rows.size(); ++r) {
          if (c >= t.rows[r].size()) continue;
          Face face = t.emphasis[r] ? Face::bold : Face::regular;
          double w = text_width(t.rows[r][c], face, size);
          natural[c] = std::max(natural[c], w);
          // A figure must stay on one line, so its full width is the least. A text column may
          // shrink to 40 points, or further if its text is shorter, subject to its longest word
          // below.
          least[c] = std::max(least[c], figures ? w : std::min(w, 40.0));
          // A word is broken between its letters only when it is very long.
          least[c] = std::max(least[c], figures ? longest_word(t.rows[r][c], face, size)
                                                : std::min(longest_word(t.rows[r][c], face, size), kLongestWhole));
        }
        natural[c] += 2 * kCellPad;
        // Capped at natural so that no column has a negative amount to give when widths are
        // shrunk.
        least[c] = std::min(natural[c], least[c] + 2 * kCellPad);
      }
      double total = 0, least_total = 0;
      for (size_t c = 0; c < n; ++c) {
        total += natural[c];
        least_total += least[c];
      }
      if (least_total > width() && size > kMinTableSize) continue;
      TableShape s{size, natural};
      if (total <= width()) {
        // A table near the full width is given all of it, in its text columns.
        double text_total = 0;
        for (size_t c = 0; c < n; ++c)
          if (t.columns[c].align == Align::left) text_total += natural[c];
        // Spare width is shared in proportion: with 60 points left, text columns of 100 and 200
        // gain 20 and 40. A table under six tenths of the page stays at its natural width.
        if (total >= 0.6 * width() && text_total > 0)
          for (size_t c = 0; c < n; ++c)
            if (t.columns[c].align == Align::left) s.widths[c] += (width() - total) * natural[c] / text_total;
        return s;
      }
      // Shrink the text columns toward their least width, in proportion.
      double over = total - width(), give = 0;
      for (size_t c = 0; c < n; ++c) give += natural[c] - least[c];
      for (size_t c = 0; c < n; ++c)
        s.widths[c] = give > 0 ? natural[c] - (natural[c] - least[c]) * std::min(1.0, over / give) : least[c];
      return s;
    }
  }

  struct LaidRow {
    std::vector<std::vector<std::string>> cells;
    double height;
  };

  LaidRow lay_row(const std::vector<std::string> &cells, const TableShape &s, Face face) const {
    LaidRow row{{}, 0};
    size_t most = 1;
    for (size_t c = 0; c < s.widths.size(); ++c) {
      // A row shorter than the table is filled up with blank cells.
      std::string text = c < cells.size() ? cells[c] : std::string();
      row.cells.push_back(wrap(text, face, s.size, s.widths[c] - 2 * kCellPad));
      most = std::max(most, row.cells.back().size());
    }
    // The cell with the most lines sets the height: two lines at size 9 make 2 * 9 * 1.3 + 7 =
    // 30.4 points.
    row.height = static_cast<double>(most) * s.size * 1.3 + 2 * kCellPad;
    return row;
  }

  // Draws from y downward and lowers y by the row's height; it makes no room itself, so the caller
  // has to do that first.
  void draw_row(const LaidRow &row, const Table &t, const TableShape &s, Face face, bool header, bool total) {
    double table_w = 0;
    for (double w : s.widths) table_w += w;
    if (header) box(left, y - row.height, table_w, row.height, kHeaderFill);
    if (total) rule(left, y, left + table_w, y, 0.8, 0x444444);
    double x = left;
    for (size_t c = 0; c < s.widths.size(); ++c) {
      double baseline = y - kCellPad - s.size;
      for (const std::string &line : row.cells[c]) {
        double lx = x + kCellPad;
        if (t.columns[c].align == Align::right) lx = x + s.widths[c] - kCellPad - text_width(line, face, s.size);
        put(line, face, s.size, lx, baseline);
        baseline -= s.size * 1.3;
      }
      x += s.widths[c];
    }
    y -= row.height;
    rule(left, y, left + table_w, y, header ? 0.8 : 0.4, header ? kRuleColor : kLightRule);
  }

  // The columns of a table too wide for the page even in the smallest type,
  // in groups that fit, each with the table's first column.
  std::vector<Table> column_groups(const Table &t, const TableShape &s) const {
    std::vector<Table> groups;
    // Column 0 is repeated in each group, so the sharing out starts at 1. On 500 points with a
    // first column of 100 and four others of 150, two fit beside it (400), which gives two groups.
    size_t c = 1;
    while (c < t.columns.size()) {
      std::vector<size_t> cols{0};
      double w = s.widths[0];
      // Takes a column before testing the width, so c moves on even when that column alone is too
      // wide.
      do {
        cols.push_back(c);
        w += s.widths[c];
        ++c;
      } while (c < t.columns.size() && w + s.widths[c] <= width());
      Table g;
      for (size_t k : cols) g.columns.push_back(t.columns[k]);
      for (size_t r = 0; r < t.rows.size(); ++r) {
        std::vector<std::string> row;
        for (size_t k : cols) row.push_back(k < t.rows[r].size() ? t.rows[r][k] : std::string());
        g.add(std::move(row), t.emphasis[r]);
      }
      groups.push_back(std::move(g));
    }
    return groups;
  }

  double page_body() const { return top - bottom; }

  // The rows of a table laid out in its shape: the header (none for a
  // headless table) and the body.
  struct LaidTable {
    TableShape shape;
    LaidRow header;
    std::vector<LaidRow> rows;
  };
  LaidTable lay_table(const Table &t) const {
    LaidTable out{shape(t), {}, {}};
    std::vector<std::string> titles;
    for (const TableColumn &c : t.columns) titles.push_back(c.title);
    // Height 0 for a missing header lets the height sums below do without a special case.
    out.header = t.headless ? LaidRow{{}, 0} : lay_row(titles, out.shape, Face::bold);
    for (size_t r = 0; r < t.rows.size(); ++r)
      out.rows.push_back(lay_row(t.rows[r], out.shape, t.emphasis[r] ? Face::bold : Face::regular));
    return out;
  }

  // The height of the whole table on one page.
  double table_height(const Table &t) const {
    // Lays the rows out without drawing them, so a heading can learn before it is placed how much
    // room the table after it needs.
    LaidTable laid = lay_table(t);
    double h = laid.header.height;
    for (const LaidRow &r : laid.rows) h += r.height;
    return h;
  }

  void table(const Table &t) {
    if (t.columns.empty()) return;
    TableShape s = shape(t);
    double table_w = 0;
    for (double w : s.widths) table_w += w;
    // A group has fewer columns than its table, so the recursion ends. Two columns are the least a
    // group can hold, so a table of two is drawn as it is. Each group is shaped afresh and may get
    // larger type again.
    if (table_w > width() + 0.01 && t.columns.size() > 2) {
      for (Table g : column_groups(t, s)) {
        // column_groups copies columns and rows but not these two flags.
        g.keep_together = t.keep_together;
        g.headless = t.headless;
        table(g);
      }
      return;
    }
    LaidTable laid = lay_table(t);
    const std::vector<LaidRow> &rows = laid.rows;
    const size_t n = rows.size();
    auto header = [&] {
      if (!t.headless) draw_row(laid.header, t, s, Face::bold, true, false);
    };
    // A table that fits on a page is not split: it starts on the next page
    // when the rest of this one is too short. A longer one starts with its
    // header and two rows at least.
    double whole = laid.header.height;
    for (const LaidRow &r : rows) whole += r.height;
    if (t.keep_together && whole <= page_body())
      ensure(whole);
    else
      ensure(laid.header.height + (n > 0 ? rows[0].height : 0) + (n > 1 ? rows[1].height : 0));
    header();
    // False right after a header, so at least one row follows it before the next page turn, even a
    // row taller than the page.
    bool row_on_page = false;
    for (size_t r = 0; r < n; ++r) {
      // The last row (a total) never stands alone at the top of a page:
      // the row before it goes over with it.
      double needed = rows[r].height + (r + 2 == n ? rows[r + 1].height : 0);
      // With ten rows the test at r = 8 asks for rows 8 and 9 together; if there is room for row 8
      // alone, both go to the next page.
      if (row_on_page && y - needed < bottom) {
        new_page();
        header();
        row_on_page = false;
      }
      draw_row(rows[r], t, s, t.emphasis[r] ? Face::bold : Face::regular, false, t.emphasis[r]);
      row_on_page = true;
    }
    y -= kParagraphGap + 4;
  }

  // --- charts ---

  // A round step for about `parts` parts of a range: 1, 2, 2.5 or 5 times a power of ten.
  static double nice_step(double range, int parts) {
    // A range of 430,000 in five parts gives raw 86,000 and power 10,000; five times that is too
    // small, so the step is 100,000.
    double raw = range / parts, power = 1;
    while (power * 10 <= raw) power *= 10;
    while (power > raw && power > 0.01) power /= 10;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
      if (raw <= m * power) return m * power;
    return 10 * power;
  }

  static constexpr double kChartTitle = 18, kChartLabels = 14, kChartLegend = 16;
  static double chart_height() { return kChartTitle + kChartHeight + kChartLabels + kChartLegend + 8; }

  void chart(const Chart &c) {
    const double title_h = kChartTitle, label_h = kChartLabels, legend_h = kChartLegend;
    ensure(chart_height());
    put(c.title, Face::bold, 11, left, y - 11);
    y -= title_h;
    // Both start at zero, so the zero line is on the chart even when all values lie on one side of
    // it.
    double lo = 0, hi = 0;
    for (const ChartSeries &s : c.series)
      for (double v : s.values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    // Values that are all zero would leave no range, and ypos divides by it.
    if (hi <= lo) hi = lo + 1;
    double step = nice_step(hi - lo, 5);
    // Widens the range to whole steps: values from -30,000 to 400,000 with a step of 100,000 give
    // an axis from -100,000 to 400,000.
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    double label_w = 0;
    // The half step of slack keeps the top line when adding step repeatedly lands slightly above
    // hi. Labels are measured before drawing because their widest one decides where the plot
    // begins.
    for (double v = lo; v <= hi + step / 2; v += step)
      label_w = std::max(label_w, text_width("$" + money_figure(std::llround(v * 100)), Face::regular, kChartLabelSize));
    const double x0 = left + label_w + 8, x1 = right - 8, top_y = y - 4, bottom_y = top_y - kChartHeight;
    auto ypos = [&](double v) { return bottom_y + (v - lo) / (hi - lo) * (top_y - bottom_y); };
    for (double v = lo; v <= hi + step / 2; v += step) {
      double gy = ypos(v);
      // The zero line is drawn stronger. It is found by nearness, as repeated additions may miss 0
      // by a rounding error.
      rule(x0, gy, x1, gy, std::abs(v) < step / 2 ? 0.9 : 0.4, std::abs(v) < step / 2 ? 0x555555 : kGridColor);
      std::string text = "$" + money_figure(std::llround(v * 100));
      put(text, Face::regular, kChartLabelSize, x0 - 5 - text_width(text, Face::regular, kChartLabelSize), gy - 2.5);
    }
    rule(x0, bottom_y, x0, top_y, 0.6, 0x555555);
    size_t n = c.labels.size();
    auto xpos = [&](size_t i) { return n > 1 ? x0 + (x1 - x0) * static_cast<double>(i) / static_cast<double>(n - 1) : (x0 + x1) / 2; };
    // As many month labels as stand apart: every one, every other, every third...
    double widest = 0;
    for (const std::string &l : c.labels) widest = std::max(widest, text_width(l, Face::regular, kChartLabelSize));
    double spacing = n > 1 ? (x1 - x0) / static_cast<double>(n - 1) : x1 - x0;
    // With 36 labels on 420 points the spacing is 12; labels 35 wide need 45, so every becomes 4.
    // That divides 12 and stays, while 5 would go on to 6 and 7 to 12.
    size_t every = 1;
    while (every < n && spacing * static_cast<double>(every) < widest + 10) ++every;
    while (every < n && 12 % every != 0 && every < 12) ++every;  // whole quarters or years
    for (size_t i = 0; i < n; i += every) {
      double w = text_width(c.labels[i], Face::regular, kChartLabelSize);
      // Centred under its point, but moved inward where it would pass a page margin.
      double lx = std::clamp(xpos(i) - w / 2, left, right - w);
      put(c.labels[i], Face::regular, kChartLabelSize, lx, bottom_y - 11);
      rule(xpos(i), bottom_y, xpos(i), bottom_y - 3, 0.5, 0x555555);
    }
    for (const ChartSeries &s : c.series) {
      PlacedPath p;
      p.line_width = 1.6;
      p.color = s.color;
      p.dashed = s.dashed;
      // Values without a label have no place on the axis and are passed over.
      for (size_t i = 0; i < s.values.size() && i < n; ++i) {
        p.points.push_back(xpos(i));
        p.points.push_back(ypos(s.values[i]));
      }
      // Four numbers are two points, the fewest that make a line.
      if (p.points.size() >= 4) page().paths.push_back(std::move(p));
    }
    y = bottom_y - label_h - 4;
    double lx = x0;
    for (const ChartSeries &s : c.series) {
      page().paths.push_back({{lx, y - 4, lx + 22, y - 4}, 1.6, s.color, s.dashed, false});
      put(s.name, Face::regular, 8.5, lx + 27, y - 7);
      lx += 27 + text_width(s.name, Face::regular, 8.5) + 20;
    }
    y -= legend_h + kParagraphGap;
  }

  void block(size_t i) {
    const Block &b = doc.blocks[i];
    if (b.kind == BlockKind::page_break) {
      // On an empty page a break does nothing, so two in a row leave no blank page.
      if (!page_empty) new_page();
      out.block_pages.push_back(page_number());
      return;
    }
    // One entry is added for each block, so block_pages shares its index with doc.blocks, which
    // the contents rely on. A heading corrects its own entry afterwards.
    out.block_pages.push_back(page_number());
    switch (b.kind) {
      case BlockKind::cover_title: cover_title(b); break;
      case BlockKind::cover_subtitle:
      case BlockKind::cover_line:
      case BlockKind::cover_date: cover_line(b); break;
      case BlockKind::cover_gap: y -= kCoverSize * 1.45; break;
      case BlockKind::contents: contents(i); break;
      case BlockKind::heading: heading(b, start_of(i + 1), i); break;
      case BlockKind::paragraph: paragraph_lines(b.text, 0, {}); break;
      case BlockKind::bullet: paragraph_lines(b.text, 16, "\xE2\x80\xA2"); break;
      case BlockKind::table: table(b.table); break;
      case BlockKind::chart: chart(b.chart); break;
      case BlockKind::page_break: break;
    }
  }

  void footers() {
    const int pages = page_number();
    // Starts at 2: the first page, the cover, has no footer though it counts in the numbering.
    // Texts go straight to pg because put() writes to the last page.
    for (int p = 2; p <= pages; ++p) {
      LaidPage &pg = out.pages[p - 1];
      pg.paths.push_back({{left, kFooterRule, right, kFooterRule}, 0.5, kRuleColor, false, false});
      std::string number = "Page " + std::to_string(p) + " of " + std::to_string(pages);
      double number_w = text_width(number, Face::regular, kFooterSize);
      std::string name = doc.footer;
      // A business name too long for the footer's room is cut at a blank.
      std::vector<std::string> name_lines = wrap(name, Face::regular, kFooterSize, width() - number_w - 20);
      if (!name.empty()) pg.texts.push_back({Face::regular, kFooterSize, left, kFooterBaseline,
                                             text_width(name_lines[0], Face::regular, kFooterSize), name_lines[0]});
      pg.texts.push_back({Face::regular, kFooterSize, right - number_w, kFooterBaseline, number_w, number});
    }
  }

  Layout run() {
    for (size_t i = 0; i < doc.blocks.size(); ++i) block(i);
    // A page break at the end would leave a blank page; it has to go before footers() counts the
    // pages. The first page is kept in any case.
    if (page_empty && out.pages.size() > 1) out.pages.pop_back();
    footers();
    return std::move(out);
  }
};

}  // namespace

Layout lay_out(const ReportDocument &doc, const PaperSize &paper, const TextMeasure &measure) {
  // This pass finds out where the headings land; its contents show no numbers.
  Layout first = Composer(doc, paper, measure, nullptr).run();
  for (int pass = 0; pass < 3; ++pass) {
    Layout next = Composer(doc, paper, measure, &first.block_pages).run();
    // Equal pages mean that the numbers printed in next are the ones its headings really have. If
    // they moved, for instance because the contents grew by a page, another pass uses the new
    // numbers.
    if (next.block_pages == first.block_pages) return next;
    first = std::move(next);
  }
  // Reached when three further passes have not settled; the latest layout is returned so that the
  // loop has a sure end.
  return first;
}
