// The list screens shared by the interview and the rewrite: the count box,
// the headings, the page breaks and the confirmation of each line.
#pragma once
#include <cstddef>
#include <cstdint>

struct Heading {
  int16_t col;
  const char *text;
};

// A list typed row by row under three headings, with its count box.
struct ListScreen {
  int16_t box_bottom;        // the count box runs from column 20, row 9 to column 60 of this row
  const char *box_lines[3];  // centred on rows 11, 12 and 13 of the box
  int16_t limit;             // entries the list holds
  const char *refusal;       // said when the count is above the limit; none where it cannot be
  const char *continued;     // title of every page after the first
  Heading headings[3];
  const char *confirmation;
};

extern const ListScreen equipment_screen;
extern const ListScreen jobs_screen;

// Writes text centred on a row through the console output.
void con_centred(int row, const char *text);
// Takes a count of at most two characters at (col, row): the number at the
// start of the text. A count above `limit` is refused with `refusal` on
// `message_row` and asked again. False on ESC.
bool take_count(int col, int row, int limit, const char *refusal, int message_row, long *count);
// The count box of a list screen and its count. False on ESC.
bool list_count(const ListScreen &s, long *count);
// The first page of a list: its headings; returns the row of the first entry.
int first_page(const ListScreen &s);
// At the foot of a page, waits and starts the next page.
void page_break(const ListScreen &s, int *row);
// Asks the list's confirmation two rows below the entry. On anything but Y
// the entry's row is blanked to be typed again.
bool entry_confirmed(const ListScreen &s, int row);
// "Advisor Number %d From The Field Of %s" and the three labels under it.
void advisor_labels(int number, int field);

// Takes up to `count` entries into `slots` afresh, row by row and page by
// page, each line confirmed before the next. Returns how many were taken,
// or -1 when an entry was abandoned with ESC.
template <typename Entry, size_t N>
int take_list(const ListScreen &s, Entry (&slots)[N], long count, bool (*take_entry)(Entry &, int row)) {
  int row = first_page(s);
  int taken = 0;
  while (taken < count && taken < static_cast<int>(N)) {
    page_break(s, &row);
    if (!take_entry(slots[taken], row)) return -1;
    if (entry_confirmed(s, row)) {
      ++taken;
      ++row;
    }
  }
  return taken;
}

// The count box, then the list taken afresh, then its end mark: the entry
// after the last one taken gets 0 in `end_mark` (the quantity, the monthly
// wage), unless the list is full. False when abandoned with ESC.
template <typename Entry, size_t N>
bool take_counted_list(const ListScreen &s, Entry (&slots)[N], bool (*take_entry)(Entry &, int row),
                       int16_t Entry::*end_mark) {
  long count = 0;
  if (!list_count(s, &count)) return false;
  int taken = take_list(s, slots, count, take_entry);
  if (taken < 0) return false;
  if (taken < static_cast<int>(N)) slots[taken].*end_mark = 0;  // the list ends here
  return true;
}
