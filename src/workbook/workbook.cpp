// The workbook's state and its menu: opening the plan and its companion,
// the sheets and views, saving, copying the net income into the plan, and
// what happens to unsaved work on the way out.
#include "workbook/workbook.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <iterator>
#include <vector>

#include "check/check.h"
#include "entry/field_editor.h"
#include "entry/text_format.h"
#include "finance/companion.h"
#include "plan/companion_file.h"
#include "dialogs/plan_dialogs.h"
#include "plan/plan_files.h"
#include "plan/plan_record.h"
#include "recovery/recovery.h"
#include "report/report.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "screen/menu.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "screen/page.h"
#include "workbook/chart.h"
#include "workbook/grid.h"
#include "workbook/main_menu.h"
#include "workbook/sheets.h"
#include "workbook/workbook_help.h"

Assumptions workbook_assumptions;
Forecast workbook_forecast;
std::string workbook_plan_file;
std::string workbook_companion_file;
bool workbook_unsaved = false;

namespace {

constexpr char kAnyKey[] = "Press Any Key To Continue";
// The largest profit the plan's money text holds: six digits.
constexpr Cents kProfitFieldMax = 999'999;

// The unsaved workbook as the companion text it would save, and the
// recovery session that keeps it: after every change (written by the
// store's own thread, so the next key does not wait), and when the
// workbook is left unsaved or the session is cut. The session opens at the
// first change after an open or a save, so an unchanged workbook leaves
// nothing behind. The text lives in two buffers used in turn: a cut may
// read the session's bytes at any moment, so the buffer it points at is
// never the one being rewritten.
std::string live_text[2];
int live = 0;
int session = -1;

void keep_live_text() {
  int next = 1 - live;
  live_text[next] = companion_text(workbook_assumptions);
  const std::string &t = live_text[next];
  if (session < 0) {
    RecoveryNote note{"financial workbook, JSON text", workbook_companion_file, "", true};
    session = recovery_session_begin(note, t.data(), t.size(),
                                     "the session was cut while the financial workbook was open");
  } else {
    recovery_session_bytes(session, t.data(), t.size());
  }
  live = next;
  recovery_session_keep(session, "the financial workbook had changes not yet saved");
}

void end_session(const char *why_unsaved) {
  if (session < 0) return;
  if (why_unsaved) recovery_session_end(session, std::string(why_unsaved));
  else recovery_session_saved(session);
  session = -1;
}

// A message in the style of the program's failures: a cleared page, the
// sentences (UTF-8: a file's name, a refusal), a key.
void message_screen(const std::vector<std::string> &lines) {
  clear_page();
  int row = 10;
  // A line longer than a row goes on over the next: a long path or a
  // refusal is shown whole.
  for (const std::string &l : lines)
    for (const std::string &piece : wrap_words(cp437::page_text(l), 78))
      put_text(-1, row++, workbook_colours().title_fg, workbook_colours().frame_bg, piece);
  put_text(-1, row + 1, workbook_colours().label_fg, workbook_colours().frame_bg, kAnyKey);
  show_cursor(0);
  wait_key();
}

// The companion's text read back exactly as saving would write it: the
// one line that says why not, or "".
std::string companion_refusal(const std::string &text) {
  Assumptions back;
  std::string error;
  if (!parse_companion(text, plan, workbook_assumptions.start_year, workbook_assumptions.start_month, back, error))
    return error;
  return "";
}

// The file's name without its folder, as the page shows it.
std::string file_name_of(const std::string &path) {
  size_t slash = path.rfind('/');
  return cp437::page_text(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The plan file and its companion as the workbook opened or last saved
// them: a save over one another program has changed since asks first.
OpenedFile plan_on_disk, companion_on_disk;

// Saves the companion through the safe save. A failure is said on the
// screen; false then (and when the user keeps a companion another program
// changed).
bool save_workbook() {
  std::string text = companion_text(workbook_assumptions);
  if (std::string why = companion_refusal(text); !why.empty()) {
    message_screen({"The Financial Plan Cannot Be Saved:", why});
    return false;
  }
  const std::string target = companion_file(workbook_plan_file);
  if (changed_since_opened(companion_on_disk, target) && !replace_changed_file(target)) return false;
  std::string not_kept;
  int status = save_companion(workbook_plan_file, workbook_assumptions, &not_kept);
  if (status != save_done) {
    message_screen({std::string(status == save_not_created ? "Cannot Open " : "Cannot Save ") + workbook_companion_file});
    return false;
  }
  companion_on_disk = opened_file(target);
  workbook_unsaved = false;
  end_session(nullptr);
  tell_not_kept(not_kept);
  return true;
}

// ---- Copying the net income into the plan -------------------------------------

// round(cents / 100), halves away from zero.
Cents whole_dollars(Cents c) { return c >= 0 ? (c + 50) / 100 : -((-c + 50) / 100); }

void copy_net_income() {
  draw_workbook_frame("COPY NET INCOME TO THE PLAN");
  put_text(4, 3, workbook_colours().title_fg, workbook_colours().frame_bg, "The plan's profit figures, and the net income of the forecast:");
  put_text(24, 5, workbook_colours().title_fg, workbook_colours().frame_bg, "In the plan now     Net income of the forecast");
  bool fits = true;
  for (int y = 0; y < forecast_years; ++y) {
    Cents d = whole_dollars(workbook_forecast.pnl_years[pnl_net_income][y]);
    if (d > kProfitFieldMax || d < -kProfitFieldMax) fits = false;
    put_text(6, 7 + 2 * y, workbook_colours().label_fg, workbook_colours().frame_bg, "Year " + std::to_string(y + 1));
    put_text(26, 7 + 2 * y, workbook_colours().figure_fg, workbook_colours().frame_bg, std::string(field_text(plan.profit[y])));
    std::string n = whole_dollars_text(workbook_forecast.pnl_years[pnl_net_income][y]);
    put_text(58 - static_cast<int>(n.size()), 7 + 2 * y, workbook_colours().title_fg, workbook_colours().frame_bg, n);
  }
  if (!fits) {
    put_text(4, 14, workbook_colours().title_fg, workbook_colours().frame_bg, "The plan's profit fields hold at most six digits (999,999):");
    put_text(4, 15, workbook_colours().title_fg, workbook_colours().frame_bg, "a net income beyond them cannot be copied.");
    draw_key_line(kAnyKey);
    wait_key();
    return;
  }
  put_text(4, 14, workbook_colours().label_fg, workbook_colours().frame_bg, "The plan keeps whole dollars, as its interview stores them.");
  put_text(4, 16, workbook_colours().title_fg, workbook_colours().frame_bg, "Copy the net income into the plan and save the plan in");
  put_text(4, 17, workbook_colours().title_fg, workbook_colours().frame_bg, file_name_of(workbook_plan_file).substr(0, 60) + "? (Y/N) ");
  draw_key_line("Y Copy and save   Any other key Back");
  show_cursor(1);
  move_cursor(12 + static_cast<int>(std::min<size_t>(file_name_of(workbook_plan_file).size(), 60)), 17);
  int answer = wait_key();
  show_cursor(0);
  if (!is_yes(answer)) return;

  char before[forecast_years][sizeof plan.profit[0]];
  std::memcpy(before, plan.profit, sizeof before);
  for (int y = 0; y < forecast_years; ++y) {
    Cents d = whole_dollars(workbook_forecast.pnl_years[pnl_net_income][y]);
    store_text(amount_text, std::to_string(d));
    amount_format();
    store_text(plan.profit[y], field_text(amount_text));
  }
  if (changed_since_opened(plan_on_disk, workbook_plan_file) && !replace_changed_file(workbook_plan_file)) {
    std::memcpy(plan.profit, before, sizeof before);
    return;
  }
  std::string not_kept;
  int status = save_plan_to(workbook_plan_file, &not_kept);
  tell_not_kept(not_kept);
  if (status == save_done) plan_on_disk = opened_file(workbook_plan_file);
  if (status != save_done) {
    std::memcpy(plan.profit, before, sizeof before);
    message_screen({std::string(status == save_not_created ? "Cannot Open " : "Cannot Save ") + workbook_plan_file +
                    ", - The Plan Is Unchanged"});
    return;
  }
  message_screen({"The Net Income Is In The Plan's Profit Figures,", "Saved In " + workbook_plan_file});
}

// ---- The menu ------------------------------------------------------------------

void run(const SheetDef &s) { run_sheet(s); }
void start() { run(start_sheet); }
void opening() { run(opening_sheet); }
void revenue() { run(revenue_sheet); }
void payroll() { run(payroll_sheet); }
void expenses() { run(expenses_sheet); }
void capital() { run(capital_sheet); }
void loans() { run(loans_sheet); }
void equity() { run(equity_sheet); }
void pnl_month() { run(pnl_month_view); }
void pnl_year() { run(pnl_year_view); }
void cash_flow() { run(cash_flow_view); }
void balance() { run(balance_view); }
void schedules() { run(schedules_view); }
void scenarios() { run(scenarios_sheet); }

void chart() {
  const Forecast &f = workbook_forecast;
  std::vector<int64_t> revenue, costs, cash;
  for (int m = 0; m < forecast_months; ++m) {
    revenue.push_back(f.pnl[pnl_revenue][m]);
    costs.push_back(f.pnl[pnl_revenue][m] - f.pnl[pnl_net_income][m]);  // everything the revenue pays for
    cash.push_back(f.cash_flow[cash_ending_cash][m]);
  }
  show_chart(revenue, costs, cash);
}

// ---- The plan check and the document --------------------------------------------

// The check's findings of the plan and its financial plan as it stands, as
// lines of a text page; false, after saying why, when the rules cannot be read.
bool check_lines(std::vector<std::string> &lines, bool &errors) {
  Rules rules;
  std::string refusal;
  if (!load_rules("", rules, refusal)) {
    message_screen({"The Lending Rules Cannot Be Read:", refusal});
    return false;
  }
  std::vector<Finding> findings = check_plan(plan, &workbook_assumptions, &workbook_forecast, rules);
  // Errors first, then warnings, then notes.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding &x, const Finding &y) { return x.severity < y.severity; });
  errors = has_error(findings);
  lines.clear();
  StressTally stresses = stress_tally(findings, rules);
  for (const std::string &l : wrap_words(screen_text(findings_summary(findings, rules, &stresses)), 72, "  "))
    lines.push_back(l);
  if (findings.empty()) lines.push_back("- Nothing to report.");
  for (const Finding &f : findings) {
    lines.emplace_back("");
    std::string head = severity_name(f.severity);
    for (char &c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    lines.push_back("# " + head + ": " + screen_text(f.subject));
    for (const std::string &l : wrap_words(screen_text(f.sentence), 70)) lines.push_back("  " + l);
  }
  return true;
}

// Shows the findings a screen at a time; F1 opens the check's help.
void show_findings(const std::vector<std::string> &lines) {
  while (show_text_pages("CHECK THE PLAN", lines) == key::f1) show_workbook_help(help_check);
}

void check_the_plan() {
  std::vector<std::string> lines;
  bool errors;
  if (check_lines(lines, errors)) show_findings(lines);
}

// The document is made from the files: unsaved changes are saved first, on
// a Y. The check runs before it; with an error the user decides.
void make_document() {
  if (workbook_unsaved) {
    draw_workbook_frame("MAKE THE PDF DOCUMENT");
    put_text(4, 4, workbook_colours().title_fg, workbook_colours().frame_bg, "The document is made from the saved financial plan.");
    put_text(4, 6, workbook_colours().title_fg, workbook_colours().frame_bg, "Save the changes in " + file_name_of(workbook_companion_file) + " first? (Y/N) ");
    draw_key_line("Y Save and go on   Any other key Back");
    if (!is_yes(wait_key()) || !save_workbook()) return;
  }
  std::vector<std::string> lines;
  bool errors = false;
  if (!check_lines(lines, errors)) return;
  show_findings(lines);
  if (errors) {
    draw_workbook_frame("MAKE THE PDF DOCUMENT");
    put_text(4, 4, workbook_colours().title_fg, workbook_colours().frame_bg, "The check finds errors a lender will see.");
    put_text(4, 6, workbook_colours().title_fg, workbook_colours().frame_bg, "Make the document all the same? (Y/N) ");
    draw_key_line("Y Make it   Any other key Back");
    if (!is_yes(wait_key())) return;
  }
  draw_workbook_frame("MAKE THE PDF DOCUMENT");
  put_text(4, 4, workbook_colours().title_fg, workbook_colours().frame_bg, "Making the document ...");
  std::string error;
  // The document reads the rules itself, for its loan summary and its stress cases.
  std::string where = write_report_beside(plan, workbook_plan_file, &workbook_assumptions, error);
  if (where.empty()) message_screen({"The Document Cannot Be Made:", error});
  else message_screen({"The Document Is In", std::filesystem::absolute(where).lexically_normal().string()});
}

void save() {
  if (save_workbook()) message_screen({"The Financial Plan Is Saved In", workbook_companion_file});
}

struct MenuAction {
  const char *item;
  void (*run)();  // none: leave the workbook
};

const MenuAction kActions[] = {
    {"  A. Start, Tax, Working Capital  ", start},
    {"  B. Opening Balance              ", opening},
    {"  C. Revenue Streams              ", revenue},
    {"  D. Payroll                      ", payroll},
    {"  E. Expenses                     ", expenses},
    {"  F. Capital Purchases            ", capital},
    {"  G. Loans                        ", loans},
    {"  H. Equity                       ", equity},
    {"  I. Profit And Loss By Month     ", pnl_month},
    {"  J. Profit And Loss By Year      ", pnl_year},
    {"  K. Cash Flow                    ", cash_flow},
    {"  L. Balance Sheet                ", balance},
    {"  M. Loan Schedules               ", schedules},
    {"  N. Ratios                       ", show_ratios},
    {"  O. Sources And Uses             ", show_sources_uses},
    {"  P. Chart                        ", chart},
    {"  Q. Check The Plan               ", check_the_plan},
    {"  R. Copy Net Income To The Plan  ", copy_net_income},
    {"  S. Make The PDF Document        ", make_document},
    {"  T. Save The Financial Plan      ", save},
    {"  U. Scenarios                    ", scenarios},
    {"  V. Stress Test                  ", show_stress_test},
    {"  W. Return                       ", nullptr},
};

std::vector<std::string> menu_items() {
  std::vector<std::string> items;
  for (const MenuAction &m : kActions) items.push_back(m.item);
  return items;
}

// Leaving: unsaved work is saved on Y, else kept in the recovery store.
// False when the user is to stay (a save that failed).
bool leave_workbook() {
  if (!workbook_unsaved) return true;
  draw_status("Save the changes in " + file_name_of(workbook_companion_file) + "? (Y/N)", true);
  show_cursor(1);
  move_cursor(79, wb_status_row);
  int answer = wait_key();
  show_cursor(0);
  if (is_yes(answer)) return save_workbook();
  end_session("the financial workbook was left without saving");
  return true;
}

}  // namespace

std::string workbook_changed(const Assumptions &before) {
  std::string problem = forecast_problem(workbook_assumptions, plan);
  if (!problem.empty()) {
    workbook_assumptions = before;
    return "Not taken: " + problem;
  }
  compute_forecast(workbook_assumptions, plan, workbook_forecast);
  workbook_unsaved = true;
  keep_live_text();
  return "";
}

std::string workbook_month_name(int month) { return forecast_month_name(workbook_assumptions, month); }

std::string workbook_business_name() {
  std::string s(field_text(plan.business_name));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool workbook_open(const std::string &plan_file) {
  if (!open_plan_from(plan_file)) {
    message_screen({"Cannot Open " + plan_file});
    return false;
  }
  workbook_plan_file = plan_file;
  workbook_companion_file = companion_file(plan_file);
  plan_on_disk = opened_file(plan_file);
  companion_on_disk = opened_file(workbook_companion_file);
  Assumptions a;
  month_after_today(a.start_year, a.start_month);
  std::string error;
  CompanionStatus companion = read_companion(plan_file, plan, a, error);
  if (companion == CompanionStatus::refused) {
    message_screen({file_name_of(workbook_companion_file) + " cannot be used:", error, "Nothing has been changed."});
    return false;
  }
  // A new financial plan: the plan's own lists must leave its forecast exact.
  if (companion == CompanionStatus::absent) error = forecast_problem(a, plan);
  if (!error.empty()) {
    message_screen({"No financial plan can be made for " + file_name_of(plan_file) + ":", error,
                    "Nothing has been changed."});
    return false;
  }
  workbook_assumptions = a;
  compute_forecast(workbook_assumptions, plan, workbook_forecast);
  workbook_unsaved = false;
  return true;
}

void workbook_menu() {
  std::vector<std::string> items = menu_items();
  int bar = 0;
  for (;;) {
    show_cursor(0);
    draw_workbook_backdrop();
    std::error_code ec;
    bool on_disk = std::filesystem::exists(workbook_companion_file, ec);
    draw_at_a_glance(
        {&workbook_assumptions, &workbook_forecast, file_name_of(workbook_companion_file), workbook_unsaved, on_disk});
    uint16_t exit_key = 0;
    int choice = choose_from_workbook_menu(items, bar, exit_key);
    if (choice < 0 && exit_key == key::f1) {
      show_workbook_help(help_workbook);
      continue;
    }
    if (choice < 0 || choice >= static_cast<int>(std::size(kActions)) || !kActions[choice].run) {
      if (leave_workbook()) break;
      continue;
    }
    kActions[choice].run();
  }
  show_cursor(1);
}

void financial_workbook() {
  clear_page();
  DialogResult opened = open_plan();
  if (!opened.done()) {
    show_cursor(1);
    return;
  }
  if (workbook_open(opened.path)) workbook_menu();
  clear_page();
}

int workbook_program(const std::string &plan_file) {
  show_cursor(0);
  bool opened = workbook_open(plan_file);
  if (opened) workbook_menu();
  clear_page();
  show_cursor(1);
  return opened ? 0 : 1;
}
