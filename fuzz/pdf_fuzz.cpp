// Any bytes as the text of a printout, at any page length: the PDF is made
// or, when the PDF library cannot be had, nothing is; never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "output/pdf_printer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  int lines = static_cast<int8_t>(data[0]);  // page lengths from -128 to 127
  std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
  std::string pdf = pdf_document(text, lines);
  if (!pdf.empty() && pdf.rfind("%PDF-", 0) != 0) std::abort();
  return 0;
}
