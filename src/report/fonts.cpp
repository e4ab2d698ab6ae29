// Finding the document's TrueType font: the user's choice, else DejaVu Sans
// in the usual font folders.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <system_error>
#include <vector>

#include "report/pdf_render.h"

namespace fs = std::filesystem;

namespace {

// Finds the TrueType file the document is set in and stores its path in fonts.regular. A file
// named by PLANWORK_FONT decides the matter: when it cannot be used the search fails with a
// message and does not fall back to another font. Otherwise the folders are tried in order, and
// the first DejaVu Sans that passes sound_truetype is taken. The environment and the disk are read
// again at each call.
constexpr const char *kRegular = "DejaVuSans.ttf";

// The folders fonts are installed in, the user's own first.
std::vector<fs::path> font_folders() {
  std::vector<fs::path> folders;
  const char *data = std::getenv("XDG_DATA_HOME");
  const char *home = std::getenv("HOME");
  // An empty variable counts as unset; the folder under HOME is the default place for user data
  // when XDG_DATA_HOME gives none.
  if (data && *data) folders.emplace_back(fs::path(data) / "fonts");
  else if (home && *home) folders.emplace_back(fs::path(home) / ".local/share/fonts");
  if (home && *home) folders.emplace_back(fs::path(home) / ".fonts");
  folders.emplace_back("/usr/local/share/fonts");
  folders.emplace_back("/usr/share/fonts");
  return folders;
}

// The first file named `name` in a folder or below it.
std::string find_below(const fs::path &folder, const char *name) {
  std::error_code ec;
  // The usual Debian subfolder is tried first, which saves walking a large font tree.
  if (fs::is_regular_file(folder / "truetype/dejavu" / name, ec)) return (folder / "truetype/dejavu" / name).string();
  if (!fs::is_directory(folder, ec)) return {};
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
  // The error_code forms do not throw for file system errors: an error ends the walk and the
  // folder counts as having no such font.
  for (; !ec && it != end; it.increment(ec))
    if (it->path().filename() == name && it->is_regular_file(ec)) return it->path().string();
  return {};
}

bool readable_file(const std::string &path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

uint32_t big_endian(const std::string &b, size_t at, int bytes) {
  uint32_t v = 0;
  // Without the cast a byte of 0x80 or more could be sign-extended and spoil the bits already
  // gathered. Four bytes are the most that fit in v.
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

// True when a file is a TrueType font whose table directory holds, inside
// the file, every table the PDF library reads: the library itself does not
// survive a broken font.
bool sound_truetype(const std::string &path) {
  std::error_code ec;
  uint64_t size = fs::file_size(path, ec);
  if (ec || size < 12) return false;
  std::string head(12, '\0');
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fread(head.data(), 1, 12, f) == 12;
  uint32_t version = ok ? big_endian(head, 0, 4) : 0;
  size_t tables = ok ? big_endian(head, 4, 2) : 0;
  // After the 12-byte header the directory has 16 bytes a table: tag at 0, checksum at 4, offset
  // at 8, length at 12. A failed read leaves tables at 0.
  std::string directory(tables * 16, '\0');
  ok = ok && (version == 0x00010000 || version == 0x74727565) && tables > 0 &&  // 1.0 or "true"
       12 + tables * 16 <= size && std::fread(directory.data(), 1, directory.size(), f) == directory.size();
  std::fclose(f);
  if (!ok) return false;
  static const char *const needed[] = {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"};
  size_t found = 0;
  for (size_t t = 0; t < tables; ++t) {
    size_t rec = t * 16;
    // Held in 64 bits so that the sum cannot wrap: two 32-bit values near their maximum would
    // otherwise look like a small position inside the file.
    uint64_t offset = big_endian(directory, rec + 8, 4), length = big_endian(directory, rec + 12, 4);
    if (offset + length > size) return false;
    for (const char *tag : needed)
      if (directory.compare(rec, 4, tag) == 0) ++found;
  }
  return found == std::size(needed);
}

}  // namespace

bool find_report_fonts(ReportFonts &fonts, std::string &error) {
  const char *chosen = std::getenv("PLANWORK_FONT");
  if (chosen && *chosen) {
    if (!readable_file(chosen)) {
      error = std::string("cannot use the font '") + chosen + "' named by PLANWORK_FONT: there is no such file";
      return false;
    }
    if (!sound_truetype(chosen)) {
      error = std::string("cannot use the font '") + chosen + "' named by PLANWORK_FONT: it is not a TrueType font";
      return false;
    }
    fonts.regular = chosen;
    return true;
  }
  for (const fs::path &folder : font_folders()) {
    std::string regular = find_below(folder, kRegular);
    // A damaged copy in the user's folder does not end the search; the system's folders still get
    // their turn.
    if (regular.empty() || !sound_truetype(regular)) continue;
    fonts.regular = regular;
    return true;
  }
  error = "no TrueType font found for the document: install the Debian package fonts-dejavu-core "
          "(DejaVuSans.ttf under /usr/share/fonts), or set PLANWORK_FONT to a .ttf file";
  return false;
}
