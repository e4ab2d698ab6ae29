// Any bytes as a plan image, shown and printed through the script backend:
// every screen of "Display On Screen", the table of contents on screen, and
// the printed plan at the page length of the first byte. Never a crash, and
// nothing written past a field, the page or the printout's stream.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "contents/contents.h"
#include "output/display.h"
#include "output/plan_print.h"
#include "output/printer.h"
#include "plan/plan_files.h"
#include "plan/plan_record.h"
#include "platform/pc.h"
#include "platform/platform.h"
#include "platform/script_platform.h"
#include "screen/page.h"
#include "screenfile/screenfile.h"

namespace {

// The screen files of the build the fuzzer belongs to (fuzz/ lies in it).
void find_screen_files() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return;
  std::string dir(exe, static_cast<size_t>(n));
  dir.resize(dir.rfind('/'));
  program_dir = dir.substr(0, dir.rfind('/'));
  open_screen_file("REZIVIV");
}

// Runs `show` with keys enough for every page of it.
template <typename Show>
void with_keys(const char *keys, Show show) {
  pc::reset();
  ScriptPlatform sp(keys);
  platform = &sp;
  choose_colours();
  try {
    show();
  } catch (const ScriptExhausted &) {
  }
  platform = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool found = (find_screen_files(), true);
  (void)found;
  plan_from_bytes(data, size);
  with_keys("kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", show_plan);
  plan_from_bytes(data, size);
  with_keys("kkkkkkkkkkkkkkkkkkkk", show_contents);

  plan_from_bytes(data, size);
  char *text = nullptr;
  size_t text_size = 0;
  PrintJob job(open_memstream(&text, &text_size), size > 0 ? static_cast<int8_t>(data[0]) : 66);
  if (!job.printer_stream) std::abort();
  print_plan_pages(job, plan);
  std::fclose(job.printer_stream);
  std::free(text);
  return 0;
}
