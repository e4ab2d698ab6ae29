// Drawing the laid-out document with libharu: the fonts loaded with their
// Unicode encoding and embedded, every text, rule and curve on its page.
#include "report/pdf_render.h"

#include <hpdf.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <type_traits>

#include "output/pdf_library.h"

namespace {

void note_error(HPDF_STATUS, HPDF_STATUS, void *failed) { *static_cast<bool *>(failed) = true; }

struct FreeDoc {
  void operator()(HPDF_Doc pdf) const { HPDF_Free(pdf); }
};

HPDF_REAL real(double v) { return static_cast<HPDF_REAL>(v); }

// The outline that makes the letters bold, in parts of the type size.
constexpr double kBoldStroke = 0.04;

void set_color(HPDF_Page page, uint32_t rgb, bool fill) {
  HPDF_REAL r = real(((rgb >> 16) & 0xFF) / 255.0), g = real(((rgb >> 8) & 0xFF) / 255.0), b = real((rgb & 0xFF) / 255.0);
  if (fill)
    HPDF_Page_SetRGBFill(page, r, g, b);
  else
    HPDF_Page_SetRGBStroke(page, r, g, b);
}

void draw_path(HPDF_Page page, const PlacedPath &p) {
  if (p.points.size() < 4) return;
  set_color(page, p.color, p.filled);
  if (!p.filled) {
    HPDF_Page_SetLineWidth(page, real(p.line_width));
    static const HPDF_UINT16 dash[] = {3, 2};
    HPDF_Page_SetDash(page, p.dashed ? dash : nullptr, p.dashed ? 2 : 0, 0);
  }
  HPDF_Page_MoveTo(page, real(p.points[0]), real(p.points[1]));
  for (size_t i = 2; i + 1 < p.points.size(); i += 2) HPDF_Page_LineTo(page, real(p.points[i]), real(p.points[i + 1]));
  if (p.filled) {
    HPDF_Page_ClosePath(page);
    HPDF_Page_Fill(page);
  } else {
    HPDF_Page_Stroke(page);
  }
}

// Title, author (the business), subject, creator and the date made.
void metadata(HPDF_Doc pdf, const ReportDocument &doc) {
  HPDF_SetInfoAttr(pdf, HPDF_INFO_TITLE, (doc.title + (doc.subtitle.empty() ? "" : ": " + doc.subtitle)).c_str());
  if (!doc.footer.empty()) HPDF_SetInfoAttr(pdf, HPDF_INFO_AUTHOR, doc.footer.c_str());
  HPDF_SetInfoAttr(pdf, HPDF_INFO_SUBJECT, "Business plan for a loan application");
  HPDF_SetInfoAttr(pdf, HPDF_INFO_CREATOR, "Planwork");
  const ReportDate &d = doc.date;
  HPDF_Date when{d.year, d.month, d.day, d.hour, d.minute, d.second, 'Z', 0, 0};
  HPDF_SetInfoDateAttr(pdf, HPDF_INFO_CREATION_DATE, when);
}

// A destination at the top of a heading: the page's width in the window.
HPDF_Destination heading_destination(const std::vector<HPDF_Page> &pages, int page, double top) {
  if (page < 1 || page > static_cast<int>(pages.size())) return nullptr;
  HPDF_Destination dst = HPDF_Page_CreateDestination(pages[static_cast<size_t>(page - 1)]);
  if (dst) HPDF_Destination_SetFitH(dst, real(top + 6));
  return dst;
}

// A bookmark for every heading, those of a section inside its own; the
// reader opens with them shown.
void bookmarks(HPDF_Doc pdf, const Layout &layout, const std::vector<HPDF_Page> &pages) {
  HPDF_Encoder utf8 = HPDF_GetEncoder(pdf, "UTF-8");
  HPDF_Outline section = nullptr;
  for (const LaidHeading &h : layout.headings) {
    HPDF_Outline parent = h.level <= 1 || !section ? nullptr : section;
    HPDF_Outline mark = HPDF_CreateOutline(pdf, parent, h.text.c_str(), utf8);
    if (!mark) continue;
    if (HPDF_Destination dst = heading_destination(pages, h.page, h.top)) HPDF_Outline_SetDestination(mark, dst);
    if (h.level <= 1) {
      section = mark;
      HPDF_Outline_SetOpened(mark, HPDF_FALSE);
    }
  }
  if (!layout.headings.empty()) HPDF_SetPageMode(pdf, HPDF_PAGE_MODE_USE_OUTLINE);
}

// Each entry of the table of contents a link to its heading.
void contents_links(const Layout &layout, const std::vector<HPDF_Page> &pages) {
  for (const LaidLink &l : layout.links) {
    auto target = std::find_if(layout.headings.begin(), layout.headings.end(),
                               [&](const LaidHeading &h) { return h.block == l.block; });
    if (target == layout.headings.end() || l.page < 1 || l.page > static_cast<int>(pages.size())) continue;
    HPDF_Destination dst = heading_destination(pages, target->page, target->top);
    if (!dst) continue;
    HPDF_Rect box{real(l.x0), real(l.y0), real(l.x1), real(l.y1)};
    if (HPDF_Annotation link = HPDF_Page_CreateLinkAnnot(pages[static_cast<size_t>(l.page - 1)], box, dst))
      HPDF_LinkAnnot_SetBorderStyle(link, 0, 0, 0);
  }
}

// The characters of Windows-1252 beyond Latin-1's, at 0x80-0x9F.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The byte of Windows-1252 for a character; none for one it lacks.
std::optional<char> windows_1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kWindows1252High[i] == c) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

