// The printed plan: its seven sections, paginated by counting lines.
#include "output/plan_print.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "entry/text_format.h"
#include "output/narrative.h"
#include "output/print_job.h"

namespace {

// The table-of-contents subjects the printed plan holds.
enum PrintedSubject {
  // Each value is an index into job.subject_pages. Indexes 2, 3 and 10 have no name here, so those
  // entries keep the 0 that print_plan_pages puts in them.
  subject_business_purpose = 0,
  subject_uniqueness = 1,
  subject_management_team = 4,
  subject_management_objectives = 5,
  subject_profit = 6,
  subject_funding = 7,
  subject_facilities = 8,
  subject_equipment = 9,
  subject_advisors = 11,
};

// The subject starts on the page whose mark was written last.
void subject_starts(PrintJob &job, PrintedSubject s) { job.subject_pages[s] = static_cast<int16_t>(job.page_number - 1); }

constexpr char kPageLabel[] = "Page ";

void put(PrintJob &job, std::string_view text) { print_put(job, text); }

template <size_t N>
void put_field(PrintJob &job, const char (&field)[N]) {
  print_put(job, field_text(field));
}

// Uses the same field_text as put_field, so the blanks worked out from this length match what was
// really printed.
template <size_t N>
int field_length(const char (&field)[N]) {
  return static_cast<int>(field_text(field).size());
}

void line_ends(PrintJob &job, int n) { print_line_ends(job, n); }

// Line ends while a count from `from` is below the page length.
void pad_from(PrintJob &job, int from) { line_ends(job, job.page_lines - from); }

// Writes the number after the five characters of "Page ", then puts the bare label back for the
// next mark. With page_number 3 it prints "Page 3" and leaves 4, which is why subject_starts takes
// one off and must be called after the mark of its page.
void page_mark(PrintJob &job) {
  std::snprintf(job.page_label + 5, sizeof job.page_label - 5, "%d", job.page_number);
  put(job, job.page_label);
  std::memcpy(job.page_label, kPageLabel, sizeof kPageLabel);
  ++job.page_number;
}

// Every caller's blanks and title add up to 71 characters, so the page mark starts in the same
// place on each heading: "Management Team" is 33 + 15 + 23, "Management Objectives" 30 + 21 + 20.
// A changed title needs its blanks changed to match.
void heading(PrintJob &job, std::string_view title, int before, int after) {
  print_spaces(job, before);
  put(job, title);
  print_spaces(job, after);
  page_mark(job);
}

// A section's first page: the count starts at 4 on the heading line, and
// an empty line follows it.
void section_start(PrintJob &job, std::string_view title, int before, int after) {
  job.text_row = 4;
  heading(job, title, before, after);
  line_ends(job, 2);
  job.text_row += 2;
}

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Sets page_number to 1, so it has to run before the other sections. Throughout, text_row is
// raised by hand beside each line_ends call; a line end added without its count would throw off
// both print_text's page turn and the padding at the end.
void plan_summary(PrintJob &job, PlanRecord &p) {
  line_ends(job, 2);
  print_spaces(job, 34);
  job.text_row = 2;
  job.page_number = 1;
  put(job, "PLAN SUMMARY");
  print_spaces(job, 25);
  page_mark(job);
  subject_starts(job, subject_business_purpose);
  line_ends(job, 2);
  job.text_row = 4;

  print_spaces(job, 5);
  put_field(job, p.business_name);
  line_ends(job, 1);
  job.text_row = 5;
  print_spaces(job, 5);
  // Corporations and sole proprietorships leave text_row at 7 and limited partnerships at 9, since
  // each case adds the line ends it writes to the 5 set above.
  switch (p.structure) {
    case 1:
      put(job, "A Corporation, incorporated in the state of ");
      put_field(job, p.state);
      line_ends(job, 2);
      job.text_row += 2;
      break;
    case 2:
      put(job, "A Limited Partnership registered in the state of ");
      put_field(job, p.state);
      line_ends(job, 1);
      job.text_row += 1;
      print_spaces(job, 5);
      put(job, "The managing partner is ");
      put_field(job, p.managing_partner);
      line_ends(job, 1);
      job.text_row += 1;
      print_spaces(job, 5);
      put(job, "Note: See Management Team and Biographies");
      line_ends(job, 2);
      job.text_row += 2;
      break;
    case 3:
      put(job, "A Sole Proprietorship");
      line_ends(job, 2);
      job.text_row += 2;
      break;
    default:
      break;
  }

  print_spaces(job, 5);
  put(job, "The mission of the business is ");
  // Five blanks and the 31 characters of the phrase: print_text breaks rows by text_col, so it
  // must be told how much of the row is already used.
  job.text_col = 36;
  print_text(job, p.mission);
  // Ending at column 60 or 66, the mission takes the rule of 61 to 65: the
  // connective then never runs the line past column 80.
  if (job.text_col < 60) {
    put(job, "  More specifically, ");
    job.text_col += 20;
  } else if (job.text_col <= 66) {
    // At column 66, the last this branch takes, the five characters of " More" end at 71; the rest
    // of the phrase opens the next row.
    put(job, " More");
    line_ends(job, 1);
    ++job.text_row;
    print_spaces(job, 1);
    put(job, "specifically ");
    job.text_col = 15;
  } else {
    line_ends(job, 1);
    ++job.text_row;
    put(job, "  More specifically ");
    job.text_col = 19;
  }
  print_text(job, p.mission_detail);

  line_ends(job, 2);
  job.text_row += 2;
  print_spaces(job, 5);
  put(job, "This will be accomplished in part by the marketing strategy. The Company");
  line_ends(job, 1);
  ++job.text_row;
  print_spaces(job, 2);
  put(job, "plans ");
  job.text_col = 7;
  print_text(job, p.marketing_plans);

  line_ends(job, 2);
  job.text_row += 2;
  print_spaces(job, 5);
  // Recorded only now because the mission and marketing texts may have turned the page: if they
  // ran on to page 2, page_number is 3 and the entry becomes 2.
  subject_starts(job, subject_uniqueness);
  put(job, "This situation is unique because ");
  job.text_col = 38;
  print_text(job, p.uniqueness);
  pad_from(job, job.text_row);
}

void management_team(PrintJob &job, const PlanRecord &p) {
  section_start(job, "Management Team", 33, 23);
  subject_starts(job, subject_management_team);
  print_spaces(job, 1);
  put(job, "It is anticipated the following people will be part of the management team:");
  line_ends(job, 1);
  ++job.text_row;
  print_spaces(job, 70);
  put(job, "Percent");
  line_ends(job, 1);
  ++job.text_row;
  print_spaces(job, 15);
  put(job, "Name");
  print_spaces(job, 21);
  put(job, "Function(s)");
  print_spaces(job, 18);
  put(job, "Ownership");
  line_ends(job, 2);
  job.text_row += 2;
  for (int i = 0; i < team_slots; ++i) {
    const TeamMember &m = p.team[i];
    // Empty slots are skipped, not treated as the end of the list, so a member in a later slot
    // still prints.
    if (slot_empty(m.name)) continue;
    if (i > 0) {
      line_ends(job, 1);
      ++job.text_row;
    }
    print_spaces(job, 5);
    put_field(job, m.name);
    // Pads by what the name left over: functions start after 5 + 32 = 37 characters and ownership
    // after 37 + 35 = 72, whatever the lengths of the fields before them.
    print_spaces(job, 32 - field_length(m.name));
    put_field(job, m.functions);
    print_spaces(job, 35 - field_length(m.functions));
    put_field(job, m.ownership);
  }
  // The count began at 4 on the heading line, before any line end of this page. With page_lines 66
  // and text_row 20, 16 line ends have gone out and 48 follow, 64 in all.
  pad_from(job, job.text_row - 2);
}

// One year's profit or loss: the label, the blanks that bring the amount to
// column 46 (a loss's minus to column 45), the amount.
void profit_line(PrintJob &job, std::string_view label, int blanks, const char (&amount)[9]) {
  print_spaces(job, 25);
  put(job, label);
  // The label's length and its blanks always add up to 21 after the 25 leading blanks: 16 + 5, 11
  // + 10 and 10 + 11 for the three years. Only a minus in the first byte counts as a loss.
  print_spaces(job, amount[0] == '-' ? blanks - 1 : blanks);
  put_field(job, amount);
}

void objectives_and_profit(PrintJob &job, PlanRecord &p) {
  section_start(job, "Management Objectives", 30, 20);
  subject_starts(job, subject_management_objectives);
  print_spaces(job, 5);
  put(job, "The objective of the management team is ");
  job.text_col = 43;
  print_text(job, p.management_objectives);
  line_ends(job, 2);
  job.text_row += 2;
  print_spaces(job, 5);
  subject_starts(job, subject_profit);
  put(job, "Strict adherence to this business plan, yet allowing for adjustment");
  line_ends(job, 1);
  ++job.text_row;
  print_spaces(job, 1);
  put(job, "as needed, will yield the following results:");
  line_ends(job, 2);
  job.text_row += 2;
  print_spaces(job, 40);
  put(job, "Profit or (-) Loss");
  line_ends(job, 1);
  ++job.text_row;
  profit_line(job, "First Year     $", 5, p.profit[0]);
  line_ends(job, 1);
  ++job.text_row;
  profit_line(job, "Second Year", 10, p.profit[1]);
  line_ends(job, 1);
  ++job.text_row;
  profit_line(job, "Third Year", 11, p.profit[2]);
  ++job.text_row;
  line_ends(job, 1);
  pad_from(job, job.text_row - 2);
}

void source_of_funds(PrintJob &job, const PlanRecord &p) {
  section_start(job, "Source Of Funds", 33, 23);
  subject_starts(job, subject_funding);
  print_spaces(job, 5);
  put(job, "Sources of the necessary funds for financing the business are as follows:");
  for (int i = 0; i < fund_slots; ++i) {
    const FundSource &f = p.funds[i];
    if (slot_empty(f.source)) continue;
    // The first slot leaves an empty line under the introduction; later ones follow on the next
    // line. text_row takes the same number, so the count holds.
    int ends = i == 0 ? 2 : 1;
    line_ends(job, ends);
    job.text_row += ends;
    print_spaces(job, 10);
    put_field(job, f.source);
    print_spaces(job, 45 - field_length(f.source));
    put_field(job, f.amount);
  }
  line_ends(job, 4);
  job.text_row += 4;
  print_spaces(job, 40);
  put(job, "Total Funds:");
  // 40 + 12 + 3 puts the total after 55 characters, in line with the amounts above it (10 + 45).
  print_spaces(job, 3);
  put_field(job, p.total_funding);
  pad_from(job, job.text_row - 2);
}

void facilities(PrintJob &job, PlanRecord &p) {
  print_spaces(job, 30);
  put(job, "Facility Requirements");
  print_spaces(job, 20);
  page_mark(job);
  subject_starts(job, subject_facilities);
  job.text_row = 4;
  job.text_col = 5;
  // These two line ends are left out of text_row, which stays 4. The padding below therefore
  // starts from text_row itself, where sections that count them start from text_row - 2; a
  // facilities text that stays on one page comes to the same page_lines - 2 line ends.
  line_ends(job, 2);
  print_spaces(job, 5);
  print_text(job, p.facilities);
  pad_from(job, job.text_row);
}

void equipment_headings(PrintJob &job) {
  heading(job, "Types Or Items Of Equipment", 26, 18);
  line_ends(job, 1);
  job.text_row = 5;
  print_spaces(job, 1);
  put(job, "Quantity");
  print_spaces(job, 19);
  put(job, "Item");
  print_spaces(job, 18);
  put(job, "Price Each $");
  line_ends(job, 1);
  job.text_row = 6;
}

void equipment_entry(PrintJob &job, const EquipmentItem &e) {
  char number[16];
  int length = std::snprintf(number, sizeof number, "%d", e.quantity);
  print_spaces(job, 8 - length);
  put(job, number);
  print_spaces(job, 5);
  put_field(job, e.item);
  double price = e.unit_price;
  // The item begins after 13 characters (8 for the right-aligned quantity, then 5 blanks), and the
  // price after 54 less digit_count(price). With a 10-character item and a digit count of 3, that
  // is 51 - 23 = 28 blanks.
  print_spaces(job, (54 - digit_count(price)) - (13 + field_length(e.item)));
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", price);
  put(job, text);
}

void equipment(PrintJob &job, const PlanRecord &p) {
  equipment_headings(job);
  subject_starts(job, subject_equipment);
  // Entry 0 always; then each next entry while its quantity is above 0.
  for (int i = 0; i < equipment_slots; ++i) {
    if (i > 0 && p.equipment[i].quantity <= 0) break;
    // Headings leave text_row at 6 and each entry adds one, so a page holds 49 entries, on counts
    // 6 to 54. Testing before an entry prints, not after, means a full last page brings no page of
    // headings alone.
    if (job.text_row >= 55) {
      line_ends(job, job.page_lines - job.text_row);
      job.text_row = 4;
      equipment_headings(job);
    }
    equipment_entry(job, p.equipment[i]);
    ++job.text_row;
    line_ends(job, 1);
  }
  pad_from(job, job.text_row);
}

// The heading of an advisors page, with its four leading line ends.
int advisors_page_start(PrintJob &job) {
  // Unlike text_row in the other sections, this counts the page's real line ends from its top: 4 +
  // 1 + 2 gives the 7 returned.
  int lines = 4;
  line_ends(job, 4);
  heading(job, "Advisors And Or Consultants", 26, 18);
  line_ends(job, 1);
  lines += 1;
  print_spaces(job, 1);
  put(job, "Advisor No");
  print_spaces(job, 4);
  put(job, "Field");
  line_ends(job, 2);
  return lines + 2;
}

void advisors(PrintJob &job, const PlanRecord &p) {
  int count = advisors_in_use(p);
  if (p.advisor_count == 0) return;  // a negative count prints the page and no one
  int lines = advisors_page_start(job);
  subject_starts(job, subject_advisors);
  for (int i = 0; i < count; ++i) {
    const Advisor &a = p.advisors[i];
    print_spaces(job, 5);
    char number[16];
    std::snprintf(number, sizeof number, "%d", i + 1);
    put(job, number);
    // One blank fewer from advisor 10 on keeps the field after 11 characters (5 + 1 + 5 or 5 + 2 +
    // 4). The name then starts after 35, above the title and company.
    print_spaces(job, i + 1 < 10 ? 5 : 4);
    put_field(job, a.specialization);
    print_spaces(job, 24 - field_length(a.specialization));
    put_field(job, a.name);
    line_ends(job, 1);
    print_spaces(job, 35);
    put_field(job, a.title);
    line_ends(job, 1);
    print_spaces(job, 35);
    put_field(job, a.company);
    // The two line ends in this string are part of the 4 lines counted for each advisor.
    put(job, " \n\n");
    lines += 4;
    // From 7 lines, twelve advisors reach 55 and fill the page. A new page starts only when
    // another advisor follows, so the last one never leaves an empty page of headings.
    if (lines >= 55 && i + 1 < count) {
      pad_from(job, lines);
      lines = advisors_page_start(job);
    }
  }
  line_ends(job, 1);
  pad_from(job, lines);
}

// A stream that takes every byte and keeps none.
ssize_t discard(void *, const char *, size_t n) { return static_cast<ssize_t>(n); }

}  // namespace

