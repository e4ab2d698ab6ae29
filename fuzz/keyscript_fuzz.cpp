// Any text as a key script: it is read or refused with a message, never a
// crash, and a script that is read gives up its keys one by one until it
// has none left.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/script_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  try {
    ScriptPlatform sp(text);
    size_t left = sp.keys_left();
    for (;;) {
      sp.read_key();
      size_t now = sp.keys_left();
      if (now >= left) std::abort();  // every key read is one fewer
      left = now;
    }
  } catch (const ScriptError &e) {
    if (std::string(e.what()).empty()) std::abort();  // a refusal says why
  } catch (const ScriptExhausted &) {
  }
  return 0;
}
