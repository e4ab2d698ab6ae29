// PDF printouts: a print job laid out as PDF pages and saved beside or over earlier ones.
#include "output/pdf_printer.h"

#include <fcntl.h>
#include <hpdf.h>
#include <stdio.h>
#include <sys/stat.h>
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
#include "platform/files.h"

namespace {

// US Letter in points, with a half-inch margin all round.
constexpr double kPageWidth = 612, kPageHeight = 792, kMargin = 36;
// Courier's glyphs are all 600/1000 of the font size wide.
constexpr double kCharWidth = 0.6;
// The largest font and line spacing, used when few lines make a page, and
// the least font: a line longer than the page wraps rather than making the
// type smaller, and a page of more lines than Letter holds at it is taller.
constexpr double kMaxFontSize = 10, kMaxLeading = 12, kMinFontSize = 9;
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

// NAME.EXT with a number: NAME-N.EXT.
std::string numbered_name(const std::string &path, int number) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

// Gives the finished temporary file `from` the name `to` unless that is
// taken: a link where the file system has them, else a rename that never
// replaces. False with errno EEXIST when `to` is taken.
bool name_if_free(const std::string &from, const std::string &to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    file_ops.unlink(from.c_str());
    return true;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// The PDF under the first name not yet taken, so that no earlier printout
// is touched and two jobs never share a file. The whole PDF is written and
// synced before it takes its name: a failed job leaves no part of one.
bool save_next_free(const std::string &path, std::string_view bytes) {
  std::string dir = directory_of(path);
  std::string temporary;
  if (write_temporary(dir, bytes.data(), bytes.size(), new_file_mode(), {}, temporary) != save_done) return false;
  for (int number = 1; number <= kMaxNumber; ++number) {
    if (name_if_free(temporary, number == 1 ? path : numbered_name(path, number))) {
      sync_directory(dir);
      return true;
    }
    if (errno != EEXIST) break;
  }
  int err = errno;
  file_ops.unlink(temporary.c_str());
  errno = err;
  return false;
}

// The named PDF, replaced in one rename by a complete new one (the safe
// save) that keeps the old file's mode and owner; a link replaces the file
// it leads to, and a file in the way that is not a regular file (a folder,
// a FIFO, a device) is left alone.
bool save_replacing(const std::string &path, std::string_view bytes) {
  std::string target = final_target(path);
  mode_t mode = new_file_mode();
  FileOwner owner;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
      return false;
    }
    mode = st.st_mode & 07777;
    owner = {st.st_uid, st.st_gid};
  }
  return safe_save(target, bytes.data(), bytes.size(), mode, owner) == save_done;
}

}  // namespace

bool is_pdf_destination(const std::string &destination) {
  if (destination.size() < 4) return false;
  std::string end = destination.substr(destination.size() - 4);
  for (char &c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".pdf";
}

namespace {

// The rows a line takes at `columns` characters a row: broken at its last
// blank that fits, or at the row's end when that blank would leave the row
// less than half full.
std::vector<std::string> rows_of(const std::string &line, size_t columns) {
  std::vector<std::string> rows;
  std::string_view rest(line);
  while (rest.size() > columns) {
    size_t cut = rest.rfind(' ', columns);
    if (cut == std::string_view::npos || cut < columns / 2) cut = columns;
    rows.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  rows.emplace_back(rest);
  return rows;
}

}  // namespace

std::string pdf_document(std::string_view text, int lines_per_page) {
  const int per_page = lines_per_page >= 1 ? lines_per_page : kPdfDefaultLines;
  std::vector<std::string> lines = split_lines(text);
  // The blank lines that fill the last page of a printout make no page of
  // their own.
  while (!lines.empty() && blank(lines.back())) lines.pop_back();

  // The page's lines at the leading Letter gives them, never below the
  // least type; the characters of a row at that size.
  const double leading = std::clamp((kPageHeight - 2 * kMargin) / per_page, kMinFontSize, kMaxLeading);
  const double font_size = std::min(kMaxFontSize, leading);
  const size_t columns = static_cast<size_t>((kPageWidth - 2 * kMargin) / (kCharWidth * font_size));
  size_t widest = 0;
  for (const std::string &line : lines) widest = std::max(widest, std::min(line.size(), columns));
  const double left = std::max(kMargin, (kPageWidth - static_cast<double>(std::max<size_t>(widest, 80)) * kCharWidth * font_size) / 2);
  bool failed = false;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, FreeDoc> pdf(HPDF_New(note_error, &failed));
  if (!pdf) return {};
  HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL);
  HPDF_Font font = HPDF_GetFont(pdf.get(), "Courier", "WinAnsiEncoding");
  size_t first = 0;
  do {  // an empty text still makes one blank page
    size_t end = std::min(lines.size(), first + static_cast<size_t>(per_page));
    std::vector<std::string> rows;
    for (size_t i = first; i < end; ++i)
      for (std::string &row : rows_of(lines[i], columns)) rows.push_back(std::move(row));
    // A page is as tall as its rows need, Letter at least.
    const double height = std::max(kPageHeight, 2 * kMargin + static_cast<double>(rows.size()) * leading);
    HPDF_Page page = HPDF_AddPage(pdf.get());
    if (failed || !page || !font) return {};
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(kPageWidth));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(font_size));
    for (size_t r = 0; r < rows.size(); ++r) {
      if (blank(rows[r])) continue;
      double baseline = height - kMargin - static_cast<double>(r) * leading - font_size;
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(baseline), rows[r].c_str());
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

void pdf_job_drop(std::FILE *stream) {
  if (stream) std::fclose(stream);
  std::free(job_text);
  job_text = nullptr;
  job_size = 0;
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
