// The cost of one keystroke through the field editor on the script backend,
// of one plan save without the disk sync, and of one write of the recovery
// store: the entry an interview updates after each step, and a save that
// first keeps the plan it replaces.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "entry/field_editor.h"
#include "plan/plan_files.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/script_platform.h"
#include "plan/plan_record.h"
#include "recovery/recovery.h"
#include "screen/page.h"
#include "screen/video.h"

namespace {

// 699 keys into a 700-byte text block: 698 characters and the key that ends
// the full field.
void BM_FieldEditorKeystroke(benchmark::State &state) {
  const std::string script(699, 'x');
  char buffer[700];
  for (auto _ : state) {
    state.PauseTiming();
    pc::reset();
    ScriptPlatform sp(script);
    platform = &sp;
    choose_colours();
    line_mode = LineMode::block;
    move_cursor(1, 2);
    state.ResumeTiming();
    field_editor(buffer, sizeof buffer);
    benchmark::DoNotOptimize(buffer);
    platform = nullptr;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(script.size()));
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * script.size()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FieldEditorKeystroke);

int no_sync(int) { return 0; }

void BM_SavePlanWithoutSync(benchmark::State &state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("planwork-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "ACME.TXT").string();
  file_ops.fsync = no_sync;
  for (auto _ : state) {
    if (save_plan_to(path) != save_done) state.SkipWithError("save failed");
  }
  file_ops = system_file_ops;
  fs::remove_all(dir);
}
BENCHMARK(BM_SavePlanWithoutSync);

// A folder of its own for the store, removed at the end.
struct BenchStore {
  std::filesystem::path dir;
  BenchStore() {
    dir = std::filesystem::temp_directory_path() / ("planwork-bench-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("XDG_STATE_HOME", dir.c_str(), 1);
  }
  ~BenchStore() { std::filesystem::remove_all(dir); }
};

void fill_plan(unsigned seed) {
  auto *bytes = reinterpret_cast<unsigned char *>(&plan);
  for (size_t i = 0; i < plan_image_size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + seed);
}

// The entry an interview writes after a step; range(0) 1: with the disk
// sync of the safe save, as the program does it.
void BM_RecoveryStepKeep(benchmark::State &state) {
  BenchStore store;
  if (!state.range(0)) file_ops.fsync = no_sync;
  fill_plan(1);
  int session = recovery_session_begin({recovery_plan, "", "", true}, &plan, plan_image_size, "cut");
  for (auto _ : state) {
    recovery_session_keep(session, "the interview was under way: step 3 of 16 done");
    recovery_wait_kept();  // written by the store's own thread
  }
  recovery_session_saved(session);
  file_ops = system_file_ops;
}
BENCHMARK(BM_RecoveryStepKeep)->Arg(0)->Arg(1)->ArgName("sync");

// A save over a plan that differs, which keeps the old one in the store
// first (without the disk sync, to compare with BM_SavePlanWithoutSync).
void BM_SavePlanOverAnotherWithoutSync(benchmark::State &state) {
  BenchStore store;
  const std::string path = (store.dir / "ACME.TXT").string();
  file_ops.fsync = no_sync;
  unsigned seed = 0;
  for (auto _ : state) {
    fill_plan(++seed);
    if (save_plan_to(path) != save_done) state.SkipWithError("save failed");
  }
  file_ops = system_file_ops;
}
BENCHMARK(BM_SavePlanOverAnotherWithoutSync);

}  // namespace
BENCHMARK_MAIN();
