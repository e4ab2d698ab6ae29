// The workbook's grid of lines and columns: drawing, moving, typing a cell.
#include "workbook/grid.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "check/check_text.h"
#include "entry/field_editor.h"
#include "money/decimal.h"
#include "money/money.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "screen/menu.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/page.h"
#include "workbook/workbook.h"
#include "workbook/workbook_help.h"

namespace {

constexpr int kHeadingRow = 2;  // and the row below it, for headings of two rows
constexpr int kRuleRow = 4;
constexpr int kFirstLineRow = 5;
constexpr int kVisibleLines = wb_frame_bottom - kFirstLineRow;  // rows 5-20
constexpr int kLabelCol = 2;
constexpr int kRightEdge = 78;  // the last column inside the frame
// The cap on typed text, which also bounds the label column's width and the width of a figure on
// the status line.
constexpr size_t kTextMax = 40;
constexpr size_t kFigureMax = 16;

// Cuts before it pads, so width - s.size() cannot wrap below zero. The cut takes the end of the
// text for right-aligned text too.
std::string fit(std::string_view text, size_t width, bool right) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  std::string pad(width - s.size(), ' ');
  return right ? pad + s : s + pad;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A decimal number with at most `decimals` places, scaled by 10^decimals.
bool parse_scaled(std::string_view typed, int decimals, std::string_view prefix, std::string_view suffix,
                  int64_t &out) {
  // Whole and fraction are gathered apart and joined at the end. With 4 decimals "12.5%" gives
  // whole 12 and fraction 5, padded to 5000, so out is 12 * 10000 + 5000 = 125000. On a refusal
  // out is left as it was.
  std::string_view s = trim(typed);
  bool negative = false;
  // The sign comes ahead of the prefix; a sign after it is refused below as a character that is no
  // digit.
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!prefix.empty() && s.starts_with(prefix)) s.remove_prefix(prefix.size());
  if (!suffix.empty() && s.ends_with(suffix)) s.remove_suffix(suffix.size());
  s = trim(s);
  if (s.empty()) return false;
  int64_t whole = 0, fraction = 0;
  int places = 0;
  bool point = false, digits = false;
  for (char c : s) {
    // Commas before the point are skipped wherever they stand, so "1,2,3" reads as 123. After the
    // point a comma is refused, and so is a second point.
    if (c == ',' && !point) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    digits = true;
    if (point) {
      if (++places > decimals) return false;
      fraction = fraction * 10 + (c - '0');
    } else {
      // Tested before the multiplication, so whole ends at about 10^12 at most; scaled by the 10^4
      // of a percentage that is 10^16, well within 64 bits.
      if (whole > 100'000'000'000LL) return false;  // far beyond any figure of a small business
      whole = whole * 10 + (c - '0');
    }
  }
  // Refuses a lone point or comma, which would otherwise read as zero.
  if (!digits) return false;
  for (int i = places; i < decimals; ++i) fraction *= 10;
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  out = whole * scale + fraction;
  if (negative) out = -out;
  return true;
}

// The grid's place: the cursor's cell and the first line and column shown.
struct GridState {
  // A column of -1 stands for the line's label; figures start at column 0.
  int line = 0, col = 0;
  int top = 0, left = 0;
  int label_w = 0;  // the label column's width, as settle found it
};

// The width counts the blank ahead of the figure, so a column of 10 has 9 places for its text.
int column_width(const SheetDef &s, int col) { return s.column_width ? s.column_width(col) : s.cell_width; }

// The label column: as wide as the sheet asks, or as its longest label,
// up to a name's full length.
int label_width(const SheetDef &s) {
  size_t w = static_cast<size_t>(s.label_width);
  for (int line = 0, n = s.lines(); line < n; ++line) w = std::max(w, s.label(line).size());
  return static_cast<int>(std::min(w, kTextMax));
}

// The columns shown from `left` on: as many as end before the frame's last
// column inside, which holds the scroll arrows; at least one.
int columns_shown(const SheetDef &s, int left, int x0) {
  // With x0 at 23 and columns of width 10, five fit: the fifth starts at 63 and 73 is within 78,
  // while a sixth would need 83.
  int n = 0, x = x0, cols = s.columns();
  while (left + n < cols && x + column_width(s, left + n) <= kRightEdge) x += column_width(s, left + n++);
  // The minimum of one also lets settle's scrolling loop end: at the latest it stops when the
  // cursor's column is the leftmost.
  return std::max(1, n);
}

// A heading's upper and lower rows; a heading of one row is the lower.
std::pair<std::string, std::string> heading_rows(const std::string &h) {
  size_t nl = h.find('\n');
  if (nl == std::string::npos) return {"", h};
  return {h.substr(0, nl), h.substr(nl + 1)};
}

// The width matters for money and coverage, which can be shortened to fit it. The other kinds come
// back in full, and draw_grid cuts them with fit.
std::string cell_text(const Cell &c, size_t width) {
  switch (c.kind) {
    case CellKind::blank: return "";
    case CellKind::text:
    case CellKind::choice: return c.text;
    case CellKind::money: return c.none ? "n/a" : fitted_dollars(c.value, width);
    case CellKind::money_cents: return c.none ? "n/a" : fitted_dollars(c.value, width, true);
    case CellKind::percent: return percent_text(c.value);
    case CellKind::month: return workbook_month_name(static_cast<int>(c.value));
    case CellKind::number: return std::to_string(c.value);
    case CellKind::coverage: return c.none ? "n/a" : fitted_coverage({c.value, c.of}, kCoverageLevels, width);
  }
  return "";
}

bool right_aligned(CellKind k) { return k != CellKind::text && k != CellKind::choice; }

// The exact value of a cell for the status line.
std::string exact_text(const Cell &c) {
  switch (c.kind) {
    case CellKind::money:
    case CellKind::money_cents: return c.none ? "n/a" : dollars_cents_text(c.value);
    case CellKind::month: return "month " + std::to_string(c.value) + ", " + workbook_month_name(static_cast<int>(c.value));
    default: return cell_text(c, kTextMax);
  }
}

// A sheet that gives insert must give remove too, because remove_line calls it without a test of
// its own.
bool is_list(const SheetDef &s) { return s.insert != nullptr; }

std::string key_line(const SheetDef &s) {
  std::string keys = "F1 Help  \x18\x19\x1B\x1A Tab PgUp PgDn Move";
  if (s.store) keys += "  Type/Enter Edit";
  if (is_list(s)) keys += "  + Add  - Remove";
  return keys + "  ESC Back";
}

// Expects settle to have run on the same state: it takes label_w, top and left as they are and
// does not check the cursor.
void draw_grid(const SheetDef &s, const GridState &g) {
  WorkbookColours r = workbook_colours();
  draw_workbook_frame(s.title);
  int lines = s.lines(), cols = s.columns();
  int lw = g.label_w, x0 = kLabelCol + lw + 1;
  int shown = columns_shown(s, g.left, x0);
  // Column -1 asks for the heading over the labels.
  auto [over_upper, over_lower] = heading_rows(s.heading(-1));
  put_text(kLabelCol, kHeadingRow, r.title_fg, r.title_bg, fit(over_upper, static_cast<size_t>(lw), false));
  put_text(kLabelCol, kHeadingRow + 1, r.title_fg, r.title_bg, fit(over_lower, static_cast<size_t>(lw), false));
  // The step adds the width of the column just drawn, so x must advance before i does.
  for (int i = 0, x = x0; i < shown && g.left + i < cols; x += column_width(s, g.left + i), ++i) {
    size_t w = static_cast<size_t>(column_width(s, g.left + i) - 1);
    auto [upper, lower] = heading_rows(s.heading(g.left + i));
    // The heading starts one place into the column, past the blank, to stand over the figures
    // below it.
    put_text(x + 1, kHeadingRow, r.title_fg, r.title_bg, fit(upper, w, true));
    put_text(x + 1, kHeadingRow + 1, r.title_fg, r.title_bg, fit(lower, w, true));
  }
  std::string rule(kRightEdge, '\xC4');
  put_text(1, kRuleRow, r.frame_fg, r.frame_bg, rule);
  // Arrows on the rule say that more columns lie to the left or right.
  if (g.left > 0) put_text(x0 - 1, kRuleRow, r.title_fg, r.title_bg, "\x11");
  if (g.left + shown < cols) put_text(kRightEdge, kRuleRow, r.title_fg, r.title_bg, "\x10");

  if (lines == 0) {
    put_text(-1, kFirstLineRow + 6, r.label_fg, r.frame_bg,
             is_list(s) ? "No lines yet: press + (or Ins) to add one" : "Nothing to show");
  }
  for (int i = 0; i < kVisibleLines && g.top + i < lines; ++i) {
    int line = g.top + i, row = kFirstLineRow + i;
    bool on_label = line == g.line && g.col < 0;
    // On a sheet whose labels can be typed, the cell at column -1 tells whether this line's label
    // is one of them.
    bool typed = s.label_editable && s.cell(line, -1).editable;
    put_text(kLabelCol, row, on_label ? r.cursor_fg : typed ? r.entry_fg : r.label_fg,
             on_label ? r.cursor_bg : r.frame_bg, fit(s.label(line), static_cast<size_t>(lw), false));
    for (int j = 0, x = x0; j < shown && g.left + j < cols; x += column_width(s, g.left + j), ++j) {
      int col = g.left + j;
      size_t w = static_cast<size_t>(column_width(s, col) - 1);
      Cell c = s.cell(line, col);
      // The blank in front keeps neighbouring figures apart, and as part of the text it takes the
      // cursor's colour too.
      std::string text = " " + fit(cell_text(c, w), w, right_aligned(c.kind));
      // A money cell marked none shows "n/a", so its value must not turn it to the negative
      // colour.
      bool negative = (c.kind == CellKind::money || c.kind == CellKind::money_cents) && c.value < 0 && !c.none;
      // A figure that can be typed keeps the entry colour even when it is negative; its sign still
      // shows in the text.
      int fg = c.editable ? r.entry_fg : negative ? r.negative_fg : r.figure_fg;
      int bg = r.frame_bg;
      if (line == g.line && col == g.col) {
        fg = r.cursor_fg;
        bg = r.cursor_bg;
      }
      put_text(x, row, fg, bg, text);
    }
  }
  // Drawn after the lines, in the column that columns_shown keeps free for these arrows.
  if (lines > kVisibleLines) {
    if (g.top > 0) put_text(kRightEdge, kFirstLineRow, r.title_fg, r.title_bg, "\x1E");
    if (g.top + kVisibleLines < lines) put_text(kRightEdge, wb_frame_bottom - 1, r.title_fg, r.title_bg, "\x1F");
  }
  if (s.footer) {
    std::string f = s.footer();
    if (!f.empty()) put_text(-1, wb_frame_bottom, r.title_fg, r.title_bg, " " + f.substr(0, 74) + " ");
  }
  draw_key_line(key_line(s));
}

// A blank cell gets its description alone, without the colon and value; an empty sheet has no cell
// to ask about.
void describe_cell(const SheetDef &s, const GridState &g) {
  if (s.lines() == 0) {
    draw_status("");
    return;
  }
  Cell c = s.cell(g.line, g.col);
  std::string what = s.describe(g.line, g.col);
  if (c.kind == CellKind::blank) draw_status(what);
  else draw_status_value(what, exact_text(c));
}

// Keeps the cursor on the sheet and in view.
void settle(const SheetDef &s, GridState &g) {
  // The keys move line and col without checking bounds, for instance 16 lines at once for PgUp,
  // and rely on the clamps here. It must run after each move or change of the sheet, before the
  // cell is read or drawn. On an empty sheet the line stays 0.
  int lines = s.lines(), cols = s.columns();
  g.line = std::clamp(g.line, 0, std::max(0, lines - 1));
  g.col = std::clamp(g.col, s.label_editable ? -1 : 0, std::max(0, cols - 1));
  if (g.line < g.top) g.top = g.line;
  if (g.line >= g.top + kVisibleLines) g.top = g.line - kVisibleLines + 1;
  // Needed after lines are removed: with 20 lines left, top can be 4 at most, so the window stays
  // full.
  g.top = std::clamp(g.top, 0, std::max(0, lines - kVisibleLines));
  // Measured before the columns are placed, since a longer label moves x0 to the right and can
  // leave room for fewer columns.
  g.label_w = label_width(s);
  int x0 = kLabelCol + g.label_w + 1;
  // On a label, at column -1, the sheet keeps its sideways scroll, as the labels are in view at
  // any scroll.
  if (g.col >= 0 && g.col < g.left) g.left = g.col;
  while (g.col >= g.left + columns_shown(s, g.left, x0)) ++g.left;
  // No blank space right of the last column while columns lie to the left.
  while (g.left > 0 && g.left + columns_shown(s, g.left - 1, x0) - 1 >= cols - 1 &&
         columns_shown(s, g.left - 1, x0) > columns_shown(s, g.left, x0) &&
         (g.col < 0 || g.col < g.left - 1 + columns_shown(s, g.left - 1, x0)))
    --g.left;
}

bool printable(uint16_t key) {
  uint8_t ch = key::char_of(key);
  return ch >= 0x20 && ch != 0x7F && key != key::backquote;
}

// How an entry ended, which also gives the cursor's next move: down after Enter or Down, right
// after Tab, up after Up. A cancelled entry stores nothing.
enum class EditEnd { cancelled, stay, down, right, up };

// Typing a cell on the status line: the cell's words, then the text.
// `typed` comes in with what was typed first and goes out with the text;
// returns how the entry ended.
EditEnd edit_cell(const SheetDef &s, const GridState &g, std::string &typed) {
  WorkbookColours r = workbook_colours();
  Cell c = s.cell(g.line, g.col);
  size_t max = c.kind == CellKind::text ? kTextMax : kFigureMax;
  std::string prompt = s.describe(g.line, g.col) + ": ";
  // Holds the prompt to 36 places, so that with 40 characters of text the line takes 76 of the 80
  // and the cursor after it is still in view.
  if (prompt.size() > 36) prompt = prompt.substr(0, 34) + ": ";
  show_cursor(1);
  for (;;) {
    std::string line = prompt + typed;
    put_text(0, wb_status_row, r.title_fg, r.title_bg, fit(line, 80, false));
    move_cursor(static_cast<int>(std::min<size_t>(line.size(), 79)), wb_status_row);
    uint16_t key = read_key_word();
    EditEnd end = EditEnd::stay;
    if (key == key::esc) end = EditEnd::cancelled;
    else if (key == key::enter) end = EditEnd::down;
    else if (key == key::tab) end = EditEnd::right;
    else if (key == key::down) end = EditEnd::down;
    else if (key == key::up) end = EditEnd::up;
    else if (key == key::backspace || key == key::left) {
      // Left erases as Backspace does, since the cursor stays at the end of the text and cannot
      // move within it.
      if (!typed.empty()) typed.pop_back();
      continue;
    } else {
      std::string_view form = key::stand_in_form(key);  // a stand-in goes in whole or not at all
      if (!form.empty() && typed.size() + form.size() <= max) typed += form;
      else if (printable(key) && typed.size() < max) typed += static_cast<char>(key::char_of(key));
      continue;
    }
    show_cursor(0);
    return end;
  }
}

// A Y to a question on the status line.
bool asked(const std::string &question) {
  // A key that is_yes does not accept counts as a no.
  draw_status(question, true);
  return is_yes(wait_key());
}

// Down from the last line of a list offers a new line; false when there is
// none (the user said no, or no line can be added, which is then said).
bool new_line_below(const SheetDef &s, GridState &g, std::string &message) {
  // The test for a list comes first, so other sheets simply stay on their last line and ask
  // nothing.
  if (!is_list(s) || !asked("Add a new line after " + shortened(s.label(g.line), 40) + "? (Y/N)")) return false;
  // A copy from before the insertion, because workbook_changed is given the earlier figures. The
  // same order holds wherever the sheet is changed: copy, change, then report.
  Assumptions before = workbook_assumptions;
  int added = s.insert(g.line, message);
  if (added < 0) return false;
  message = workbook_changed(before);
  // A message means the change did not go through cleanly, so the cursor stays on its old line to
  // show it.
  if (!message.empty()) return false;
  g.line = added;
  g.col = 0;
  return true;
}

void move_down(const SheetDef &s, GridState &g, std::string &message) {
  if (g.line + 1 < s.lines()) ++g.line;
  else new_line_below(s, g, message);
}

// Up may take the line to -1, which settle puts right on the next pass. Tab goes from the last
// column to the first figure of the next line and, unlike Down, offers no new line at the sheet's
// end.
void move_after_edit(const SheetDef &s, GridState &g, EditEnd end, std::string &message) {
  if (end == EditEnd::down) move_down(s, g, message);
  else if (end == EditEnd::up) --g.line;
  else if (end == EditEnd::right) {
    if (g.col + 1 < s.columns()) ++g.col;
    else if (g.line + 1 < s.lines()) {
      ++g.line;
      g.col = 0;
    }
  }
}

// Opens the cell under the cursor with `typed` in it, and stores what is
// typed there; a refusal goes to `message`.
void type_into(const SheetDef &s, GridState &g, std::string typed, bool opened_by_enter, std::string &message) {
  EditEnd end = edit_cell(s, g, typed);
  if (end == EditEnd::cancelled) return;
  // Enter on a cell followed by nothing typed leaves the cell as it is and just moves on. If the
  // entry began with a character that was then erased, the empty text goes to store, which decides
  // what it means.
  if (trim(typed).empty() && opened_by_enter) {
    move_after_edit(s, g, end, message);
    return;
  }
  Assumptions before = workbook_assumptions;
  message = s.store(g.line, g.col, typed);
  // The workbook is told of the change just when store took the text. The cursor moves when
  // neither step gave a message, so after a refusal it is still on the cell to be typed again.
  if (message.empty()) message = workbook_changed(before);
  if (message.empty()) move_after_edit(s, g, end, message);
}

// + or Ins: a line after the cursor's.
void add_line(const SheetDef &s, GridState &g, std::string &message) {
  int lines = s.lines();
  Assumptions before = workbook_assumptions;
  // An empty list has no cursor line, so -1 asks for the new line to come first.
  int added = s.insert(lines ? g.line : -1, message);
  if (added < 0) return;
  message = workbook_changed(before);
  if (!message.empty()) return;
  g.line = added;
  g.col = 0;
}

// - or Del: the cursor's line, after a Y. On a figure that may be typed, a
// digit or a point in place of the answer starts a negative figure there.
void remove_line(const SheetDef &s, GridState &g, std::string &message) {
  if (s.lines() == 0) return;
  // A sheet may hold on to some of its lines: kept gives the reason, and an empty one lets the
  // question go ahead.
  if (s.kept) {
    message = s.kept(g.line);
    if (!message.empty()) return;
  }
  Cell c = s.cell(g.line, g.col);
  bool figure = s.store && c.editable && c.kind != CellKind::text && c.kind != CellKind::choice;
  draw_status("Remove the line " + shortened(s.label(g.line), 40) + "? (Y/N)", true);
  // The key is read here and not through asked, because a digit or point is an answer of its own:
  // "-" and then "5" opens the cell with "-5" in it.
  uint16_t key = read_key_word();
  uint8_t ch = key::char_of(key);
  if (is_yes(ch)) {
    Assumptions before = workbook_assumptions;
    // The cursor keeps its line number and so lands on the line that followed. When the last line
    // goes, settle brings the cursor back by one.
    s.remove(g.line);
    message = workbook_changed(before);
  } else if (figure && ((ch >= '0' && ch <= '9') || ch == '.')) {
    type_into(s, g, std::string("-") + static_cast<char>(ch), false, message);
  }
}

}  // namespace

