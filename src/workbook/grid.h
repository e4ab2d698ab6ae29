// The workbook's grid: a sheet of lines and columns with a frozen label
// column, moved over with the arrow keys, Tab, PgUp/PgDn, Home/End and
// Enter, its cells typed into on the edit line, every figure redrawn from
// the forecast after each change.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <span>

#include "check/rules.h"
#include "finance/lending.h"

// What a cell holds and how it is shown and typed.
enum class CellKind : uint8_t {
  blank,    // nothing; the cursor passes over it
  text,     // a name
  money,    // cents, shown in whole dollars
  money_cents,  // cents, shown with them (a price)
  percent,  // a fraction in millionths, shown as a percentage
  month,    // a forecast month 1-36, shown with its YYYY-MM
  number,   // a plain whole number (days, a count, a term in months)
  choice,   // one of a few values, picked from a pop-up menu
  coverage, // a year's coverage: value earned over `of` paid, exact (fitted_coverage)
};

struct Cell {
  CellKind kind = CellKind::blank;
  bool editable = false;
  bool none = false;  // a ratio or figure that does not exist ("n/a")
  int64_t value = 0;
  std::string text;   // text and choice cells
  // Why a cell that is not editable cannot be typed over, and where to
  // change it; empty: the usual words for a worked-out figure.
  const char *fixed = nullptr;
  int64_t of = 0;  // a coverage cell's debt service (value is what was earned)
};

// A cell of a year's coverage, shown with the digits that tell its side of
// each level (1.145, not 1.15); "n/a" when nothing is paid in the year.
Cell coverage_cell(const Coverage &c);

// One sheet or view: a table of procedures the grid calls.
struct SheetDef {
  const char *title;  // in the frame's top line
  int help;           // the help page F1 shows (workbook_help.h)
  // The frozen first column: at least this wide, wider for a longer label
  // (up to a name's 40 characters); the columns scroll in what is left.
  int label_width;
  int cell_width;
  int (*lines)();
  int (*columns)();
  // col -1: over the labels. A heading of two rows is "upper\nlower".
  std::string (*heading)(int col);
  std::string (*label)(int line);
  Cell (*cell)(int line, int col);
  // The status line's words for a cell: "Coffee, revenue of 2027-03".
  std::string (*describe)(int line, int col);
  // Stores a typed value; returns "" when taken, else why not (one line).
  // None for a view.
  std::string (*store)(int line, int col, std::string_view typed) = nullptr;
  // Enter on a choice cell: a pop-up menu that stores the choice; true when
  // it changed something (Esc, or the value the cell held, changes nothing).
  // None when the sheet has no choice cells.
  bool (*pick)(int line, int col) = nullptr;
  // + (or Ins) adds a line after `line` (-1 on an empty sheet): returns the
  // new line, or -1 after setting `why` when none can be added. None when
  // the sheet's lines are all the plan's own.
  int (*insert)(int line, std::string &why) = nullptr;
  // - (or Del) removes a line, once the user says Y.
  void (*remove)(int line) = nullptr;
  // Why a line cannot be removed (a line of the plan's own), or "" when it
  // can. None when every line can.
  std::string (*kept)(int line) = nullptr;
  // A figure or a note the sheet shows on its bottom frame line (optional).
  std::string (*footer)() = nullptr;
  // The labels are the lines' names, typed as column -1 of `cell`,
  // `describe` and `store`: Left from the first column reaches them.
  bool label_editable = false;
  // A column's width where the columns differ (the years beside the
  // months); none: every column is cell_width.
  int (*column_width)(int col) = nullptr;
};

// `item` added to a list after its entry `line` (-1: first), unless the
// list holds `most` already: the new entry's index, or -1 with `why` said
// ("At most 50 staff lines"). For a sheet's insert.
template <typename T>
int insert_after(std::vector<T> &list, int line, size_t most, const char *what, T item, std::string &why) {
  if (list.size() >= most) {
    why = "At most " + std::to_string(most) + " " + what;
    return -1;
  }
  list.insert(list.begin() + (line + 1), std::move(item));
  return line + 1;
}

