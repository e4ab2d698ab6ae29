// The workbook's help pages and the page-of-text screen they share with
// the figures pages.
#include "workbook/workbook_help.h"

#include <iterator>

#include "platform/keys.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/page.h"
#include "workbook/grid.h"
#include "workbook/workbook.h"

namespace {

// Holds the workbook's help texts as fixed, hand-broken lines and shows a list of lines as full
// screens, one key press per page. A page number picks a text, which is split at its newlines,
// given its closing lines and handed to the pager; the pager draws a screenful, waits for a key
// and goes on until the text ends or ESC or F1 is pressed. The pager takes plain strings with two
// line markers, "# " and "- ", so other callers can show their own lines through it. The word
// wrapper stands apart: it breaks running text to a width, and the help pages do not pass through
// it. The functions keep no state between calls.
struct HelpPage {
  // Shown after "HELP: " on the frame's top edge, and so kept without that prefix here.
  const char *title;
  // A line that begins with "# " is drawn as a heading and one with "- " as a bullet. Nothing
  // wraps these lines later, so each must fit as typed: 72 characters for a plain line, and 72 for
  // a bullet line with its marker counted. What goes beyond is cut off on the screen without a
  // sign.
  const char *text;  // lines ended by "\n"
};

// What every help page ends with: terms change.
constexpr char kConfirm[] =
    "Loan terms and rules change: confirm the current ones with your lender\n"
    "or the SBA before you apply.\n";

// The page number is the index into this table, so the entries must stand in the same order as the
// help page constants; swapping two entries shows the wrong help for both. An entry too many does
// not compile, but one too few does: its title and text would be null, and building a string from
// them is undefined. The rates, limits and amounts in the texts are plain words, so a rule changed
// elsewhere in the program has to be changed here by hand as well.
const HelpPage kPages[help_page_count] = {
    {"THE FINANCIAL PLAN",
     "The financial plan is the forecast behind the three profit figures of\n"
     "your plan: three years, the first by month. You type the assumptions on\n"
     "the sheets; the statements, the loan schedules and the ratios are worked\n"
     "out from them at once, after every figure you type.\n"
     "# Keys\n"
     "- Up, Down, Left, Right move from cell to cell; Tab moves right and\n"
     "  Shift-Tab left, on to the next or the last line.\n"
     "- PgUp and PgDn move a screen of lines; Home and End the first or last\n"
     "  column.\n"
     "- Type a figure to change the cell, then Enter (or Tab, Up, Down).\n"
     "  Enter alone opens the cell; ESC leaves the cell unchanged.\n"
     "- On sheets that are lists, + (or Ins) adds a line after the cursor's\n"
     "  and - (or Del) removes it after a Y; Enter or Down on the last line\n"
     "  offers a new one. To type a negative figure, open the cell with Enter\n"
     "  first (or type the digits after the minus).\n"
     "- F1 shows the help of the sheet; ESC goes back to this menu.\n"
     "# What the lender reads\n"
     "The lender reads the forecast to judge whether the loan can be repaid\n"
     "from the business's own cash: show the cash flow, not only the profit,\n"
     "and write out the assumptions behind every figure.\n"},
    {"START, TAX AND WORKING CAPITAL",
     "- First month: the month the forecast begins (YYYY-MM).\n"
     "- New business: Y for a start-up or a change of ownership.\n"
     "- Tax rate: income tax on the profit; losses carry forward.\n"
     "- Days of receivables, payables and inventory: how long customers take\n"
     "  to pay, how long you take to pay suppliers, how long stock stays.\n"
     "# What the lender reads\n"
     "- A new business must put in at least 10% of the total project cost as\n"
     "  the owners' own money; a seller's note counts only on full standby and\n"
     "  for at most half of it.\n"
     "- Customers who pay late tie up cash: the lender compares the days with\n"
     "  what is usual in your trade, and asks for a listing and aging of\n"
     "  receivables and payables (current, 30, 60, 90 days and more) dated\n"
     "  within 90 days.\n"},
    {"OPENING BALANCE",
     "The balance sheet the day before the forecast begins: what the business\n"
     "owns and owes. A start-up usually begins with nothing but its cash.\n"
     "The owners' opening equity is what it owns less what it owes.\n"
     "# What the lender reads\n"
     "- Year-end statements for the past three years and current ones dated\n"
     "  within 90 days, for a business that already runs.\n"
     "- A schedule of every debt: creditor, original amount, balance, payment,\n"
     "  rate, maturity, collateral and whether it is current, marking the\n"
     "  debts the loan refinances.\n"
     "- Assets that can secure the loan, with their value and any liens.\n"},
    {"REVENUE STREAMS",
     "One line a stream of sales: what each brings in each month of the first\n"
     "year, its growth in years two and three against the year before, and\n"
     "its direct cost (materials, goods bought for resale) as a share of its\n"
     "sales.\n"
     "# What the lender reads\n"
     "- Sales are the figure lenders doubt most: give the prices, the number\n"
     "  of customers and the months behind them, and show the seasons.\n"
     "- Growth should follow from the market you describe in the plan.\n"
     "- A start-up builds its projections on proposed figures: say so.\n"
     "- Break-even: the monthly sales that cover the fixed costs at this\n"
     "  margin (Ratios), set against the sales you forecast.\n"},
    {"PAYROLL",
     "The jobs of your plan with their monthly wages and the number required,\n"
     "then the people the jobs list does not hold: the owners' own pay, staff\n"
     "you have now. Give each line the month it starts; a staff line has its\n"
     "own wage a month, the number of people and its raises a year. The\n"
     "burden (taxes and benefits on wages) is on every line, and the raises\n"
     "on the second line are those of the plan's jobs, from year two.\n"
     "+ adds a staff line, - removes one. Change the jobs themselves with\n"
     "Rewrite An Existing Plan.\n"
     "# What the lender reads\n"
     "- Whether the wages are those of your trade and region, and whether the\n"
     "  owners draw a salary: a forecast with no pay for the owners is not\n"
     "  believed.\n"
     "- Hiring that follows the sales, not before them.\n"},
    {"EXPENSES",
     "The running costs of the business, one line each, with the monthly\n"
     "amount in the first year and the growth a year after that: rent,\n"
     "utilities, insurance, marketing, accounting, repairs. A cost that\n"
     "follows the sales, such as card fees or royalties, is its part of each\n"
     "month's revenue (2.5 for 2.5%), on its own or beside a monthly amount.\n"
     "# What the lender reads\n"
     "- That nothing is missing: insurance, licences, professional fees.\n"
     "- The lease or the landlord's letter, for the rent.\n"
     "- Fixed costs decide the break-even sales (Ratios).\n"},
    {"CAPITAL PURCHASES",
     "The equipment of your plan with its cost. Give each item the month it\n"
     "is bought and its life in years: it is written off (depreciated) in\n"
     "equal monthly parts over that life. Items without their own month or\n"
     "life take the sheet's first line.\n"
     "# What the lender reads\n"
     "- The use of the loan proceeds, item by item with amounts, adding up\n"
     "  to the loan (Sources and Uses).\n"
     "- Equipment can be collateral: its value and any liens on it.\n"
     "- 504 loans finance real estate and large equipment.\n"},
    {"LOANS",
     "One line a loan: its name, the SBA program if any (7(a), 504, micro or\n"
     "other), the funds source of your plan it finances, the principal, the\n"
     "yearly interest rate, the term and interest-only months, and the month\n"
     "the money arrives. Payments begin the month after.\n"
     "# What the lender reads\n"
     "- In a 7(a) loan a bank lends and the SBA guarantees part: 85% of loans\n"
     "  up to $150,000, 75% above; the largest is $5 million. Microloans go\n"
     "  up to $50,000.\n"
     "- The guaranty fee (fiscal year 2026, on the guaranteed part): 2% up to\n"
     "  $150,000, 3% up to $700,000, 3.5% up to $1 million plus 3.75% on the\n"
     "  guaranteed part above $1 million.\n"
     "- Collateral: none need be taken up to $50,000; above that the lender's\n"
     "  own policy; over $350,000 as fully as possible, with personal real\n"
     "  estate. A loan is not refused only for lack of collateral.\n"
     "- Every owner of 20% or more guarantees the loan personally.\n"},
    {"EQUITY",
     "Money the owners (or investors) put into the business, and the month\n"
     "it comes in.\n"
     "# What the lender reads\n"
     "- The owners' injection: a start-up or a change of ownership puts in at\n"
     "  least 10% of the total project cost as the owners' own money.\n"
     "- Where the money comes from: savings, not another loan.\n"
     "- Sources and uses that add up (Sources and Uses).\n"},
    {"PROFIT AND LOSS BY MONTH",
     "The first year month by month: sales, direct costs, gross margin,\n"
     "payroll, expenses, earnings before interest, tax, depreciation and\n"
     "amortization (EBITDA), depreciation, interest, the profit before tax,\n"
     "the tax and the net income. The last column is the year, with its\n"
     "months. A cost is shown subtracted, in parentheses: each total is the\n"
     "sum of the lines since the one before it, as they are shown.\n"
     "# What the lender reads\n"
     "- The first year by month, the second and third by year.\n"
     "- When the business first makes a profit, and how deep the early\n"
     "  months' losses go.\n"},
    {"PROFIT AND LOSS BY YEAR",
     "The three years side by side, each with its months, a cost in\n"
     "parentheses as on the page by month. Copy Net Income To The Plan puts\n"
     "the net income of each year into the plan's profit figures.\n"
     "# What the lender reads\n"
     "- Growth that the plan explains, margins that hold, and a profit that\n"
     "  covers the loan payments (Ratios).\n"},
    {"CASH FLOW",
     "Where cash comes from and goes: the net income, depreciation added back,\n"
     "the cash tied up in receivables and inventory or freed by payables, the\n"
     "purchases, the loans and equity in, the principal repaid, and the cash\n"
     "at the end of each month. The last three columns are the years. Cash\n"
     "that goes out is in parentheses (stock bought, purchases, principal),\n"
     "so each flow is the sum of its lines as shown, and the cash at the\n"
     "start and the net cash flow add up to the ending cash.\n"
     "# What the lender reads\n"
     "- The cash flow counts most: it shows that the loan can be repaid from\n"
     "  the business's own cash.\n"
     "- Cash that never runs out: the lowest month and how it is covered.\n"},
    {"BALANCE SHEET",
     "What the business owns and owes at the end of each month, and the\n"
     "owners' equity. Accumulated depreciation is shown subtracted from the\n"
     "assets, in parentheses; assets always equal liabilities and equity,\n"
     "the last line.\n"
     "# What the lender reads\n"
     "- A balance sheet that balances, with debts the lender can follow.\n"
     "- Equity that grows; debt that falls as the loans are repaid.\n"},
    {"LOAN SCHEDULES",
     "Each loan in turn: its line with the monthly payment and the principal,\n"
     "its three years (payments, interest, principal, the balance at the\n"
     "year's end), then every payment from the first to the last with the\n"
     "balance after it. PgDn goes on to the next loan.\n"
     "# What the lender reads\n"
     "- The payment the business must make every month, against its cash.\n"
     "- A term that fits the use: equipment over its life, real estate longer.\n"},
    {"RATIOS",
     "- Debt service coverage: the cash available for the loans (net income,\n"
     "  depreciation and interest) divided by the year's loan payments.\n"
     "- Liabilities to equity: what the business owes against what its\n"
     "  owners have in it, at each year's end.\n"
     "- Break-even revenue: the monthly sales that cover the fixed costs of\n"
     "  year one at its gross margin.\n"
     "- Lowest cash: the smallest month-end cash of the 36 months.\n"
     "# What the lender reads\n"
     "- The SBA's floor for debt service coverage is 1.15; many lenders want\n"
     "  1.25 or more. Below 1.0 the loan cannot be paid from the business.\n"
     "- Cash below zero in any month means the plan needs more money or a\n"
     "  later start for its costs.\n"
     "- Break-even sales well below the forecast sales give a margin of\n"
     "  safety.\n"},
    {"SOURCES AND USES",
     "Sources: every loan and every owner's equity. Uses: the purchases of\n"
     "the 36 months, and what is left as working capital and reserve.\n"
     "# What the lender reads\n"
     "- Sources and uses that add up: the loan, the owners' injection (10% or\n"
     "  more for a start-up) and what each dollar buys.\n"
     "- Sources against the funds in your plan.\n"},
    {"CHART",
     "The 36 months: revenue (solid bars, the left of each month) against\n"
     "total costs (shaded bars, the right: direct costs, payroll, expenses,\n"
     "depreciation, interest and tax) in the upper part, the cash\n"
     "at the end of each month in the lower part, below the line when cash\n"
     "runs out.\n"
     "# What the lender reads\n"
     "- Where revenue rises above the costs, and whether the cash dips below\n"
     "  zero before it does.\n"},
    {"CHECK THE PLAN",
     "The check reads the plan and its financial plan as a lender would: what\n"
     "does not add up is an error, what a lender will question is a warning,\n"
     "what the lender will ask for is a note. Each says what to do; the\n"
     "errors come first, then the warnings, then the notes.\n"
     "Run it before you print the plan or make the document.\n"},
    {"SCENARIOS",
     "What-ifs of the forecast, at most ten, each with a name and up to four\n"
     "changes: sales (-10 is every stream's sales 10% lower), costs (every\n"
     "payroll and expense line; direct costs stay their share of sales), rate\n"
     "points added to every loan's rate, and months the sales come late\n"
     "(nothing is sold before them). Each line shows its own coverage, lowest\n"
     "cash and net income. Enter on Show opens the what-if's profit and loss,\n"
     "cash flow, balance sheet or loan schedules, marked with its name.\n"
     "+ (or Ins) adds a what-if, - (or Del) removes one; Left from Sales\n"
     "reaches the name.\n"
     "# What the lender reads\n"
     "- How much room the plan has: how far sales can fall, or costs and\n"
     "  rates rise, before the loan payments are no longer covered.\n"
     "- A what-if that runs out of cash asks for a reserve or a smaller loan.\n"},
    {"STRESS TEST",
     "The forecast as planned beside each stress case a lender commonly runs\n"
     "(sales 10% and 20% lower, costs 10% higher, rates 2 points higher, sales\n"
     "3 months late, from the rules file) and each of your what-ifs: coverage\n"
     "by year, the lowest cash and its month, and net income. A * marks a\n"
     "figure short of its floor. A stress passes when the coverage of years 1\n"
     "and 2 stays at the floor or above and cash never runs out. Coverage is\n"
     "held against the floor on its exact value and shown with the digits\n"
     "that say so: 1.145 is short of 1.15, though two decimals would round it\n"
     "up to the floor. The check warns of each stress the plan fails, and\n"
     "this page says what it would take to pass it: the sales, to a tenth of\n"
     "a percent, at which it passes.\n"
     "# What the lender reads\n"
     "- These are common lender sensitivities, not SBA rules: a plan that\n"
     "  passes them shows the loan is paid even in a worse year.\n"
     "- A stress that fails needs an answer: a reserve, lower payments (a\n"
     "  longer term, a smaller loan) or lower costs.\n"},
};

// The prompt holds whatever key is pressed: show_text_pages treats ESC and F1 as leaving and any
// other key as going on.
const char *const kPromptText = "Press any key to continue";

// Draws one screen of the list: `first` is the index of its first line, while `pages` and `page`
// (counted from 0) serve only the prompt. An empty list gives a frame with nothing but its title
// and prompt.
void draw_page(std::string_view title, const std::vector<std::string> &lines, size_t first, size_t pages,
               size_t page) {
  // The usual workbook frame comes first and is then partly painted over. The order matters: the
  // fill wipes the rows from the usual bottom edge to the status row, the taller frame is drawn
  // over that, and the title comes last.
  draw_workbook_frame(title);
  // Help pages use the frame down to row 22: no status line under them.
  fill_area(0, wb_frame_bottom, 79, wb_status_row, workbook_colours().frame_fg, workbook_colours().frame_bg, ' ');
  // This frame starts on the same top row as the first one, so its edge runs over whatever stood
  // there; that is why the title is written again after it.
  draw_frame(0, wb_frame_top, 79, wb_status_row, 'D', 'D', workbook_colours().frame_fg, workbook_colours().frame_bg);
  put_text(-1, wb_frame_top, workbook_colours().title_fg, workbook_colours().frame_bg, " " + std::string(title) + " ");
  // Two limits end the loop: the height of the page, and the end of the list on a last page that
  // is not full.
  for (int i = 0; i < text_page_lines && first + i < lines.size(); ++i) {
    const std::string &l = lines[first + i];
    // Text begins on screen row 2, so the last line of a full page lands on row 1 +
    // text_page_lines. A larger text_page_lines has to be checked against the frame's bottom edge
    // at wb_status_row.
    int row = 2 + i;
    if (l.starts_with("# ")) {
      // The marker is dropped and the rest cut to 72 characters, columns 4 to 75. The starts_with
      // test guarantees two characters, so substr(2, ...) cannot throw; a line of just "# " draws
      // an empty heading.
      put_text(4, row, workbook_colours().title_fg, workbook_colours().frame_bg, l.substr(2, 72));
    } else if (l.starts_with("- ")) {
      put_text(4, row, workbook_colours().figure_fg, workbook_colours().frame_bg, "\xFE");
      // Bullet text starts two columns further in and is cut two characters shorter, so it ends at
      // column 75 like the other lines.
      put_text(6, row, workbook_colours().label_fg, workbook_colours().frame_bg, l.substr(2, 70));
    } else {
      // The continuation of a bullet is a plain line that begins with two spaces in the text
      // itself: drawn from column 4, its words start at column 6, right under the bullet's words.
      // An empty line passes through here too and leaves its row blank.
      put_text(4, row, workbook_colours().label_fg, workbook_colours().frame_bg, std::string_view(l).substr(0, 72));
    }
  }
  std::string prompt = kPromptText;
  // The page is counted from 0 inside and from 1 on the screen: page 0 of 3 reads "(page 1 of 3)".
  // A text that fits one screen gets no count.
  if (pages > 1) prompt += " (page " + std::to_string(page + 1) + " of " + std::to_string(pages) + ")";
  draw_key_line(prompt);
}

// Cuts the text at each newline and copies the pieces, so the result does not depend on the text
// staying alive. A final newline ends the last line and adds no empty one: "a\nb\n" gives "a" and
// "b", while "a\n\nb" keeps the empty line in the middle. Empty text gives an empty list.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    out.emplace_back(text.substr(0, nl));
    // The last piece had no newline and is already stored. Without this break, npos + 1 would wrap
    // round to 0, nothing would be removed and the loop would never end.
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

}  // namespace

