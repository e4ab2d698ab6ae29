// The typeset document as a PDF: one TrueType font embedded, the text as
// Unicode, the layout drawn page by page.
#pragma once
#include <string>

#include "report/document.h"
#include "report/layout.h"

struct ReportFonts {
  std::string regular;  // a TrueType file
};

// The font for the document: PLANWORK_FONT when set, else DejaVu Sans found
// under the usual font folders. False, with a sentence for the user in
// `error`, when none is found.
bool find_report_fonts(ReportFonts &fonts, std::string &error);

// The PDF of the document on paper of `paper`: its bytes, or empty with a
// sentence in `error`. `pages` is set to the number of pages.
std::string report_pdf(const ReportDocument &doc, const PaperSize &paper, const ReportFonts &fonts, std::string &error,
                       int *pages = nullptr);
