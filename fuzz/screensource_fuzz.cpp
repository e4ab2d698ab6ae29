// Any text as a screen source: read or refused with a message, never a
// crash; a source that is read compiles to a screen record that draws the
// same picture, and its canonical source reads back as the same picture.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "screenfile/screen_source.h"

namespace {

bool same(const ScreenPicture &a, const ScreenPicture &b) {
  return a.kind == b.kind && a.mode == b.mode && a.width == b.width && a.height == b.height &&
         a.mode_select == b.mode_select && a.border == b.border && a.row == b.row && a.col == b.col &&
         a.chars == b.chars && a.attrs == b.attrs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view text(reinterpret_cast<const char *>(data), size);
  ScreenPicture pic;
  try {
    pic = parse_screen_source(text, "fuzz.scr");
  } catch (const ScreenSourceError &e) {
    if (std::string(e.what()).empty()) std::abort();
    return 0;
  }
  std::vector<uint8_t> record = encode_screen(pic);
  if (!same(decode_screen(record.data(), record.size(), 1), pic)) std::abort();
  std::string canonical;
  try {
    canonical = write_screen_source(pic);
  } catch (const ScreenSourceError &) {
    return 0;  // more attributes than the legend letters can name
  }
  if (!same(parse_screen_source(canonical, "canonical.scr"), pic)) std::abort();
  return 0;
}
