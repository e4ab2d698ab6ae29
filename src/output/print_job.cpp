// A print job's writes: text, blanks and line ends, counted as they go.
#include "output/print_job.h"

namespace {

// Keeps the job's count of lines, and of the empty ones at the end, for a
// character written.
void count(PrintJob &job, char c) {
  if (c != '\n') {
    job.line_begun = true;
    return;
  }
  ++job.lines;
  job.blank_lines = job.line_begun ? 0 : job.blank_lines + 1;
  job.line_begun = false;
}

}  // namespace

void print_char(PrintJob &job, char c) {
  putc_unlocked(c, job.printer_stream);  // the job is written by one thread: no lock a character
  count(job, c);
}

void print_put(PrintJob &job, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), job.printer_stream);
  for (char c : text) count(job, c);
}

void print_spaces(PrintJob &job, int count) {
  for (int i = 0; i < count; ++i) print_char(job, ' ');
}

void print_line_ends(PrintJob &job, int n) {
  for (int i = 0; i < n; ++i) print_char(job, '\n');
}