void draw_workbook_backdrop() {
  WorkbookColours r = workbook_colours();
  clear_page();
  std::string bar = " KESTRAVON PLANWORK   Financial Plan";
  std::string name = workbook_business_name();
  std::string right = name.empty() ? "" : name + " ";
  // The name keeps its place at the right and the words on the left give way: a name of 20 letters
  // takes 21 places with its blank and leaves them 59.
  bar = fit(bar, 80 - right.size(), false) + right;
  put_text(0, wb_title_row, r.bar_fg, r.bar_bg, fit(bar, 80, false));
}

// Begins with the backdrop, which clears the page, so the grid, status line and key line have to
// be drawn after it.
void draw_workbook_frame(std::string_view title) {
  WorkbookColours r = workbook_colours();
  draw_workbook_backdrop();
  fill_area(0, wb_frame_top, 79, wb_frame_bottom, r.frame_fg, r.frame_bg, ' ');
  draw_frame(0, wb_frame_top, 79, wb_frame_bottom, 'D', 'D', r.frame_fg, r.frame_bg);
  if (!title.empty()) put_text(-1, wb_frame_top, r.title_fg, r.title_bg, " " + std::string(title) + " ");
}

void draw_key_line(std::string_view keys) {
  WorkbookColours r = workbook_colours();
  // Blanks the row first, so that a shorter line leaves nothing of a longer one behind.
  put_text(0, wb_keys_row, r.label_fg, r.frame_bg, std::string(80, ' '));
  put_text(-1, wb_keys_row, r.title_fg, r.frame_bg, keys.substr(0, 80));
}