// The characters of a UTF-8 text, each with its length in bytes.
template <typename Each>
void each_character(std::string_view text, Each each) {
  for (size_t at = 0; at < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    len = std::min(len, text.size() - at);
    char32_t c = len == 1 ? lead : lead & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) c = c << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    each(text.substr(at, len), c);
    at += len;
  }
}

// A UTF-8 text as Windows-1252 bytes; false when it holds a character the
// code page lacks.
bool to_windows_1252(std::string_view text, std::string &out) {
  out.clear();
  bool all = true;
  each_character(text, [&](std::string_view, char32_t c) {
    std::optional<char> b = windows_1252(c);
    if (b) out += *b;
    all = all && b;
  });
  return all;
}

// The document's one typeface, embedded once, in two encodings: Windows-1252
// for the texts it holds (most of any plan), which costs the library little,
// and, made only when a text needs it, Unicode for the rest (box drawing,
// Greek, the PC's signs), whose map of every character the library builds
// at length.
struct Typeface {
  HPDF_Doc pdf;
  const char *name;
  HPDF_Font latin = nullptr;
  HPDF_Font unicode = nullptr;
  HPDF_Font all() {
    if (!unicode) unicode = HPDF_GetFont(pdf, name, "UTF-8");
    return unicode;
  }
};

}  // namespace

