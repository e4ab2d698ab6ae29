// The table of contents printed.
#include <cstdio>
#include <cstring>
#include <string>

#include "contents/contents.h"
#include "output/printer.h"
#include "plan/plan_record.h"
#include "screen/page.h"

namespace {

// The line count at which the heading is printed again.
constexpr int kPageLimit = 65;

void print_heading(PrintJob &job) {
  print_spaces(job, 31);
  print_put(job, "Table Of Contents\n");
  print_spaces(job, 15);
  print_put(job, "Subject");
  print_spaces(job, 47);
  print_put(job, "Page\n\n");
}

}  // namespace

void print_contents() {
  clear_page();
  PrintJob job;
  if (!printer_open(job)) return;

  print_heading(job);
  int lines = 6;
  for (int i = 0; i < contents_slots; ++i) {
    if (!contents_included(i)) continue;
    if (lines >= kPageLimit) {
      print_line_ends(job, 2);
      print_heading(job);
      lines = 4;
    }
    lines += 2;
    const char *name = ContentsSubjects[i];
    print_line_ends(job, 2);
    print_spaces(job, 10);
    print_put(job, name);
    print_spaces(job, 60 - static_cast<int>(std::strlen(name)));
    print_put(job, std::to_string(plan.contents[i].page));
  }
  // Line breaks from the line count - 1 up to the page length: none when
  // the page is shorter than the table, which then ends on its last line.
  print_line_ends(job, job.page_lines - lines + 1);
  printer_close(job);
}