// The dots count towards the width: at width 10, "Advertising costs" becomes "Adverti...". Up to
// width 3 there is no room for letters and dots together, so the words are simply cut.
std::string shortened(std::string_view words, size_t width) {
  if (words.size() <= width) return std::string(words);
  if (width <= 3) return std::string(words.substr(0, width));
  return std::string(words.substr(0, width - 3)) + "...";
}

void draw_status_value(std::string_view words, std::string_view value) {
  // The status line holds 78 characters between its blanks.
  size_t room = 78 > value.size() + 2 ? 78 - value.size() - 2 : 0;
  // The value is kept whole and the words are shortened: a value of 9 characters leaves them 78 -
  // 9 - 2 = 67 places.
  draw_status(shortened(words, room) + ": " + std::string(value));
}

void draw_status(std::string_view text, bool warning) {
  WorkbookColours r = workbook_colours();
  put_text(0, wb_status_row, r.frame_fg, r.frame_bg, std::string(80, ' '));
  if (text.empty()) return;
  int fg = warning ? r.warning_fg : r.title_fg, bg = warning ? r.warning_bg : r.title_bg;
  // Words longer than the line go on over the row above, from a blank.
  if (text.size() > 78) {
    // The blank may stand at index 78 itself, as the 78 characters before it just fill the row.
    size_t cut = text.rfind(' ', 78);
    // A break at a blank is given up when the rest would not fit the second row. With the blank at
    // 70, a text of 100 breaks there; a text of 150 would leave more than 78, so it is cut at 78.
    if (cut == std::string_view::npos || cut + 78 < text.size()) cut = 78;
    put_text(0, wb_status_row - 1, fg, bg, " " + fit(text.substr(0, cut), 78, false) + " ");
    // Drops the blank at the break, so the second row does not start with it.
    text.remove_prefix(std::min(text.size(), cut + (cut < text.size() && text[cut] == ' ' ? 1 : 0)));
  }
  put_text(0, wb_status_row, fg, bg, " " + std::string(text.substr(0, 78)) + " ");
}

