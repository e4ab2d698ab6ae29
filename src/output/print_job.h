// A print job: where its lines go, the page length, the page marks, the
// printer's own line count and column, and where each subject's pages
// start. Every printer takes the job it writes into; lines written through
// it are counted, so a printer that follows another knows where a page stands.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "plan/plan_record.h"

struct PrintJobState {
  std::FILE *printer_stream = nullptr;  // where the job's bytes go
  std::FILE *device = nullptr;          // the destination under printer_stream (printer_open's)
  int16_t page_lines = 0;               // the lines-per-page answer plus 2
  int16_t page_number = 1;              // the number the next page mark carries
  char page_label[12] = "Page ";        // "Page " and, while a mark is written, its number
  int16_t text_row = 0, text_col = 0;   // the printer's line count and column on the page
  // The page on which each table-of-contents subject starts in the printed
  // plan: the page of the last page mark before its first line; 0 for a
  // subject the printed plan does not hold.
  int16_t subject_pages[contents_slots] = {};
  long lines = 0;          // line ends written so far
  long blank_lines = 0;    // of them, the empty lines that end what is written
  bool line_begun = false; // the line under way holds a character
};

struct PrintJob : PrintJobState {
  PrintJob() = default;
  PrintJob(std::FILE *stream, int lines_per_page) {
    printer_stream = stream;
    page_lines = static_cast<int16_t>(lines_per_page + 2);
  }
  // One job, one destination: a job is not copied.
  PrintJob(const PrintJob &) = delete;
  PrintJob &operator=(const PrintJob &) = delete;
  // A job that goes while the destination printer_open opened for it is
  // still open (the keys ran out, the session was cut, in the middle of
  // printing) gives that destination up (printer.cpp).
  ~PrintJob();
};

// Text, a character, `count` blanks (none for 0 or less) and `n` line ends
// written into the job.
void print_put(PrintJob &job, std::string_view text);
void print_char(PrintJob &job, char c);
void print_spaces(PrintJob &job, int count);
void print_line_ends(PrintJob &job, int n);
