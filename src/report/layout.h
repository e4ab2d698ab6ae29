// The document laid out on pages: every piece of text, rule, box and curve
// with its place in PDF points (origin at the bottom left of the page).
// Laid out twice, so that the table of contents carries the pages where
// its headings landed.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/document.h"

struct PaperSize {
  const char *name;
  double width, height;  // points
};
inline constexpr PaperSize paper_letter = {"letter", 612, 792};
inline constexpr PaperSize paper_a4 = {"a4", 595.28, 841.89};

// The width in points of a UTF-8 text in a face at a size.
using TextMeasure = std::function<double(std::string_view, Face, double)>;

struct PlacedText {
  Face face;
  double size;
  double x, y;  // the start of the baseline
  double width;
  std::string text;
};

struct PlacedPath {
  std::vector<double> points;  // x0, y0, x1, y1, ...
  double line_width = 0.5;
  uint32_t color = 0;  // 0xRRGGBB
  bool dashed = false;
  bool filled = false;  // a closed shape filled with the colour, not stroked
};

struct LaidPage {
  std::vector<PlacedPath> paths;  // drawn first, under the text
  std::vector<PlacedText> texts;
};

// A heading where it landed: for the PDF's bookmarks.
struct LaidHeading {
  std::string text;
  int level;   // 1, or 2 inside a section
  int page;    // 1 = the first
  double top;  // the top of its first line
  size_t block;  // its block (the contents' own heading: the contents block)
};

// An entry of the table of contents, a link to its heading.
struct LaidLink {
  int page;
  double x0, y0, x1, y1;  // the entry's box
  size_t block;           // the heading it leads to
};

struct Layout {
  std::vector<LaidPage> pages;
  // The page (1 = the first) where each block starts, by block index.
  std::vector<int> block_pages;
  std::vector<LaidHeading> headings;  // in the document's order
  std::vector<LaidLink> links;
};

// The margins of every page, in points.
inline constexpr double layout_margin = 60;

Layout lay_out(const ReportDocument &doc, const PaperSize &paper, const TextMeasure &measure);