// Each pass settles the cursor, redraws the whole sheet, shows a message or the cell's
// description, and then acts on one key. The key branches just change the state or set a message
// for the next pass to show.
void run_sheet(const SheetDef &s) {
  GridState g;
  std::string message;  // a refusal shown until the next key
  show_cursor(0);
  for (;;) {
    settle(s, g);
    draw_grid(s, g);
    if (!message.empty()) draw_status(message, true);
    else describe_cell(s, g);
    message.clear();
    uint16_t key = read_key_word();
    int lines = s.lines();
    // An empty sheet gets a default cell, so that the sheet is not asked for a line it does not
    // have.
    Cell c = lines ? s.cell(g.line, g.col) : Cell{};
    uint8_t ch = key::char_of(key);
    if (key == key::esc) break;
    if (key == key::f1) {
      show_workbook_help(s.help);
    } else if (key == key::up) {
      --g.line;
    } else if (key == key::down) {
      // On an empty sheet Down does nothing, since the question about a new line names the line
      // above it.
      if (lines) move_down(s, g, message);
    } else if (key == key::left) {
      --g.col;
    } else if (key == key::right) {
      ++g.col;
    } else if (key == key::tab) {
      move_after_edit(s, g, EditEnd::right, message);
    } else if (key == key::shift_tab) {
      // The reverse of Tab: from the first place of a line, the label where labels can be typed,
      // it goes to the last column of the line above.
      if (g.col > (s.label_editable ? -1 : 0)) --g.col;
      else if (g.line > 0) {
        --g.line;
        g.col = s.columns() - 1;
      }
    } else if (key == key::home) {
      g.col = s.label_editable ? -1 : 0;
    } else if (key == key::end) {
      g.col = s.columns() - 1;
    } else if (key == key::pgup) {
      g.line -= kVisibleLines;
    } else if (key == key::pgdn) {
      g.line += kVisibleLines;
    } else if (is_list(s) && (key == key::ins || ch == '+')) {
      // Tested ahead of typing, so on a list + and - act on lines. On other sheets they reach the
      // typing branch below and can start a signed figure.
      add_line(s, g, message);
    } else if (is_list(s) && (key == key::del || ch == '-')) {
      remove_line(s, g, message);
    } else if (lines && (key == key::enter || printable(key))) {
      if (!s.store || !c.editable) {
        // Enter on a cell that cannot be typed moves down, and so offers a new line at the end of
        // a list. Other characters get the reason, with the sheet's own words in c.fixed ahead of
        // the general ones.
        if (key == key::enter) move_down(s, g, message);
        else if (!s.store) message = "This view shows the forecast; change its figures on the sheets";
        else if (c.kind == CellKind::blank) message = "Nothing to type here: move to a figure of this line";
        else message = c.fixed ? c.fixed : "This figure is worked out from the others; it cannot be typed";
      } else if (c.kind == CellKind::choice) {
        if (s.pick) {
          Assumptions before = workbook_assumptions;
          // The workbook is told of a change when pick returns true; otherwise nothing is
          // reported.
          if (s.pick(g.line, g.col)) message = workbook_changed(before);
        }
      } else {
        type_into(s, g, key == key::enter ? std::string() : std::string(1, static_cast<char>(ch)), key == key::enter,
                  message);
      }
    }
  }
}

