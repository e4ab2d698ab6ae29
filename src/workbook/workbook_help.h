// The workbook's help pages: for each sheet and view, what it holds, its
// keys, and what a lender reads in it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum WorkbookHelp : int {
  help_workbook,  // the workbook's menu and keys
  help_start,
  help_opening,
  help_revenue,
  help_payroll,
  help_expenses,
  help_capital,
  help_loans,
  help_equity,
  help_pnl_month,
  help_pnl_year,
  help_cash_flow,
  help_balance,
  help_schedules,
  help_ratios,
  help_sources_uses,
  help_chart,
  help_check,
  help_scenarios,
  help_stress_test,
  help_page_count
};

// Shows the help page, a screen at a time, each until a key.
void show_workbook_help(int page);

// A page of text in the help screens' style: the title bar, the double
// frame with `title` on rows 1-22, the lines on rows 2-21 and "Press any
// key to continue" on row 23; a text longer than a screen goes on over
// several, each until a key. Lines starting "# " are headings, "- "
// bullets. Returns the last key (F1 on a figures page opens its help).
uint16_t show_text_pages(std::string_view title, const std::vector<std::string> &lines);
// The lines of a help page (for tests and the README's picture).
std::vector<std::string> workbook_help_lines(int page);
// A text broken into lines of at most `width` characters at its blanks,
// each after the first starting with `indent`.
std::vector<std::string> wrap_words(std::string_view text, size_t width, std::string_view indent = "");
// The lines a screen of text pages holds.
inline constexpr int text_page_lines = 20;
