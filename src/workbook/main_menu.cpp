// The workbook's main screen: the menu in two columns with its moving bar
// and hot letters, and the figures at a glance below it.
#include "workbook/main_menu.h"

#include <algorithm>

#include "check/rules.h"
#include "platform/keys.h"
#include "screen/colours.h"
#include "screen/menu.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "workbook/grid.h"

namespace {

// The frame takes columns 0-79. Inside it the left column of items covers cells 1-38 and the right
// one 40-77, which leaves 39 and 78 blank.
constexpr int kLeft = 0, kRight = 79;
constexpr int kColumnWidth = 38;  // each column's cells, inside the frame
constexpr int kHotPosition = 2;   // "  A. Start ..."
// With the status line on row 22 this is row 21, so the box of figures has the rows 16-20 inside
// its frame: exactly the five lines draw_at_a_glance writes.
constexpr int kGlanceBottom = wb_status_row - 1;  // the status line stays free for questions

// Rounded up, so that an odd item goes to the left column: 13 items give 7 rows, items 0-6 on the
// left and 7-12 on the right.
int rows_of(size_t items) { return static_cast<int>((items + 1) / 2); }

// Where item `i` stands: its column's left edge and its row.
int item_col(int i, int rows) { return kLeft + 1 + (i < rows ? 0 : kColumnWidth + 1); }
// With 7 rows, item 9 is the third of the right column and stands on row 1 + 1 + 2 = 4. Up to 24
// items the box ends on row 14, just above the box of figures.
int item_row(int i, int rows) { return wb_menu_top + 1 + (i < rows ? i : i - rows); }

// Paints one item in place, so moving the bar needs no redraw of the menu. The list must be the
// one draw_menu painted, because the item's place follows from its size.
void draw_item(const std::vector<std::string> &items, int i, bool lit) {
  int rows = rows_of(items.size());
  std::string text = items[static_cast<size_t>(i)].substr(0, kColumnWidth);
  // The blanks carry the bar across the whole column. The cut to 38 before it keeps this unsigned
  // subtraction from wrapping.
  text += std::string(kColumnWidth - text.size(), ' ');
  int col = item_col(i, rows), row = item_row(i, rows);
  put_text(col, row, lit ? menu_colors.bar_fg : menu_colors.item_fg, lit ? menu_colors.bar_bg : menu_colors.item_bg,
           text);
  // The hot letter is painted over the text just drawn. Under the bar it is left out, so the bar
  // keeps one colour.
  if (!lit && text.size() > kHotPosition)
    put_text(col + kHotPosition, row, menu_colors.hot_fg, menu_colors.item_bg, text.substr(kHotPosition, 1));
}

// The order matters: the fill would wipe the frame, and the frame's top line would cover the
// title, if either came later.
void draw_menu(const std::vector<std::string> &items, int bar) {
  int rows = rows_of(items.size());
  int bottom = wb_menu_top + rows + 1;
  fill_area(kLeft, wb_menu_top, kRight, bottom, menu_colors.item_fg, menu_colors.item_bg, ' ');
  draw_frame(kLeft, wb_menu_top, kRight, bottom, menu_frame.hstyle, menu_frame.vstyle, menu_frame.fg, menu_frame.bg);
  put_text(-1, wb_menu_top, menu_title_fg, menu_title_bg, " FINANCIAL PLAN ");
  for (int i = 0; i < static_cast<int>(items.size()); ++i) draw_item(items, i, i == bar);
}

// Changes a-z alone; digits and other characters come back as they are, so an item may have a
// digit as its hot key.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Three figures after a label of ten, each in the eight cells after a
// blank (fitted there, so that none touches the next or the frame).
std::string three(const std::string &label, const std::string (&v)[3]) {
  // The line comes to 10 + 3 x 9 = 37 cells. Drawn from column 2 it ends at 38, clear of the right
  // half at 44.
  std::string l = label.substr(0, 10);
  l += std::string(10 - l.size(), ' ');
  for (const std::string &s : v) l += " " + std::string(8 - std::min<size_t>(s.size(), 8), ' ') + s.substr(0, 8);
  return l;
}

// A label of twelve, a figure fitted in the eleven cells after it, words.
std::string figure_line(const char *label, Cents value, const std::string &after) {
  std::string l(label);
  l += std::string(12 - std::min<size_t>(l.size(), 12), ' ');
  // The width of 11 is also what keeps the padding below from going negative, which in size_t
  // would be a huge count.
  std::string f = fitted_dollars(value, 11);
  return l + std::string(11 - f.size(), ' ') + f + after;
}

}  // namespace

