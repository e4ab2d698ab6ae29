// Any bytes as a screen file: loaded, every screen shown at two places and
// then dropped one by one; and read back into sources, which must read the
// same when parsed again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/pc.h"
#include "screenfile/screen_source.h"
#include "screenfile/screenfile.h"

namespace {

void show_all(size_t size) {
  int row = static_cast<int>(size % 29) - 2, col = static_cast<int>(size % 85) - 2;
  for (int n = screen_file.count + 1; n >= 1; --n) {
    show_screen(1, 1, n);
    show_screen(row, col, n);
  }
  while (show_screen(1, 1, 0) == sf_ok) {
  }
}

void sources_round_trip(const uint8_t *data, size_t size) {
  std::vector<ScreenPicture> pics;
  try {
    pics = decode_screen_file(std::vector<uint8_t>(data, data + size));
  } catch (const ScreenSourceError &) {
    return;
  }
  // The first screen and the last: enough to reach every path, and quick.
  if (pics.size() > 2) pics.erase(pics.begin() + 1, pics.end() - 1);
  for (const ScreenPicture &pic : pics) {
    std::string text;
    try {
      text = write_screen_source(pic);
    } catch (const ScreenSourceError &) {
      continue;  // more attributes than the legend has letters
    }
    ScreenPicture back = parse_screen_source(text, "fuzz.scr");
    if (back.chars != pic.chars || back.attrs != pic.attrs || write_screen_source(back) != text) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  pc::reset();
  pc::video_mode = size % 2 ? 7 : 3;
  if (load_screen_file(data, size) == sf_ok) show_all(size);
  sources_round_trip(data, size);
  return 0;
}
