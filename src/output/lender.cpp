// The lender requirements checklist: its menu, on screen and printed.
#include "output/lender.h"

#include <cstdio>
#include <cstring>

#include "output/display.h"
#include "output/printer.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screenfile/screen_names.h"
#include "screenfile/screenfile.h"

namespace {

// Shows or prints the checklist of papers a lender asks for, by the choice made in a menu that
// shares its items and choice numbers with the plan display menu. The two outputs have separate
// sources: the screen version is two stored screens, the printed one is built from kChecklist, so
// an edit to that table changes only the paper. Printing walks the table once, lines up the boxes,
// and then feeds the rest of the page.
MenuDefinition lender_menu_def = {&menu_colors, &menu_frame, nullptr, &menu_keys, menu_title_fg,   menu_title_bg, 5,
                                  " List Lender Requirements ", ' ', OutputMenuItems, 0, 0, OutputMenuHot};

// One line of the printed checklist: blanks before the text, and whether a
// box to tick follows it in columns 71-75.
struct ChecklistLine {
  int16_t blanks;
  const char *text;
  bool box;
};

// The number of characters before a box, so the columns count from 0. Blanks and text of a boxed
// line together must not exceed it.
constexpr int kBoxColumn = 71;

const ChecklistLine kChecklist[] = {
    {0, "", false},
    {0, "", false},
    {25, "LENDERS REQUIREMENTS CHECKLIST", false},
    {63, "Check = Provided", false},
    {5, "Documentation to establish ownership:", false},
    {10, "Corporation", false},
    {15, "Articles of Incorporation ....................", true},
    {15, "Corporation Bylaws ...........................", true},
    {15, "Corporate Resolutions ........................", true},
    {10, "Partnership", false},
    {15, "Partnership Agreement(s) .....................", true},
    {10, "Assumed Name Certificate ..........................", true},
    {0, "", false},
    {5, "Resumes of Owners and Managers of Business .............", true},
    {0, "", false},
    {5, "The Business Plan ......................................", true},
    {0, "", false},
    {5, "Tax returns for the 3 previous years", false},
    {10, "For the business, if available ....................", true},
    {10, "For all proprietors, partners, officers and", false},
    {15, "major stockholders ...........................", true},
    {0, "", false},
    {5, "Financial Statements (P & L, Balance Sheet & Cash flow)", false},
    {10, "Current (Within 90 days) ..........................", true},
    {10, "Past three years ..................................", true},
    {0, "", false},
    {5, "List of proposed uses of the loan ......................", true},
    {0, "", false},
    {5, "List of Assets and Debts of business ...................", true},
    {0, "", false},
    {5, "List of collateral .....................................", true},
    {0, "", false},
    {5, "Financial Projections for 3 years", false},
    {10, "1st year by month, 2nd & 3rd years - annually", false},
    {14, "P & L, Balance Sheet & Cash flow ..............", true},
    {0, "", false},
    {5, "Current Financial Statements for all owners,", false},
    {10, "officers, partners and major stockholders .........", true},
    {0, "", false},
    {5, "Current Financials for any businesses owned by any of", false},
    {10, "the owners, officers, managers, partners & etc..", true},
    {0, "", false},
    {5, "Listing & aging of Payables & Receivables ..............", true},
    {0, "", false},
    {5, "Names & addresses of at least 3 suppliers or", false},
    {10, "credit references (for a startup) .................", true},
    {0, "", false},
    {5, "A completed loan application ...........................", true},
    {0, "", false},
    {0, "", false},
    {0, "", false},
    {0, "If requested data is for a startup (nonexisting business), use 'proposed data'", false},
};
constexpr int kChecklistLines = static_cast<int>(std::size(kChecklist));
// The table is laid out as one page, and print_checklist works out the remaining line ends from
// this count. Adding or removing a line stops the build here until the number is changed, a
// reminder to check that the page still holds it.
static_assert(kChecklistLines == 52);

}  // namespace

void lender_menu() {
  clear_page();
  show_cursor(0);
  menu_backdrop();
  int choice = run_menu(&lender_menu_def, 10, 22, 1);
  // The cursor returns before the choice is acted on, so every way out leaves it on. Any choice
  // but show or print simply ends the function.
  show_cursor(1);
  if (choice == output_show) show_checklist();
  else if (choice == output_print) print_checklist();
}

void show_checklist() {
  clear_page();
  show_screen(1, 1, screen::checklist_1);
  wait_key();
  // Drawn from the same corner as the first part with no clearing between; the key wait before it
  // gives time to read that part.
  show_screen(1, 1, screen::checklist_2);
  wait_key();
}

void print_checklist() {
  PrintJob job;
  if (!printer_open(job)) return;
  for (int i = 0; i < kChecklistLines; ++i) {
    const ChecklistLine &line = kChecklist[i];
    print_spaces(job, line.blanks);
    print_put(job, line.text);
    if (line.box) {
      // Fills up to the box column: after 5 blanks and a text of 56 characters, 10 more blanks
      // bring the line to 71.
      print_spaces(job, kBoxColumn - line.blanks - static_cast<int>(std::strlen(line.text)));
      print_put(job, "_____");
    }
    // The last line gets no line end here; the feed below supplies it.
    if (i + 1 < kChecklistLines) print_char(job, '\n');
  }
  // The loop has written 51 line ends, one fewer than the lines, and this brings the total to
  // page_lines - 2. With 66 lines a page it adds 13, making 64.
  print_line_ends(job, job.page_lines - (kChecklistLines + 1));
  printer_close(job);
}
