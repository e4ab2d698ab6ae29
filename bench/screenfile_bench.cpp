// Drawing a full-screen picture from the loaded set, loading a screen file,
// and how small the built screen files are against raw pages.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/pc.h"
#include "screenfile/screen_source.h"
#include "screenfile/screenfile.h"

namespace fs = std::filesystem;

namespace {

// The built screen files are at the top of the build tree, one level above
// this program.
fs::path build_dir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  return fs::path(std::string(buf, static_cast<size_t>(n))).parent_path().parent_path();
}

void load_built(const char *name, benchmark::State &state) {
  program_dir = build_dir().string();
  if (open_screen_file(name) != sf_ok) state.SkipWithError("the built screen files are missing");
}

// The menu backdrop, as the main menu draws it before every opening.
void BM_ShowBackdrop(benchmark::State &state) {
  load_built("REZIVIV", state);
  pc::reset();
  for (auto _ : state) {
    show_screen(1, 1, 7);
    benchmark::DoNotOptimize(pc::page);
  }
}
BENCHMARK(BM_ShowBackdrop);

// The worst full-screen picture: no two neighbouring bytes alike, so both
// planes are one literal run of 2,000 cells each.
void BM_ShowNoisyFullScreen(benchmark::State &state) {
  ScreenPicture pic;
  std::mt19937 rng(5);
  pic.chars.resize(2000);
  pic.attrs.resize(2000);
  for (size_t i = 0; i < 2000; ++i) {
    pic.chars[i] = static_cast<uint8_t>(1 + (i % 2 ? rng() % 127 : 128 + rng() % 127));
    pic.attrs[i] = static_cast<uint8_t>(1 + (i % 2 ? rng() % 127 : 128 + rng() % 127));
  }
  std::vector<uint8_t> bytes = encode_screen_file({pic});
  if (load_screen_file(bytes.data(), bytes.size()) != sf_ok) state.SkipWithError("the picture does not load");
  pc::reset();
  for (auto _ : state) {
    show_screen(1, 1, 1);
    benchmark::DoNotOptimize(pc::page);
  }
}
BENCHMARK(BM_ShowNoisyFullScreen);

// Finding, reading and checking a whole screen file; its size against raw
// pages of 4,000 bytes (character and attribute of 2,000 cells) as counters.
void BM_OpenScreenFile(benchmark::State &state, const char *name) {
  load_built(name, state);
  for (auto _ : state) benchmark::DoNotOptimize(open_screen_file(name));
  double raw = static_cast<double>(screen_file.count) * pc::page_bytes;
  double size = 2.0 + 2.0 * (screen_file.count + 1) + static_cast<double>(screen_file.data.size());
  state.counters["screens"] = screen_file.count;
  state.counters["file_bytes"] = size;
  state.counters["raw_bytes"] = raw;
  state.counters["bytes_per_screen"] = screen_file.count ? size / screen_file.count : 0;
  state.counters["percent_of_raw"] = raw > 0 ? 100.0 * size / raw : 0;
}
BENCHMARK_CAPTURE(BM_OpenScreenFile, TABLES, "TABLES");
BENCHMARK_CAPTURE(BM_OpenScreenFile, REZIVIV, "REZIVIV");

}  // namespace

BENCHMARK_MAIN();
