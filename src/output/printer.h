// The printer device "PRN": where it leads is --printer (a file the jobs are
// appended to, by default printout.txt in the present directory,
// |COMMAND piped through the shell, or NAME.pdf, a PDF for every job).
#pragma once
#include "output/print_job.h"

// Opens the device for `job` (its stream), asks the lines per page (its
// page length), shows "PRINTING". False when the user gave up (X at the
// not-on-line dialog, or ESC at the question); the job is then not open.
bool printer_open(PrintJob &job);
// Ends the job: closes its stream, whatever kind of destination it is.
// A job that failed there (a write, the close, the print command, the PDF)
// is told on a cleared screen, "... - Press Any Key To Continue", and the
// key waited for.
void printer_close(PrintJob &job);
// " Printer On Line and ready ? (Y/N) ": true for Y or y.
bool printer_ready_prompt();