std::string report_pdf(const ReportDocument &doc, const PaperSize &paper, const ReportFonts &fonts, std::string &error,
                       int *pages) {
  bool failed = false;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, FreeDoc> pdf(HPDF_New(note_error, &failed));
  if (!pdf) {
    error = pdf_library_missing().empty() ? "the PDF library failed" : pdf_library_missing();
    return {};
  }
  HPDF_SetCompressionMode(pdf.get(), HPDF_COMP_ALL);
  HPDF_UseUTFEncodings(pdf.get());
  HPDF_SetCurrentEncoder(pdf.get(), "UTF-8");
  // One font, embedded once: bold is the same letters drawn with an outline.
  const char *name = HPDF_LoadTTFontFromFile(pdf.get(), fonts.regular.c_str(), HPDF_TRUE);
  Typeface face{pdf.get(), name};
  face.latin = name && !failed ? HPDF_GetFont(pdf.get(), name, "CP1252") : nullptr;
  if (!face.latin || failed) {
    error = "cannot use the font '" + fonts.regular + "': it is not a TrueType font the PDF library can embed";
    return {};
  }
  // A text's width is the sum of its characters' widths (the library sets
  // no kerning), each asked of the library once.
  std::unordered_map<char32_t, double> widths;
  TextMeasure measure = [&face, &widths](std::string_view text, Face, double size) {
    double total = 0;
    each_character(text, [&](std::string_view bytes, char32_t c) {
      auto [it, fresh] = widths.try_emplace(c, 0.0);
      if (fresh) {
        std::optional<char> b = windows_1252(c);
        HPDF_Font font = b ? face.latin : face.all();
        std::string_view in = b ? std::string_view(&*b, 1) : bytes;
        HPDF_TextWidth w = font ? HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE *>(in.data()),
                                                      static_cast<HPDF_UINT>(in.size()))
                                : HPDF_TextWidth{};
        it->second = w.width / 1000.0;
      }
      total += it->second;
    });
    return total * size;
  };
  Layout layout = lay_out(doc, paper, measure);
  if (pages) *pages = static_cast<int>(layout.pages.size());

  metadata(pdf.get(), doc);
  std::vector<HPDF_Page> made;
  for (const LaidPage &laid : layout.pages) {
    HPDF_Page page = HPDF_AddPage(pdf.get());
    if (!page || failed) break;
    made.push_back(page);
    HPDF_Page_SetWidth(page, real(paper.width));
    HPDF_Page_SetHeight(page, real(paper.height));
    for (const PlacedPath &p : laid.paths) draw_path(page, p);
    HPDF_Page_SetRGBFill(page, 0, 0, 0);
    HPDF_Page_SetRGBStroke(page, 0, 0, 0);
    HPDF_Page_SetDash(page, nullptr, 0, 0);
    HPDF_Page_BeginText(page);
    double current_size = 0;
    HPDF_Font current_font = nullptr;
    bool bold = false;
    std::string bytes;
    for (const PlacedText &t : laid.texts) {
      // The text in Windows-1252 where the code page holds it, else as it is.
      HPDF_Font font = to_windows_1252(t.text, bytes) ? face.latin : face.all();
      const std::string &shown = font == face.latin ? bytes : t.text;
      if (!font) continue;
      if (t.size != current_size || font != current_font) {
        HPDF_Page_SetFontAndSize(page, font, real(t.size));
        current_size = t.size;
        current_font = font;
        if (bold) HPDF_Page_SetLineWidth(page, real(t.size * kBoldStroke));
      }
      if ((t.face == Face::bold) != bold) {
        bold = t.face == Face::bold;
        HPDF_Page_SetTextRenderingMode(page, bold ? HPDF_FILL_THEN_STROKE : HPDF_FILL);
        if (bold) HPDF_Page_SetLineWidth(page, real(t.size * kBoldStroke));
      }
      HPDF_Page_TextOut(page, real(t.x), real(t.y), shown.c_str());
    }
    HPDF_Page_EndText(page);
  }
  if (made.size() == layout.pages.size()) {
    bookmarks(pdf.get(), layout, made);
    contents_links(layout, made);
  }
  if (failed || HPDF_SaveToStream(pdf.get()) != HPDF_OK || failed) {
    error = "the PDF library failed";
    return {};
  }
  HPDF_UINT32 size = HPDF_GetStreamSize(pdf.get());
  std::string bytes(size, '\0');
  HPDF_UINT32 got = size;
  HPDF_STATUS status = HPDF_ReadFromStream(pdf.get(), reinterpret_cast<HPDF_BYTE *>(bytes.data()), &got);
  if ((status != HPDF_OK && status != HPDF_STREAM_EOF) || got != size || size == 0) {
    error = "the PDF library failed";
    return {};
  }
  return bytes;
}
