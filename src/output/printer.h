// The printer device "PRN": where it leads is --printer (a file the jobs are
// appended to, by default printout.txt in the present directory,
// |COMMAND piped through the shell, or NAME.pdf, a PDF for every job).
#pragma once
#include <cstdint>
#include <cstdio>

extern std::FILE *printer_stream;  // open while a print job runs
extern int16_t page_lines;         // the lines-per-page answer plus 2
extern int16_t print_cancelled;    // 1 after a No at the printer-ready question

// Opens the device, asks the lines per page, shows "PRINTING". False when
// the user gave up (X at the not-on-line dialog, or ESC at the question).
bool printer_open();
// Ends the job: closes printer_stream, whatever kind of destination it is.
// A job that failed there (a write, the close, the print command, the PDF)
// is told on a cleared screen, "... - Press Any Key To Continue", and the
// key waited for.
void printer_close();
void print_spaces(int count);
void printer_ready_prompt();