// Runs the sheet until ESC. Every stored change calls workbook_changed.
void run_sheet(const SheetDef &sheet);

// Screen rows of the workbook: everything lies on rows 0-23, so a
// 24-row terminal shows it whole.
inline constexpr int wb_title_row = 0;
inline constexpr int wb_frame_top = 1;
inline constexpr int wb_frame_bottom = 21;
inline constexpr int wb_status_row = 22;
inline constexpr int wb_keys_row = 23;

// The workbook's screen: the page cleared, the title bar on row 0 and the
// double frame on rows 1-21 with `title` in its top line.
void draw_workbook_frame(std::string_view title);
// The page cleared with the title bar on row 0 alone, for a menu.
void draw_workbook_backdrop();
// The key line on row 23: pairs of key and meaning.
void draw_key_line(std::string_view keys);
// The status line on row 22, in the status or the warning colours.
void draw_status(std::string_view text, bool warning = false);
// The status line of words and a value ("Coffee, revenue of 2027-03:
// 1,250.00"): when the line is too long the words are shortened, never
// the value.
void draw_status_value(std::string_view words, std::string_view value);
// Words in at most `width` characters, "..." at their end when cut.
std::string shortened(std::string_view words, size_t width);

// Figures as text, as the report and the printout print them.
// Whole dollars, rounded half away from zero, with thousands commas, a
// negative in parentheses: (1,235) for -123,450 cents.
std::string whole_dollars_text(int64_t cents);
// Dollars and cents with thousands commas: 1,234.50, (0.05).
std::string dollars_cents_text(int64_t cents);
// Whole dollars in at most `width` characters, narrowed ("1.24M") when the
// full figure is wider; a figure that is not negative keeps the blank a
// closing parenthesis takes, where it has the room.
std::string fitted_dollars(int64_t cents, size_t width, bool with_cents = false);
// Whole dollars among words (a footer, a message): as whole_dollars_text,
// narrowed ("1.24T") past 12 characters.
std::string compact_dollars(int64_t cents);
// A ratio in hundredths with two decimals, a negative in parentheses.
std::string shown_ratio(int64_t hundredths);
// A ratio in at most `width` characters: fewer decimals when it is wider,
// and as fitted_dollars, a blank after it where a parenthesis would go.
std::string fitted_ratio(int64_t hundredths, size_t width);
// A year's coverage in at most `width` characters, with the digits that
// show its side of each of `levels` (hundredths) as the plan check writes
// it (1.145 against 1.15), fewer where the column has no room (cut, so the
// side stays shown), a negative in parentheses and, as fitted_ratio, a
// blank after it where a parenthesis would go; "n/a" when nothing is paid.
std::string fitted_coverage(const Coverage &c, std::span<const int64_t> levels, size_t width);
// Percentages (percent_text) and ratios (ratio_text) as the plan check
// writes them.

// Reading what the user typed. Each returns false for text that is not
// such a figure (blanks around it, thousands commas and a leading "$" or
// trailing "%" are allowed). Money is read as money::read reads it: commas
// only between thousands, at most two decimals.
bool parse_money(std::string_view typed, int64_t &cents);
bool parse_percent(std::string_view typed, int64_t &millionths);     // a percentage, at most four decimals
bool parse_whole(std::string_view typed, int64_t &value);

// Names: the companion holds UTF-8, the screen CP437. A character the PC
// lacks shows as "?".
std::string screen_text(const std::string &utf8);
std::string stored_text(std::string_view cp437);

// A framed pop-up menu of `items` in the program's style, each chosen by
// the letter or digit at its position 2 or with the bar; ESC gives -1.
int pick_menu(const char *title, const std::vector<std::string> &items, int col, int row);
