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
#include "screen/video.h"

std::FILE *printer_stream = nullptr;
int16_t page_lines = 0;
int16_t print_cancelled = 0;

namespace {

std::FILE *device_stream = nullptr;  // the destination's own stream under printer_stream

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

bool printer_open() {
  for (;;) {
    clear_page();
    device_stream = device_open(printer_destination);
    // A PDF job lays out the PC's characters itself; text goes in the printer's character set.
    printer_stream = is_pdf_destination(printer_destination) ? device_stream : charset_stream(device_stream);
    if (printer_stream) break;
    if (!retry_printer()) return false;
  }
  clear_page();
  con_at(11, 12, "Enter number of lines per page your printer is setup for: ");
  move_cursor(70, 12);
  char answer[4] = {};
  {
    EntryModes answer_field(LineMode::single, HintMode::blank);
    field_editor(answer, sizeof answer);
  }
  if (abort_requested) {
    // Nothing is printed; the destination opened for the job is closed
    // again, and what the destination makes of an empty job is not news.
    close_charset_stream(printer_stream, device_stream);
    device_close(device_stream, 0);
    printer_stream = device_stream = nullptr;
    return false;
  }
  answer[sizeof answer - 1] = '\0';
  page_lines = static_cast<int16_t>(text_to_number(answer) + 2);
  clear_page();
  con_at(36, 12, "PRINTING");
  return true;
}

void printer_close() {
  bool written = close_charset_stream(printer_stream, device_stream);
  std::string failure = device_close(device_stream, page_lines - 2);  // a PDF job pages by the typed number
  if (failure.empty() && !written) failure = "Printout Not Written";
  printer_stream = device_stream = nullptr;
  if (failure.empty()) return;
  // A job that did not reach its destination is never passed off as printed.
  std::string message = failure + " - Press Any Key To Continue";
  clear_page();
  con_at(std::max(0, (80 - static_cast<int>(message.size())) / 2), 12, message);
  wait_key();
}

void print_spaces(int count) {
  for (int i = 0; i < count; ++i) std::fputc(' ', printer_stream);
}

void printer_ready_prompt() {
  clear_page();
  con_at(21, 12, " Printer On Line and ready ? (Y/N) ");
  move_cursor(56, 12);
  if (!is_yes(wait_key())) print_cancelled = 1;
}