// Returns the key that ended the display, so a caller can tell ESC or F1 from a key pressed on the
// last page. There is no way back: any other key, PgUp included, shows the next page.
uint16_t show_text_pages(std::string_view title, const std::vector<std::string> &lines) {
  show_cursor(0);
  // Rounds up, so a partly filled last page counts: were a page 20 lines, 41 lines would give (41
  // + 19) / 20 = 3 pages. An empty list still counts as one page, so the screen is drawn and a key
  // is read in that case as well.
  size_t pages = lines.empty() ? 1 : (lines.size() + text_page_lines - 1) / text_page_lines;
  uint16_t key = 0;
  for (size_t p = 0; p < pages; ++p) {
    draw_page(title, lines, p * text_page_lines, pages, p);
    key = read_key_word();
    if (key == key::esc || key == key::f1) break;
  }
  return key;
}

// Builds the page as the pager takes it: the lines of its text, an empty line, then the two
// closing lines of kConfirm, so three more than the text has. A number outside the table falls
// back to the help_workbook page instead of reading past the array.
std::vector<std::string> workbook_help_lines(int page) {
  if (page < 0 || page >= help_page_count) page = help_workbook;
  std::vector<std::string> lines = split_lines(kPages[page].text);
  lines.emplace_back("");
  for (std::string &l : split_lines(kConfirm)) lines.push_back(l);
  return lines;
}

