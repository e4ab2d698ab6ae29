// The printed plan's job: the plan's pages, then its financial plan's.
#include "output/plan_job.h"

#include "finance/forecast.h"
#include "output/finance_print.h"
#include "output/plan_print.h"
#include "output/printer.h"
#include "plan/companion_file.h"
#include "platform/cp437.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"

// The job stays open for the caller to close. print_text writes recapitalised narratives back into
// `p` while the plan's pages print, so the forecast is computed from the record after that change.
void print_plan_job(PrintJob &job, PlanRecord &p, const Assumptions *finance) {
  print_plan_pages(job, p);
  if (!finance) return;
  Forecast f;
  compute_forecast(*finance, p, f);
  print_financial_plan(job, p, *finance, f);
}

void print_plan(PlanRecord &p, const std::string &plan_file) {
  Assumptions finance;
  std::string refusal;
  CompanionStatus companion =
      plan_file.empty() ? CompanionStatus::absent : read_companion(plan_file, p, finance, refusal);
  if (companion == CompanionStatus::refused) {
    clear_page();
    con_at(10, 10, "The Financial Plan Cannot Be Read And Will Not Be Printed:");
    std::string shown = cp437::page_text(refusal);  // a file's name in it as the page shows it
    con_at(1, 12, shown.size() > 78 ? shown.substr(0, 78) : shown);
    con_at(27, 14, "Press Any Key To Continue");
    wait_key();
  }
  clear_page();
  PrintJob job;
  if (!printer_open(job)) return;
  // An absent or refused financial plan is passed as a null pointer, which ends print_plan_job
  // after the plan's own pages; `finance` is used only when read_companion returned read.
  print_plan_job(job, p, companion == CompanionStatus::read ? &finance : nullptr);
  printer_close(job);
}