namespace {

constexpr money::Style kWholeDollars = {.decimals = money::Decimals::never, .negative = money::Negative::parentheses};

}  // namespace

std::string whole_dollars_text(int64_t cents) { return money::text(cents, kWholeDollars); }

std::string dollars_cents_text(int64_t cents) {
  return money::text(cents, {.negative = money::Negative::parentheses});
}

std::string compact_dollars(int64_t cents) { return money::fitted(cents, 12, kWholeDollars); }

std::string shown_ratio(int64_t hundredths) {
  return hundredths < 0 ? "(" + ratio_text(-hundredths) + ")" : ratio_text(hundredths);
}

// A positive ratio gets a blank at the end when there is room, in the place where a negative one
// has its closing parenthesis, so the digits line up in a column.
std::string fitted_ratio(int64_t hundredths, size_t width) {
  std::string full = shown_ratio(hundredths);
  if (full.size() < width && hundredths >= 0) return full + " ";
  if (full.size() <= width) return full;
  // Fewer decimals: tenths, then whole numbers, halves away from zero.
  for (int64_t unit : {10, 100}) {
    int64_t m = hundredths < 0 ? -hundredths : hundredths;
    // Adding half a unit rounds the size without its sign: 1234 hundredths give 123 tenths,
    // "12.3", and then 12 whole; -1235 gives "(12.4)".
    int64_t q = (m + unit / 2) / unit;
    std::string t = unit == 10 ? std::to_string(q / 10) + "." + std::to_string(q % 10) : std::to_string(q);
    if (hundredths < 0) t = "(" + t + ")";
    if (t.size() <= width) return t;
  }
  // A full row of # shows that the ratio does not fit, where a cut number could be read as a
  // smaller one.
  return std::string(width, '#');
}

