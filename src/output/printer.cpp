// Print jobs: the printer opened with its questions, closed, and the printer-ready prompt.
#include "output/printer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "entry/field_editor.h"
#include "output/pdf_printer.h"
#include "output/printer_charset.h"
#include "output/printer_device.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"

namespace {

// The not-on-line dialog. True when the user wants another try.
bool retry_printer() {
  con_at(18, 12, "Cannot Open Printer - Check To See IF On Line");
  con_at(25, 13, "1. Press 'C' To Continue");
  con_at(25, 14, "2. Press 'X' To Return To Menu");
  move_cursor(40, 16);
  int key = wait_key();
  return key != 'x' && key != 'X';
}

}  // namespace

// The destination of a job that ends without printer_close is closed
// without a word on the screen; a PDF of the job is not made.
PrintJob::~PrintJob() {
  if (!device) return;
  close_charset_stream(printer_stream, device);
  device_abandon(device);
}

bool printer_open(PrintJob &job) {
  static_cast<PrintJobState &>(job) = PrintJobState{};
  for (;;) {
    clear_page();
    job.device = device_open(printer_destination);
    // A PDF job lays out the PC's characters itself; text goes in the printer's character set.
    job.printer_stream = is_pdf_destination(printer_destination) ? job.device : charset_stream(job.device);
    if (job.printer_stream) break;
    if (!retry_printer()) return false;
  }
  clear_page();
  con_at(11, 12, "Enter number of lines per page your printer is setup for: ");
  move_cursor(70, 12);
  char answer[4] = {};
  bool abandoned;
  {
    EntryModes answer_field(LineMode::single, HintMode::blank);
    abandoned = field_editor(answer, sizeof answer).abandoned();
  }
  if (abandoned) {
    // Nothing is printed; the destination opened for the job is closed
    // again, and what the destination makes of an empty job is not news.
    close_charset_stream(job.printer_stream, job.device);
    device_close(job.device, 0);
    job.printer_stream = job.device = nullptr;
    return false;
  }
  answer[sizeof answer - 1] = '\0';
  job.page_lines = static_cast<int16_t>(text_to_number(answer) + 2);
  clear_page();
  con_at(36, 12, "PRINTING");
  return true;
}

void printer_close(PrintJob &job) {
  bool written = close_charset_stream(job.printer_stream, job.device);
  std::string failure = device_close(job.device, job.page_lines - 2);  // a PDF job pages by the typed number
  if (failure.empty() && !written) failure = "Printout Not Written";
  job.printer_stream = job.device = nullptr;
  if (failure.empty()) return;
  // A job that did not reach its destination is never passed off as printed.
  std::string message = failure + " - Press Any Key To Continue";
  clear_page();
  con_at(std::max(0, (80 - static_cast<int>(message.size())) / 2), 12, message);
  wait_key();
}

bool printer_ready_prompt() {
  clear_page();
  con_at(21, 12, " Printer On Line and ready ? (Y/N) ");
  move_cursor(56, 12);
  return is_yes(wait_key());
}
