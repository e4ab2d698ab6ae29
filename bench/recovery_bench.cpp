// The recovery store's keep of a financial workbook change, on the sample's
// plan and financial plan: what the change itself costs the key that made
// it (the forecast recomputed, the companion text made and handed to the
// store's thread), and the whole keep with its disk syncs once that thread
// has written it (range(0) 1: with the syncs, as the program does it).
// The goal: the whole keep under 5 ms, and none of the writing on the
// key's path.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "plan/companion_file.h"
#include "plan/plan_json.h"
#include "plan/plan_record.h"
#include "platform/files.h"
#include "recovery/recovery.h"
#include "workbook/workbook.h"

namespace {

int no_sync(int) { return 0; }

std::string example(const char *name) {
  std::ifstream in(std::string(PLANWORK_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample plan and its financial plan in the workbook, with a store of
// its own in a temporary folder (removed at the end).
struct SampleWorkbook {
  std::filesystem::path dir;
  explicit SampleWorkbook(benchmark::State &state) {
    dir = std::filesystem::temp_directory_path() / ("planwork-bench-recovery-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("XDG_STATE_HOME", dir.c_str(), 1);
    std::string refusal;
    if (!plan_from_json(example("sample-plan.json"), refusal) ||
        !companion_from_text(example("sample-finance.json"), plan, workbook_assumptions, refusal))
      state.SkipWithError(refusal.c_str());
    workbook_companion_file = (dir / "SAMPLE.FIN").string();
  }
  ~SampleWorkbook() {
    file_ops = system_file_ops;
    std::filesystem::remove_all(dir);
  }
};

// One change: a month of the first stream's revenue, a cent more each time.
void change(int64_t i) {
  Assumptions before = workbook_assumptions;
  workbook_assumptions.revenue.at(0).months[i % 12] += 1;
  workbook_changed(before);
}

void BM_WorkbookChangeOnTheKeyPath(benchmark::State &state) {
  SampleWorkbook wb(state);
  int64_t i = 0;
  for (auto _ : state) change(++i);
  recovery_wait_kept();  // after the timed loop: the writes the changes asked for
}
BENCHMARK(BM_WorkbookChangeOnTheKeyPath)->Unit(benchmark::kMicrosecond);

void BM_WorkbookChangeKeptWithItsSyncs(benchmark::State &state) {
  SampleWorkbook wb(state);
  if (!state.range(0)) file_ops.fsync = no_sync;
  int64_t i = 0;
  for (auto _ : state) {
    change(++i);
    recovery_wait_kept();
  }
}
BENCHMARK(BM_WorkbookChangeKeptWithItsSyncs)->Arg(0)->Arg(1)->ArgName("sync")->Unit(benchmark::kMicrosecond);

}  // namespace