// Changes the caller's record: the capitalised text is stored back into `text` before it prints.
// text_row and text_col must describe the row printing has reached, and are left at the text's end
// for the caller to go on from.
void print_text(PrintJob &job, TextBlock &text) {
  NarrativeText copy;
  narrative_load(copy, text);
  sentence_caps(copy);
  narrative_store(text, copy);
  for (const char *c = copy; *c; ++c) {
    if (job.text_row >= 60) {
      // The row may be past 60 on entry, as callers add line ends between texts without testing
      // it: row 60 gets 7 line ends and row 62 gets 5. Because the test stands before each
      // character, a text that has ended turns no page.
      line_ends(job, 67 - job.text_row);
      job.text_row = 1;
      print_spaces(job, 70);
      page_mark(job);
      line_ends(job, 1);
      job.text_row = 2;
    }
    // Rows break only at a blank, so a word under way past column 67 is finished first. The blank
    // itself is still printed after the new row's own, so continued rows open with two blanks.
    if (job.text_col > 67 && is_space(static_cast<unsigned char>(*c))) {
      ++job.text_row;
      line_ends(job, 1);
      job.text_col = 1;
      print_spaces(job, 1);
    }
    print_char(job, *c);
    ++job.text_col;
  }
}

// The array and label are prepared before any section, since the first page mark and subject need
// them. The order of the calls fixes the page numbers; without advisors, that subject's entry
// stays 0.
void print_plan_pages(PrintJob &job, PlanRecord &p) {
  std::memset(job.subject_pages, 0, sizeof job.subject_pages);
  std::memcpy(job.page_label, kPageLabel, sizeof kPageLabel);
  plan_summary(job, p);
  management_team(job, p);
  objectives_and_profit(job, p);
  source_of_funds(job, p);
  facilities(job, p);
  equipment(job, p);
  advisors(job, p);
}

// Finds the page numbers by printing the whole plan to a stream that keeps nothing, so they follow
// the same page turns as a real printout. It works on a copy because printing recapitalises the
// narratives. If the stream cannot be opened, every page is 0.
PlanPages plan_subject_pages(const PlanRecord &p, int lines) {
  PlanPages pages = {};
  PlanRecord copy = p;
  cookie_io_functions_t io = {nullptr, discard, nullptr, nullptr};
  PrintJob job(fopencookie(nullptr, "w", io), lines);
  if (!job.printer_stream) return pages;
  print_plan_pages(job, copy);
  std::fclose(job.printer_stream);
  std::copy(std::begin(job.subject_pages), std::end(job.subject_pages), pages.begin());
  return pages;
}
