#include "output/pdf_printer.h"

#include <fcntl.h>
#include <hpdf.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/cp437.h"

namespace {

// US Letter in points, with a half-inch margin all round.
constexpr double kPageWidth = 612, kPageHeight = 792, kMargin = 36;
// The page is made for 80 columns; a longer line narrows the font so that
// nothing runs off the paper.
constexpr int kColumns = 80;
// Courier's glyphs are all 600/1000 of the font size wide.
constexpr double kCharWidth = 0.6;
// The largest font and line spacing, used when few lines make a page.
constexpr double kMaxFontSize = 10, kMaxLeading = 12;
// The highest number tried for a free name beside earlier printouts.
constexpr int kMaxNumber = 99999;

// The job under way: its destination and the memory its stream writes to.
std::string job_path;
char *job_text = nullptr;
size_t job_size = 0;

// The character the font's WinAnsi encoding shows for a CP437 byte: ASCII
// and the Latin-1 letters and signs as they are, everything else (box
// drawing, Greek, the glyphs of control codes) through its ASCII stand-in.
char pdf_char(uint8_t code) {
  char32_t u = cp437::to_unicode(code);
  if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  return cp437::ascii_fallback(code);
}

// The lines of a text; a last line without a line end is kept.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    for (char &c : line) c = pdf_char(static_cast<uint8_t>(c));
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool blank(const std::string &line) { return line.find_first_not_of(' ') == std::string::npos; }

void note_error(HPDF_STATUS, HPDF_STATUS, void *failed) { *static_cast<bool *>(failed) = true; }

struct FreeDoc {
  void operator()(HPDF_Doc pdf) const { HPDF_Free(pdf); }
};

// Writes all of `bytes` to fd. False on a write error.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Writes a new file through fd, which save_* opened on `path`; a file that
// could not be written completely is removed when `remove_on_failure`.
bool finish_file(int fd, const std::string &path, std::string_view bytes, bool remove_on_failure) {
  bool ok = write_all(fd, bytes);
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok && remove_on_failure) ::unlink(path.c_str());
  errno = err;
  return ok;
}

// NAME.EXT with a number: NAME-N.EXT.
std::string numbered_name(const std::string &path, int number) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

// The PDF under the first name not yet taken, created exclusively, so that
// no earlier printout is touched and two jobs never share a file.
bool save_next_free(const std::string &path, std::string_view bytes) {
  for (int number = 1; number <= kMaxNumber; ++number) {
    std::string name = number == 1 ? path : numbered_name(path, number);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return finish_file(fd, name, bytes, true);
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

bool save_replacing(const std::string &path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd >= 0 && finish_file(fd, path, bytes, false);
}

}  // namespace

bool is_pdf_destination(const std::string &destination) {
  if (destination.size() < 4) return false;
  std::string end = destination.substr(destination.size() - 4);
  for (char &c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".pdf";
}

std::string pdf_document(std::string_view text, int lines_per_page) {
  const int per_page = lines_per_page >= 1 ? lines_per_page : kPdfDefaultLines;
  std::vector<std::string> lines = split_lines(text);
  size_t longest = kColumns;
  for (const std::string &line : lines) longest = std::max(longest, line.size());

  const double leading = std::min(kMaxLeading, (kPageHeight - 2 * kMargin) / per_page);
  const double font_size =
      std::min({kMaxFontSize, leading, (kPageWidth - 2 * kMargin) / (static_cast<double>(longest) * kCharWidth)});
  const double left = (kPageWidth - static_cast<double>(longest) * kCharWidth * font_size) / 2;
  const double top = kPageHeight - kMargin;

  bool failed = false;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, FreeDoc> pdf(HPDF_New(note_error, &failed));
  if (!pdf) return {};
  HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL);
  HPDF_Font font = HPDF_GetFont(pdf.get(), "Courier", "WinAnsiEncoding");
  size_t first = 0;
  do {  // an empty text still makes one blank page
    HPDF_Page page = HPDF_AddPage(pdf.get());
    if (failed || !page || !font) return {};
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(kPageWidth));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(kPageHeight));
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(font_size));
    size_t end = std::min(lines.size(), first + static_cast<size_t>(per_page));
    for (size_t i = first; i < end; ++i) {
      if (blank(lines[i])) continue;
      double baseline = top - static_cast<double>(i - first) * leading - font_size;
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(baseline), lines[i].c_str());
    }
    HPDF_Page_EndText(page);
    first = end;
  } while (first < lines.size());

  if (failed || HPDF_SaveToStream(pdf.get()) != HPDF_OK || failed) return {};
  HPDF_UINT32 size = HPDF_GetStreamSize(pdf.get());
  std::string bytes(size, '\0');
  HPDF_UINT32 got = size;
  HPDF_STATUS status = HPDF_ReadFromStream(pdf.get(), reinterpret_cast<HPDF_BYTE *>(bytes.data()), &got);
  if ((status != HPDF_OK && status != HPDF_STREAM_EOF) || got != size || size == 0) return {};
  return bytes;
}

std::FILE *pdf_job_open(const std::string &path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return nullptr;
  job_path = path;
  job_text = nullptr;
  job_size = 0;
  return open_memstream(&job_text, &job_size);
}

bool pdf_job_close(std::FILE *stream, int lines_per_page, PdfNaming naming) {
  if (!stream) return false;
  std::fclose(stream);  // the collected text is now in job_text
  std::string text(job_text ? job_text : "", job_size);
  std::free(job_text);
  job_text = nullptr;
  job_size = 0;
  if (text.empty()) return true;
  std::string bytes = pdf_document(text, lines_per_page);
  if (bytes.empty()) {
    errno = 0;
    return false;
  }
  return naming == PdfNaming::replace ? save_replacing(job_path, bytes) : save_next_free(job_path, bytes);
}
