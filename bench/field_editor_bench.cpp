// The cost of one keystroke through the field editor on the script backend,
// and of one plan save without the disk sync.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "entry/field_editor.h"
#include "plan/plan_files.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/script_platform.h"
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
    line_mode = 0;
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

}  // namespace
BENCHMARK_MAIN();