Cell coverage_cell(const Coverage &c) {
  // Earnings go in value and debt service in of, the pair cell_text puts together again. Without
  // debt service there is nothing to divide by, and the cell shows "n/a".
  Cell cell{CellKind::coverage, false, c.debt_service <= 0, c.earned, {}};
  cell.of = c.debt_service;
  return cell;
}

// Tries 8 decimals first and goes down to 2, taking the first text that fits. The last resort
// rounds to hundredths, halves away from zero: 1005 earned over 200 gives (201000 + 200) / 400 =
// 503, or 5.03. The product is formed in 128 bits because 200 times the earnings could overflow
// 64.
std::string fitted_coverage(const Coverage &c, std::span<const int64_t> levels, size_t width) {
  if (c.debt_service <= 0) return "n/a ";
  for (int most = 8; most >= 2; --most) {
    std::string t = money::parenthesized(coverage_text(c, levels, most));
    bool negative = t.front() == '(';
    if (t.size() < width && !negative) return t + " ";
    if (t.size() <= width) return t;
  }
  // Too wide for two decimals: far from any level, rounded to fit.
  return fitted_ratio(static_cast<int64_t>(
                          (static_cast<__int128>(c.earned) * 200 + (c.earned < 0 ? -c.debt_service : c.debt_service)) /
                          (2 * static_cast<__int128>(c.debt_service))),
                      width);
}