// The range check is made here as well as in workbook_help_lines because the title is read
// straight from the table. Both must fall back to the same page, or the title would not match the
// text. The key that closed the help is dropped.
void show_workbook_help(int page) {
  if (page < 0 || page >= help_page_count) page = help_workbook;
  show_text_pages(std::string("HELP: ") + kPages[page].title, workbook_help_lines(page));
}

// Fills each line with as many words as fit, counting bytes, and puts `indent` before every line
// but the first. The indent counts towards the width and must be shorter than it. With width 5 and
// a one-space indent, "aa bb cccccc" gives "aa bb", " cccc" and " cc": the second word just fills
// the line (2 + 1 + 2), and the long third is cut. Only spaces separate words; a newline stays
// inside its word.
std::vector<std::string> wrap_words(std::string_view text, size_t width, std::string_view indent) {
  std::vector<std::string> out;
  std::string line;
  // What a new line begins with, judged by whether a line has been stored yet. The full line must
  // therefore be pushed to `out` before this is called, or the second line would lose its indent.
  auto start = [&] { return out.empty() ? std::string() : std::string(indent); };
  while (!text.empty()) {
    size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // Leading spaces and runs of spaces produce empty words; skipping them leaves single spaces
    // between the words of the result.
    if (word.empty()) continue;
    // The 1 is the space before the word. A line of exactly `width` is still allowed, and the test
    // for an empty line keeps a first word that is too long from storing an empty line ahead of
    // it.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out.push_back(line);
      line.clear();
    }
    line += line.empty() ? start() + std::string(word) : " " + std::string(word);
    // Each turn takes `width` characters off and puts the indent back, so the line shrinks only
    // while the indent is shorter than the width; with an indent as long as the width this loop
    // would not end. What is left over is never empty, and later words can still join it.
    while (line.size() > width) {  // a word longer than a line is cut
      out.push_back(line.substr(0, width));
      line = std::string(indent) + line.substr(width);
    }
  }
  // Stores the last line, which the loop leaves unstored. Text that is empty or all spaces gives
  // one empty line, so a caller can count on at least one entry.
  if (!line.empty() || out.empty()) out.push_back(line);
  return out;
}
