// The table of contents printed.
#include <cstdio>
#include <cstring>

#include "contents/contents.h"
#include "output/printer.h"
#include "plan/plan_record.h"
#include "screen/page.h"

namespace {

// The line count at which the heading is printed again.
constexpr int kPageLimit = 65;

void print_heading() {
  print_spaces(31);
  std::fputs("Table Of Contents\n", printer_stream);
  print_spaces(15);
  std::fputs("Subject", printer_stream);
  print_spaces(47);
  std::fputs("Page\n\n", printer_stream);
}

void print_breaks(int count) {
  for (int i = 0; i < count; ++i) std::fputc('\n', printer_stream);
}

}  // namespace

void print_contents() {
  clear_page();
  if (!printer_open()) return;

  print_heading();
  int lines = 6;
  bool line_open = false;  // the last subject line still wants its line end
  for (int i = 0; i < contents_slots; ++i) {
    if (!contents_included(i)) continue;
    if (lines >= kPageLimit) {
      print_breaks(2);
      print_heading();
      lines = 4;
    }
    lines += 2;
    const char *name = ContentsSubjects[i];
    print_breaks(2);
    print_spaces(10);
    std::fputs(name, printer_stream);
    print_spaces(60 - static_cast<int>(std::strlen(name)));
    std::fprintf(printer_stream, "%d", plan.contents[i].page);
    line_open = true;
  }
  // Pad the page; a short page length still ends the last line.
  int breaks = page_lines - lines + 1;
  if (line_open && breaks < 1) breaks = 1;
  print_breaks(breaks);
  printer_close();
}