std::string fitted_dollars(int64_t cents, size_t width, bool with_cents) {
  if (width == 0) return "";
  money::Style style = kWholeDollars;
  if (with_cents) style.decimals = money::Decimals::always;
  std::string full = money::text(cents, style);
  // Leaves the closing parenthesis's place blank after a positive amount, as fitted_ratio does;
  // amounts in parentheses or without a place to spare go to money::fitted.
  if (full.back() != ')' && full.size() < width) return full + " ";
  return money::fitted(cents, width, style);
}

bool parse_money(std::string_view typed, int64_t &cents) {
  money::Reading r = money::read(typed);
  // A refused text leaves the caller's cents untouched.
  if (r.ok()) cents = r.cents;
  return r.ok();
}

bool parse_percent(std::string_view typed, int64_t &millionths) {
  // Four decimals of a percent are millionths of the whole: "7.25%" gives 72500, which is 0.0725.
  // A fifth decimal is refused, and the percent sign may be left out.
  return parse_scaled(typed, 4, "", "%", millionths);
}

// With no decimals allowed "1,200" gives 1200 and "12." gives 12, but "12.0" is refused for its
// digit after the point.
bool parse_whole(std::string_view typed, int64_t &value) { return parse_scaled(typed, 0, "", "", value); }

std::string screen_text(const std::string &utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::string_view in = utf8;
  while (!in.empty()) {
    // Printable ASCII is the same in both; the rest is looked up.
    unsigned char c = static_cast<unsigned char>(in.front());
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      in.remove_prefix(1);
      continue;
    }
    // next_utf8 must take the character off the front of in, or the loop would not end. One
    // character becomes one byte, so the result's size is its width on the screen: an e with an
    // acute accent, two bytes in UTF-8, becomes one.
    std::optional<uint8_t> b = cp437::from_unicode(cp437::next_utf8(in));
    out += static_cast<char>(b && *b >= 0x20 ? *b : '?');
  }
  return out;
}

