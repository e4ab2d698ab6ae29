// Any bytes from a terminal: the decoder always gives a key, nothing, or a
// request for more bytes, and with no more to come it always makes progress.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/keydecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const KeyDecoder decoder = [] {
    KeyDecoder d;
    d.add_sequence("\x1bOP", 0x3B00);  // a terminal's own strings mixed in
    d.add_sequence("\x1b[11~", 0x3B00);
    d.add_sequence("\x1b[A", 0x4800);
    return d;
  }();
  std::string_view in(reinterpret_cast<const char *>(data), size);
  while (!in.empty()) {
    DecodedKey more = decoder.decode(in, true);
    if (more.kind != DecodedKey::need_more && (more.used == 0 || more.used > in.size())) std::abort();
    DecodedKey k = decoder.decode(in, false);
    if (k.kind == DecodedKey::need_more || k.used == 0 || k.used > in.size()) std::abort();
    in.remove_prefix(k.used);
  }
  return 0;
}
