// What the terminal writer sends, and how long it takes: a one-cell change
// (goal: at most 16 bytes) and a full repaint of a page in many colours
// (goal: at most 12 KB).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/pc.h"
#include "platform/term_writer.h"

namespace {

// A busy page: a double frame, boxes, shaded blocks, text in every colour.
void fill_mixed_page(uint8_t *page) {
  for (int row = 0; row < pc::rows; ++row) {
    for (int col = 0; col < pc::columns; ++col) {
      uint8_t *cell = page + (row * pc::columns + col) * 2;
      bool edge_row = row == 0 || row == pc::rows - 1, edge_col = col == 0 || col == pc::columns - 1;
      uint8_t ch = static_cast<uint8_t>('A' + (row * 7 + col) % 26);
      // The row picks one of eight backgrounds, so the top bit stays clear; the foreground steps
      // every ten columns and shifts by one a row. Row 9, column 25 gives (1 << 4) | 11, which is
      // 0x1B.
      uint8_t attr = static_cast<uint8_t>(((row % 8) << 4) | ((col / 10 + row) % 16));
      // The edges are tested first because column 0 is a multiple of both 13 and 11 and would
      // otherwise lose its frame.
      if (edge_row && edge_col) ch = 0xC9, attr = 0x1E;
      else if (edge_row) ch = 0xCD, attr = 0x1E;
      else if (edge_col) ch = 0xBA, attr = 0x1E;
      else if (col % 13 == 0) ch = 0xB1;
      else if (col % 11 == 0) ch = ' ';
      cell[0] = ch;
      cell[1] = attr;
    }
  }
}

TermFrame frame_of(const uint8_t *page) { return {page, 0, 0, true, 0x20, 0, true}; }

void BM_OneCellChange(benchmark::State &state) {
  static uint8_t page[pc::page_bytes];
  fill_mixed_page(page);
  TermWriter writer({});
  std::string out;
  // This first paint runs before the timed loop, so the writer already has the page and each pass
  // measures only a difference.
  writer.update(frame_of(page), out);
  size_t bytes = 0, frames = 0;
  for (auto _ : state) {
    uint8_t *cell = page + (12 * pc::columns + 40) * 2;
    // The cell starts as 'U' and then alternates between X and Y, so every pass has exactly one
    // changed character under an unchanged attribute.
    cell[0] = cell[0] == 'X' ? 'Y' : 'X';
    out.clear();
    writer.update(frame_of(page), out);
    bytes += out.size();
    ++frames;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_OneCellChange);

void BM_FullRepaint(benchmark::State &state) {
  static uint8_t page[pc::page_bytes];
  fill_mixed_page(page);
  TermWriter writer({});
  std::string out;
  size_t bytes = 0, frames = 0;
  for (auto _ : state) {
    // The page never changes here, so without this call the passes after the first would measure
    // an unchanged page instead of a repaint.
    writer.invalidate();
    out.clear();
    writer.update(frame_of(page), out);
    bytes += out.size();
    ++frames;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_FullRepaint);

void BM_UnchangedPage(benchmark::State &state) {
  static uint8_t page[pc::page_bytes];
  fill_mixed_page(page);
  TermWriter writer({});
  std::string out;
  writer.update(frame_of(page), out);
  for (auto _ : state) {
    out.clear();
    writer.update(frame_of(page), out);
    benchmark::DoNotOptimize(out.data());
  }
  // The last pass stands for the others, since each is given the same page.
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_UnchangedPage);

}  // namespace