std::string stored_text(std::string_view cp437) { return cp437::to_utf8(cp437); }

int pick_menu(const char *title, const std::vector<std::string> &items, int col, int row) {
  size_t width = std::string_view(title).size() + 4;
  for (const std::string &i : items) width = std::max(width, i.size() + 2);
  // The padded strings own the text that the menu points to. They are finished before c_str is
  // taken, since growing the vector could move them, and they live until run_menu returns.
  std::vector<std::string> padded;
  for (const std::string &i : items) padded.push_back(fit(i, width, false));
  std::vector<const char *> texts;
  std::vector<int16_t> hot;
  for (const std::string &p : padded) {
    texts.push_back(p.c_str());
    hot.push_back(2);
  }
  // An empty string ends the list of items, as it does in the main menu's.
  texts.push_back("");
  static const uint16_t kEscOnly[] = {key::esc, 0};
  // A copy, so that the exit keys set here do not change the other menus.
  MenuKeys keys = menu_keys;
  keys.exit_keys = kEscOnly;
  MenuDefinition def = {&menu_colors, &menu_frame, nullptr, &keys, menu_title_fg, menu_title_bg,
                        2, title, ' ', texts.data(), 0, 0, hot.data()};
  int choice = run_menu(&def, 0, col, row);
  // A result outside the items, as after ESC, becomes -1, so a caller has one value to test for no
  // choice.
  return choice >= 0 && choice < static_cast<int>(items.size()) ? choice : -1;
}
