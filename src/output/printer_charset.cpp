// The printouts' character set: the PC's bytes to UTF-8 on their way to the printer.
#include "output/printer_charset.h"

#include <cstring>

#include "platform/cp437.h"

PrinterCharset printer_charset = PrinterCharset::utf8;

std::optional<PrinterCharset> parse_printer_charset(const std::string &text) {
  if (text == "utf8" || text == "utf-8" || text == "UTF-8") return PrinterCharset::utf8;
  if (text == "cp437") return PrinterCharset::cp437;
  return std::nullopt;
}

namespace {

// The UTF-8 of every byte, made once; line ends stay line ends.
const std::string &utf8_of(unsigned char byte) {
  static const auto table = [] {
    static std::string t[256];
    for (int b = 0; b < 256; ++b) {
      if (b == '\n' || b == '\r') t[b] = std::string(1, static_cast<char>(b));
      else cp437::append_utf8(t[b], cp437::to_unicode(static_cast<uint8_t>(b)));
    }
    return t;
  }();
  return table[byte];
}

ssize_t write_utf8(void *cookie, const char *buf, size_t n) {
  auto *device = static_cast<std::FILE *>(cookie);
  std::string out;
  out.reserve(n + n / 4);
  for (size_t i = 0; i < n; ++i) out += utf8_of(static_cast<unsigned char>(buf[i]));
  if (std::fwrite(out.data(), 1, out.size(), device) != out.size()) return -1;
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
  bool ok = !std::ferror(stream);
  return std::fclose(stream) == 0 && ok;
}
