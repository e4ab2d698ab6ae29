// The printouts' character set: the PC's bytes to UTF-8 on their way to the printer.
#include "output/printer_charset.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cp437.h"

// Wraps the device stream in a second stream that recodes each byte on its way through, unless
// printer_charset asks for raw bytes. What is written to the wrapper is buffered and reaches
// write_utf8, which looks each byte up in a table and passes the result to the device. Closing the
// wrapper must come before closing the device, since the last buffered text goes out only then.
PrinterCharset printer_charset = PrinterCharset::utf8;

std::optional<PrinterCharset> parse_printer_charset(const std::string &text) {
  if (text == "utf8" || text == "utf-8" || text == "UTF-8") return PrinterCharset::utf8;
  if (text == "cp437") return PrinterCharset::cp437;
  return std::nullopt;
}

namespace {

// The UTF-8 of every byte, made once (at most three bytes each); line ends
// stay line ends.
struct Utf8Of {
  char bytes[3];
  unsigned char size;
};
const Utf8Of *utf8_table() {
  static const auto table = [] {
    static Utf8Of t[256];
    for (int b = 0; b < 256; ++b) {
      std::string u;
      if (b == '\n' || b == '\r') u = std::string(1, static_cast<char>(b));
      else cp437::append_utf8(u, cp437::to_unicode(static_cast<uint8_t>(b)));
      std::memcpy(t[b].bytes, u.data(), u.size());
      t[b].size = static_cast<unsigned char>(u.size());
    }
    return t;
  }();
  return table;
}

ssize_t write_utf8(void *cookie, const char *buf, size_t n) {
  auto *device = static_cast<std::FILE *>(cookie);
  const Utf8Of *table = utf8_table();
  char out[4096 * 3];
  for (size_t done = 0; done < n;) {
    size_t len = 0;
    for (size_t end = std::min(n, done + 4096); done < end; ++done) {
      const Utf8Of &u = table[static_cast<unsigned char>(buf[done])];
      // Copies all three bytes whatever the size, and the next character overwrites the surplus.
      // 4096 characters of at most three bytes fit `out` exactly.
      std::memcpy(out + len, u.bytes, 3);
      len += u.size;
    }
    if (std::fwrite(out, 1, len, device) != len) return -1;
  }
  return static_cast<ssize_t>(n);
}

}  // namespace

std::FILE *charset_stream(std::FILE *device) {
  if (!device || printer_charset == PrinterCharset::cp437) return device;
  std::FILE *s = fopencookie(device, "w", {nullptr, write_utf8, nullptr, nullptr});
  return s ? s : device;
}

bool close_charset_stream(std::FILE *stream, std::FILE *device) {
  if (!stream || stream == device) return true;
  // The error flag has to be read before fclose, which ends the stream. fclose comes first in the
  // return so that it runs even after an earlier error.
  bool ok = !std::ferror(stream);
  return std::fclose(stream) == 0 && ok;
}