// Nothing but Enter, a hot letter, Esc or F1 ends the loop. An empty list gives -1 at once and
// leaves exit_key as it was, so a caller should not read it then.
int choose_from_workbook_menu(const std::vector<std::string> &items, int &bar, uint16_t &exit_key) {
  int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  int rows = rows_of(items.size());
  // A bar kept from a longer list is brought back inside this one. It has to follow the test for
  // an empty list, as clamp needs its low end no higher than its high end.
  bar = std::clamp(bar, 0, n - 1);
  draw_menu(items, bar);
  for (;;) {
    uint16_t key = read_key_word();
    int next = bar;
    if (key == key::esc || key == key::f1) {
      exit_key = key;
      return -1;
    }
    if (key == key::enter) return bar;
    // Up and Down run through the list as one ring, from the foot of the left column to the top of
    // the right. Left and Right stay put where no item lies beside: of 13 items, Right from item 6
    // would be 13, so the bar does not move.
    if (key == key::up) next = bar == 0 ? n - 1 : bar - 1;
    else if (key == key::down) next = bar == n - 1 ? 0 : bar + 1;
    else if (key == key::left) next = bar >= rows ? bar - rows : bar;
    else if (key == key::right) next = bar < rows && bar + rows < n ? bar + rows : bar;
    else if (key == key::home) next = 0;
    else if (key == key::end) next = n - 1;
    else {
      // A letter chooses at once, and the first item that has it wins. The bar is moved first, so
      // the caller finds it on the chosen item. A blank is refused, since an item may have one at
      // that position.
      char typed = upper(static_cast<char>(key::char_of(key)));
      for (int i = 0; i < n; ++i)
        if (items[static_cast<size_t>(i)].size() > kHotPosition && upper(items[static_cast<size_t>(i)][kHotPosition]) == typed &&
            typed != ' ') {
          draw_item(items, bar, false);
          bar = i;
          draw_item(items, bar, true);
          return bar;
        }
    }
    if (next != bar) {
      draw_item(items, bar, false);
      bar = next;
      draw_item(items, bar, true);
    }
  }
}

void draw_at_a_glance(const AtAGlance &g) {
  const Forecast &f = *g.forecast;
  const Assumptions &a = *g.assumptions;
  fill_area(kLeft, wb_glance_top, kRight, kGlanceBottom, workbook_colours().frame_fg, workbook_colours().frame_bg, ' ');
  draw_frame(kLeft, wb_glance_top, kRight, kGlanceBottom, 'D', 'D', workbook_colours().frame_fg, workbook_colours().frame_bg);
  put_text(-1, wb_glance_top, workbook_colours().title_fg, workbook_colours().frame_bg, " AT A GLANCE ");
  int left = kLeft + 2, right = 44, row = wb_glance_top + 1;
  std::string years[3] = {"Year 1 ", "Year 2 ", "Year 3 "}, rev[3], net[3], dscr[3];
  for (int y = 0; y < 3; ++y) {
    // Fitted to the same eight cells that three() gives a figure, so its cut there takes no digits
    // away.
    rev[y] = fitted_dollars(f.pnl_years[pnl_revenue][y], 8);
    net[y] = fitted_dollars(f.pnl_years[pnl_net_income][y], 8);
    // year_coverage counts years from 1, while the forecast's arrays count them from 0.
    dscr[y] = fitted_coverage(year_coverage(f, y + 1), kCoverageLevels, 8);
  }
  put_text(left, row, workbook_colours().figure_fg, workbook_colours().frame_bg,
           "Forecast " + forecast_month_name(a, 1) + " to " + forecast_month_name(a, forecast_months));
  put_text(left, row + 1, workbook_colours().label_fg, workbook_colours().frame_bg, three("", years));
  put_text(left, row + 2, workbook_colours().label_fg, workbook_colours().frame_bg, three("Revenue", rev));
  put_text(left, row + 3, workbook_colours().label_fg, workbook_colours().frame_bg, three("Net income", net));
  put_text(left, row + 4, workbook_colours().label_fg, workbook_colours().frame_bg, three("Coverage", dscr));
  // The right half holds 35 cells: the file and whether it is saved, then
  // a label, a figure and words a line.
  put_text(right, row, workbook_colours().figure_fg, workbook_colours().frame_bg, shortened(g.companion_name, 12));
  // The name takes at most 12 cells and a blank follows. "Changed, not yet saved" is 22 long, so
  // 13 + 22 fills the 35 cells exactly. Unsaved changes are tested first and so win over both
  // other wordings.
  put_text(right + 13, row, g.unsaved ? workbook_colours().title_fg : workbook_colours().figure_fg, workbook_colours().frame_bg,
           g.unsaved ? "Changed, not yet saved" : g.on_disk ? "Saved" : "New - not saved yet");
  put_text(right, row + 1, workbook_colours().label_fg, workbook_colours().frame_bg,
           figure_line("Lowest cash", f.lowest_cash, " in " + forecast_month_name(a, f.lowest_cash_month)));
  // The break-even may be missing. The word "none" then ends at cell 23, where figure_line ends
  // its figures.
  put_text(right, row + 2, workbook_colours().label_fg, workbook_colours().frame_bg,
           f.break_even_monthly_revenue ? figure_line("Break-even", *f.break_even_monthly_revenue, " a month")
                                        : std::string("Break-even         none"));
  put_text(right, row + 3, workbook_colours().label_fg, workbook_colours().frame_bg, figure_line("Sources", f.sources_total, ""));
  put_text(right, row + 4, workbook_colours().label_fg, workbook_colours().frame_bg, figure_line("Uses", f.uses_capital, " bought"));
  draw_key_line("Letter or Enter Choose   \x18\x19\x1B\x1A Move   F1 Help   ESC Leave");
}
