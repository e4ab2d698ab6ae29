// The cost of one key in the financial workbook on the script backend: a
// move in a sheet (the whole sheet redrawn), a typed figure (the forecast
// recomputed, then redrawn), a move in a view of 15 columns, for a shop and
// for the largest companion the file allows, beside a bar move in a pop-up
// menu of the program.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "finance/forecast.h"
#include "plan/plan_record.h"
#include "platform/pc.h"
#include "platform/script_platform.h"
#include "recovery/recovery.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "workbook/sheets.h"
#include "workbook/workbook.h"

namespace {

// A shop of six streams, five jobs, twenty items of equipment, two loans.
void set_up_workbook() {
  plan = PlanRecord{};
  for (int j = 0; j < 5; ++j) {
    plan.jobs[j].monthly_wage = static_cast<int16_t>(2000 + 100 * j);
    plan.jobs[j].number_required = 2;
  }
  for (int i = 0; i < 20; ++i) {
    plan.equipment[i].quantity = 2;
    plan.equipment[i].unit_price = 450.5f + i;
  }
  Assumptions a;
  a.start_year = 2027;
  for (int s = 0; s < 6; ++s) {
    RevenueStream r;
    r.name = "Stream " + std::to_string(s + 1);
    for (int m = 0; m < 12; ++m) r.months[m] = 500'000 + 10'000 * m;
    r.growth[0] = 100'000;
    r.growth[1] = 50'000;
    r.direct_cost = 350'000;
    a.revenue.push_back(r);
  }
  a.payroll.burden = 180'000;
  a.expenses = {{"Rent", 420'000, 30'000}, {"Insurance", 65'000, 0}};
  a.loans.push_back({"Bank", LoanProgram::sba_7a, 0, 15'000'000, 100'000, 120, 0, 1});
  a.loans.push_back({"Lease", LoanProgram::other, -1, 2'500'000, 85'000, 60, 6, 3});
  a.equity.push_back({"Owners", 6'000'000, 1});
  a.tax_rate = 210'000;
  workbook_assumptions = a;
  compute_forecast(workbook_assumptions, plan, workbook_forecast);
}

// Every list as long as the file allows, every name of 40 characters: 50
// streams, 100 expenses that follow sales in part, 25 jobs with raises, 50
// staff lines, 100 items of equipment, 10 loans of 40 years.
void set_up_largest_workbook() {
  const std::string name(40, 'N');
  plan = PlanRecord{};
  for (int j = 0; j < job_slots; ++j) plan.jobs[j] = {"Job", static_cast<int16_t>(2000 + j), 2};
  for (int i = 0; i < equipment_slots; ++i) plan.equipment[i] = {3, "Item", 1234.5f + i};
  Assumptions a;
  a.start_year = 2027;
  for (int s = 0; s < revenue_streams_max; ++s) {
    RevenueStream r;
    r.name = name;
    for (int m = 0; m < 12; ++m) r.months[m] = 1'000'000 + 12'345 * m;
    r.growth[0] = 120'000;
    r.growth[1] = 80'000;
    r.direct_cost = 400'000;
    a.revenue.push_back(r);
  }
  for (int e = 0; e < expenses_max; ++e) a.expenses.push_back({name, 50'000 + e, 30'000, 1'000 + 10 * e});
  for (int j = 0; j < job_slots; ++j) a.payroll.jobs.push_back({j, 1 + j});
  for (int s = 0; s < staff_max; ++s) a.payroll.staff.push_back({name, 300'000 + s, 1 + s % 3, 1 + s % 36, 25'000});
  a.payroll.burden = 120'000;
  a.payroll.growth = 30'000;
  for (int i = 0; i < equipment_slots; ++i) a.capital.items.push_back({i, 1 + i % 36, 1 + i % 40});
  for (int l = 0; l < loans_max; ++l) a.loans.push_back({name, LoanProgram::sba_7a, -1, 10'000'000, 95'000, 480, 6, 1 + l});
  a.tax_rate = 250'000;
  a.working_capital = {30, 30, 60};
  workbook_assumptions = a;
  compute_forecast(workbook_assumptions, plan, workbook_forecast);
}

// Runs `sheet` on `keys` then ESC, `keys_per_run` keys a run; the changes
// are kept in a recovery store of the run's own.
void run_keys(benchmark::State &state, const SheetDef &sheet, const std::string &key, int keys_per_run,
              void (*set_up)() = set_up_workbook) {
  const std::filesystem::path store =
      std::filesystem::temp_directory_path() / ("planwork-bench-workbook-" + std::to_string(getpid()));
  std::filesystem::create_directories(store);
  setenv("XDG_STATE_HOME", store.c_str(), 1);
  set_up();
  std::string script;
  for (int i = 0; i < keys_per_run; ++i) script += key;
  script += "{Esc}";
  for (auto _ : state) {
    state.PauseTiming();
    pc::reset();
    ScriptPlatform sp(script);
    platform = &sp;
    choose_colours();
    state.ResumeTiming();
    run_sheet(sheet);
    platform = nullptr;
  }
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * (keys_per_run + 1)),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  recovery_wait_kept();
  std::filesystem::remove_all(store);
}

void BM_WorkbookMoveInSheet(benchmark::State &state) { run_keys(state, revenue_sheet, "{Right}", 200); }
BENCHMARK(BM_WorkbookMoveInSheet);

// "5{Enter}": two keys, the second stores the figure and recomputes.
void BM_WorkbookTypedFigure(benchmark::State &state) { run_keys(state, revenue_sheet, "{Right}5{Enter}{Up}", 50); }
BENCHMARK(BM_WorkbookTypedFigure);

void BM_WorkbookMoveInView(benchmark::State &state) { run_keys(state, cash_flow_view, "{Right}", 200); }
BENCHMARK(BM_WorkbookMoveInView);

// The largest companion: a move down the revenue sheet's 50 streams, a
// figure typed there, and a wage typed on a staff line of the payroll (and
// back to the top).
void BM_LargestMoveInSheet(benchmark::State &state) {
  run_keys(state, revenue_sheet, "{Down}", 45, set_up_largest_workbook);
}
BENCHMARK(BM_LargestMoveInSheet);

void BM_LargestTypedFigure(benchmark::State &state) {
  run_keys(state, revenue_sheet, "{Right}5{Enter}{Up}", 50, set_up_largest_workbook);
}
BENCHMARK(BM_LargestTypedFigure);

void BM_LargestTypedStaffWage(benchmark::State &state) {
  run_keys(state, payroll_sheet, "{PgDn}{PgDn}{Right}4000{Enter}{Up}{PgUp}{PgUp}{Left}", 20, set_up_largest_workbook);
}
BENCHMARK(BM_LargestTypedStaffWage);

// The program's own measure: a bar move in a framed menu of nine items.
void BM_MenuBarMove(benchmark::State &state) {
  const char *const items[] = {"  1. One  ", "  2. Two  ", "  3. Three", "  4. Four ", "  5. Five ",
                               "  6. Six  ", "  7. Seven", "  8. Eight", "  9. Nine ", ""};
  const int16_t hot[] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
  MenuDefinition def = {&menu_colors, &menu_frame, nullptr, &menu_keys, menu_title_fg, menu_title_bg,
                        2, " MENU ", ' ', items, 0, 0, hot};
  std::string script;
  for (int i = 0; i < 200; ++i) script += "{Down}";
  script += "{Enter}";
  for (auto _ : state) {
    state.PauseTiming();
    pc::reset();
    ScriptPlatform sp(script);
    platform = &sp;
    choose_colours();
    state.ResumeTiming();
    benchmark::DoNotOptimize(run_menu(&def, 0, 22, 1));
    platform = nullptr;
  }
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * 201),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MenuBarMove);

}  // namespace
