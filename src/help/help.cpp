// The help menus: loans, business plans, the lender requirements, the table of contents and Planwork itself.
#include <iterator>

#include "contents/contents.h"
#include "help/help.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screenfile/screen_names.h"
#include "screenfile/screenfile.h"

namespace {

// A help choice: up to two REZIVIV screens shown in turn, or a routine.
struct HelpChoice {
  // Both places are always shown in order, so a choice with one screen puts it first and fills the
  // second with no_screen.
  int16_t screens[2];  // no_screen: none
  // Null when the choice has no routine; help_menu tests it before the call.
  void (*run)();
};

// Item 6, in the first of the rows the menu leaves blank, is Planwork's
// own page: its files and the recovery store.
const char *const kHelpItems[] = {"  1. About SBA Loans         ", "  2. About Business Plans    ",
                                  "  3. Requirements Help Menu  ", "  4. Table Of Contents       ",
                                  "  5. Return To Main Menu     ", "  6. About Planwork          ", ""};
// One entry for each item, without the closing "". Offset 2 is where the item's number stands in
// its text. The assertion below does not cover this array, so it must be kept in step by hand.
const int16_t kHelpHot[] = {2, 2, 2, 2, 2, 2};
constexpr int16_t no_screen = 0;
// Matched to kHelpItems by position, as the menu's result is used directly as the index. The fifth
// entry has neither screen nor routine, so choosing it simply lets help_menu return.
const HelpChoice kHelpChoices[] = {
    {{screen::sba_loans, no_screen}, nullptr},
    {{screen::business_plans_1, screen::business_plans_2}, nullptr},
    {{no_screen, no_screen}, lender_help_menu},
    {{no_screen, no_screen}, contents_instructions},
    {{no_screen, no_screen}, nullptr},
    {{screen::about_planwork, no_screen}, nullptr},
};
// The 1 taken off is the empty string that ends the item list: 7 strings, 6 choices.
static_assert(std::size(kHelpChoices) == std::size(kHelpItems) - 1);

MenuDefinition help_menu_def = {&menu_colors, &menu_frame, nullptr, &menu_keys, menu_title_fg, menu_title_bg,
                                4, " Help and Instructions ", ' ', kHelpItems, 0, 0, kHelpHot};

const char *const kLenderItems[] = {
    "  a. Documentation To Establish Ownership   ", "  b. Resumes Of Individuals                 ",
    "  c. The Business Plan                      ", "  d. Tax Returns Required                   ",
    "  e. Financial Statements Required          ", "  f. List - Use Of Loan Proceeds            ",
    "  g. List - Assets and Debts                ", "  h. List - Collateral                      ",
    "  i. List - and Aging Rec. and Pay.         ", "  j. Suppliers and/or Credit References     ",
    "  k. Completed Loan Application             ", "  l. Financial Projections (Forecasts)      ",
    "  m. Go to Previous Menu  - (Exit This Menu)", ""};
const int16_t kLenderHot[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// One row for each lettered item, in the same order. Some screens cover two subjects and so appear
// in several rows: items b and d share one, and g needs two because its assets and debts are on
// different screens. The last row is empty because item m just leaves.
const int16_t kLenderScreens[][2] = {
    {screen::ownership_1, screen::ownership_2},
    {screen::resumes_tax_returns, no_screen},
    {screen::business_plans_1, screen::business_plans_2},
    {screen::resumes_tax_returns, no_screen},
    {screen::financial_statements, no_screen},
    {screen::loan_uses_assets, no_screen},
    {screen::loan_uses_assets, screen::debts_collateral},
    {screen::debts_collateral, no_screen},
    {screen::aging_credit_references, no_screen},
    {screen::aging_credit_references, no_screen},
    {screen::application_projections, no_screen},
    {screen::application_projections, no_screen},
    {no_screen, no_screen},
};
static_assert(std::size(kLenderScreens) == std::size(kLenderItems) - 1);

MenuDefinition lender_help_def = {&menu_colors, &menu_frame, nullptr, &menu_keys, menu_title_fg, menu_title_bg,
                                  8, "  Lender Requirements - Help ", ' ', kLenderItems, 0, 0, kLenderHot};

// Shows each screen at the top left until a key.
void show_screens(const int16_t (&screens)[2]) {
  for (int16_t n : screens) {
    // Skipped before the wait, or an empty place would hold the user at an unchanged screen until
    // a key was pressed.
    if (n == no_screen) continue;
    show_screen(1, 1, n);
    wait_key();
  }
}

}  // namespace

void help_menu() {
  show_cursor(0);
  menu_backdrop();
  int choice = run_menu(&help_menu_def, 10, 22, 1);
  // A result outside the table, such as a negative one, shows nothing and goes on to restore the
  // cursor. The size is cast to int so that the comparison stays signed.
  if (choice >= 0 && choice < static_cast<int>(std::size(kHelpChoices))) {
    const HelpChoice &c = kHelpChoices[choice];
    show_screens(c.screens);
    // Runs after any screens and returns here, so help_menu ends after one choice instead of
    // showing its menu again.
    if (c.run) c.run();
  }
  show_cursor(1);
}

// Reached from the third help choice. Like help_menu it has no early return, so the cursor hidden
// at the start is turned back on whatever was chosen.
void lender_help_menu() {
  clear_page();
  show_cursor(0);
  int choice = run_menu(&lender_help_def, 15, 17, 5);
  // Choice 0, item a, shows ownership_1, waits for a key, then shows ownership_2 and waits again.
  if (choice >= 0 && choice < static_cast<int>(std::size(kLenderScreens))) show_screens(kLenderScreens[choice]);
  show_cursor(1);
}
