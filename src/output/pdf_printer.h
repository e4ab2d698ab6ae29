// PDF printouts: a print job whose destination ends in ".pdf" is collected
// in memory and, when it ends, laid out as a PDF in Courier on US Letter
// pages, a new page every lines-per-page lines, so every page mark stands
// where it stands on paper.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// True when a printer destination names a PDF file: it ends in ".pdf", in
// any case.
bool is_pdf_destination(const std::string &destination);

// The PDF of a printout: the text's lines in order (the PC's character set,
// shown through what the font's encoding holds), lines_per_page to a page;
// lines_per_page below 1 lays out kPdfDefaultLines. The type is 9 points at
// least: a longer line wraps on to the next row, and a page whose rows do
// not fit on Letter is taller. Empty when the PDF library fails.
inline constexpr int kPdfDefaultLines = 66;
std::string pdf_document(std::string_view text, int lines_per_page);

// How a finished job's PDF takes its name.
enum class PdfNaming {
  next_free,  // beside earlier printouts: NAME.pdf, else NAME-2.pdf, NAME-3.pdf, ...
  replace,    // the named file, replaced
};

// Starts a PDF job for `path`: the stream the job writes its text to.
// nullptr when the folder cannot take a new file (missing, not writable).
std::FILE *pdf_job_open(const std::string &path);
// Ends the job that pdf_job_open started: lays its text out and saves the
// PDF. A job that wrote nothing makes no file. False when the PDF could not
// be saved (errno tells why when a file operation failed).
bool pdf_job_close(std::FILE *stream, int lines_per_page, PdfNaming naming);
// Closes a PDF job's stream and forgets its text; no PDF is made.
void pdf_job_drop(std::FILE *stream);
