// The printed plan: its seven sections, paginated by counting lines.
#include "output/plan_print.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "entry/text_format.h"
#include "output/finance_print.h"
#include "output/narrative.h"
#include "output/printer.h"
#include "plan/companion_file.h"
#include "plan/plan_dialogs.h"
#include "screen/page.h"
#include "screen/video.h"

int16_t page_number = 1;
char page_label[12] = "Page ";
int16_t printed_subject_page[contents_slots];

namespace {

// The table-of-contents subjects the printed plan holds.
enum PrintedSubject {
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
void subject_starts(PrintedSubject s) { printed_subject_page[s] = static_cast<int16_t>(page_number - 1); }

constexpr char kPageLabel[] = "Page ";

void put(std::string_view text) { std::fwrite(text.data(), 1, text.size(), printer_stream); }

template <size_t N>
void put_field(const char (&field)[N]) {
  put(field_text(field));
}

template <size_t N>
int field_length(const char (&field)[N]) {
  return static_cast<int>(field_text(field).size());
}

void line_ends(int n) {
  for (int i = 0; i < n; ++i) std::fputc('\n', printer_stream);
}

// Line ends while a count from `from` is below page_lines.
void pad_from(int from) { line_ends(page_lines - from); }

void page_mark() {
  std::snprintf(page_label + 5, sizeof page_label - 5, "%d", page_number);
  put(page_label);
  std::memcpy(page_label, kPageLabel, sizeof kPageLabel);
  ++page_number;
}

void heading(std::string_view title, int before, int after) {
  print_spaces(before);
  put(title);
  print_spaces(after);
  page_mark();
}

// A section's first page: the count starts at 4 on the heading line, and
// an empty line follows it.
void section_start(std::string_view title, int before, int after) {
  text_row = 4;
  heading(title, before, after);
  line_ends(2);
  text_row += 2;
}

bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void plan_summary() {
  line_ends(2);
  print_spaces(34);
  text_row = 2;
  page_number = 1;
  put("PLAN SUMMARY");
  print_spaces(25);
  page_mark();
  subject_starts(subject_business_purpose);
  line_ends(2);
  text_row = 4;

  print_spaces(5);
  put_field(plan.business_name);
  line_ends(1);
  text_row = 5;
  print_spaces(5);
  switch (plan.structure) {
    case 1:
      put("A Corporation, incorporated in the state of ");
      put_field(plan.state);
      line_ends(2);
      text_row += 2;
      break;
    case 2:
      put("A Limited Partnership registered in the state of ");
      put_field(plan.state);
      line_ends(1);
      text_row += 1;
      print_spaces(5);
      put("The managing partner is ");
      put_field(plan.managing_partner);
      line_ends(1);
      text_row += 1;
      print_spaces(5);
      put("Note: See Management Team and Biographies");
      line_ends(2);
      text_row += 2;
      break;
    case 3:
      put("A Sole Proprietorship");
      line_ends(2);
      text_row += 2;
      break;
    default:
      break;
  }

  print_spaces(5);
  put("The mission of the business is ");
  text_col = 36;
  print_text(plan.mission);
  // Ending at column 60 or 66, the mission takes the rule of 61 to 65: the
  // connective then never runs the line past column 80.
  if (text_col < 60) {
    put("  More specifically, ");
    text_col += 20;
  } else if (text_col <= 66) {
    put(" More");
    line_ends(1);
    ++text_row;
    print_spaces(1);
    put("specifically ");
    text_col = 15;
  } else {
    line_ends(1);
    ++text_row;
    put("  More specifically ");
    text_col = 19;
  }
  print_text(plan.mission_detail);

  line_ends(2);
  text_row += 2;
  print_spaces(5);
  put("This will be accomplished in part by the marketing strategy. The Company");
  line_ends(1);
  ++text_row;
  print_spaces(2);
  put("plans ");
  text_col = 7;
  print_text(plan.marketing_plans);

  line_ends(2);
  text_row += 2;
  print_spaces(5);
  subject_starts(subject_uniqueness);
  put("This situation is unique because ");
  text_col = 38;
  print_text(plan.uniqueness);
  pad_from(text_row);
}

void management_team() {
  section_start("Management Team", 33, 23);
  subject_starts(subject_management_team);
  print_spaces(1);
  put("It is anticipated the following people will be part of the management team:");
  line_ends(1);
  ++text_row;
  print_spaces(70);
  put("Percent");
  line_ends(1);
  ++text_row;
  print_spaces(15);
  put("Name");
  print_spaces(21);
  put("Function(s)");
  print_spaces(18);
  put("Ownership");
  line_ends(2);
  text_row += 2;
  for (int i = 0; i < team_slots; ++i) {
    const TeamMember &m = plan.team[i];
    if (slot_empty(m.name)) continue;
    if (i > 0) {
      line_ends(1);
      ++text_row;
    }
    print_spaces(5);
    put_field(m.name);
    print_spaces(32 - field_length(m.name));
    put_field(m.functions);
    print_spaces(35 - field_length(m.functions));
    put_field(m.ownership);
  }
  pad_from(text_row - 2);
}

// One year's profit or loss: the label, the blanks that bring the amount to
// column 46 (a loss's minus to column 45), the amount.
void profit_line(std::string_view label, int blanks, const char (&amount)[9]) {
  print_spaces(25);
  put(label);
  print_spaces(amount[0] == '-' ? blanks - 1 : blanks);
  put_field(amount);
}

void objectives_and_profit() {
  section_start("Management Objectives", 30, 20);
  subject_starts(subject_management_objectives);
  print_spaces(5);
  put("The objective of the management team is ");
  text_col = 43;
  print_text(plan.management_objectives);
  line_ends(2);
  text_row += 2;
  print_spaces(5);
  subject_starts(subject_profit);
  put("Strict adherence to this business plan, yet allowing for adjustment");
  line_ends(1);
  ++text_row;
  print_spaces(1);
  put("as needed, will yield the following results:");
  line_ends(2);
  text_row += 2;
  print_spaces(40);
  put("Profit or (-) Loss");
  line_ends(1);
  ++text_row;
  profit_line("First Year     $", 5, plan.profit[0]);
  line_ends(1);
  ++text_row;
  profit_line("Second Year", 10, plan.profit[1]);
  line_ends(1);
  ++text_row;
  profit_line("Third Year", 11, plan.profit[2]);
  ++text_row;
  line_ends(1);
  pad_from(text_row - 2);
}

void source_of_funds() {
  section_start("Source Of Funds", 33, 23);
  subject_starts(subject_funding);
  print_spaces(5);
  put("Sources of the necessary funds for financing the business are as follows:");
  for (int i = 0; i < fund_slots; ++i) {
    const FundSource &f = plan.funds[i];
    if (slot_empty(f.source)) continue;
    int ends = i == 0 ? 2 : 1;
    line_ends(ends);
    text_row += ends;
    print_spaces(10);
    put_field(f.source);
    print_spaces(45 - field_length(f.source));
    put_field(f.amount);
  }
  line_ends(4);
  text_row += 4;
  print_spaces(40);
  put("Total Funds:");
  print_spaces(3);
  put_field(plan.total_funding);
  pad_from(text_row - 2);
}

void facilities() {
  print_spaces(30);
  put("Facility Requirements");
  print_spaces(20);
  page_mark();
  subject_starts(subject_facilities);
  text_row = 4;
  text_col = 5;
  line_ends(2);
  print_spaces(5);
  print_text(plan.facilities);
  pad_from(text_row);
}

void equipment_headings() {
  heading("Types Or Items Of Equipment", 26, 18);
  line_ends(1);
  text_row = 5;
  print_spaces(1);
  put("Quantity");
  print_spaces(19);
  put("Item");
  print_spaces(18);
  put("Price Each $");
  line_ends(1);
  text_row = 6;
}

void equipment_entry(const EquipmentItem &e) {
  char number[16];
  int length = std::snprintf(number, sizeof number, "%d", e.quantity);
  print_spaces(8 - length);
  put(number);
  print_spaces(5);
  put_field(e.item);
  double price = e.unit_price;
  print_spaces((54 - digit_count(price)) - (13 + field_length(e.item)));
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", price);
  put(text);
}

void equipment() {
  equipment_headings();
  subject_starts(subject_equipment);
  // Entry 0 always; then each next entry while its quantity is above 0.
  for (int i = 0; i < equipment_slots; ++i) {
    if (i > 0 && plan.equipment[i].quantity <= 0) break;
    if (text_row >= 55) {
      line_ends(page_lines - text_row);
      text_row = 4;
      equipment_headings();
    }
    equipment_entry(plan.equipment[i]);
    ++text_row;
    line_ends(1);
  }
  pad_from(text_row);
}

// The heading of an advisors page, with its four leading line ends.
int advisors_page_start() {
  int lines = 4;
  line_ends(4);
  heading("Advisors And Or Consultants", 26, 18);
  line_ends(1);
  lines += 1;
  print_spaces(1);
  put("Advisor No");
  print_spaces(4);
  put("Field");
  line_ends(2);
  return lines + 2;
}

void advisors() {
  int count = advisors_in_use();
  if (count == 0) return;
  int lines = advisors_page_start();
  subject_starts(subject_advisors);
  for (int i = 0; i < count; ++i) {
    const Advisor &a = plan.advisors[i];
    print_spaces(5);
    char number[16];
    std::snprintf(number, sizeof number, "%d", i + 1);
    put(number);
    print_spaces(i + 1 < 10 ? 5 : 4);
    put_field(a.specialization);
    print_spaces(24 - field_length(a.specialization));
    put_field(a.name);
    line_ends(1);
    print_spaces(35);
    put_field(a.title);
    line_ends(1);
    print_spaces(35);
    put_field(a.company);
    put(" \n\n");
    lines += 4;
    if (lines >= 55 && i + 1 < count) {
      pad_from(lines);
      lines = advisors_page_start();
    }
  }
  line_ends(1);
  pad_from(lines);
}

// A stream that takes every byte and keeps none.
ssize_t discard(void *, const char *, size_t n) { return static_cast<ssize_t>(n); }

}  // namespace

void print_text(TextBlock &text) {
  NarrativeText copy;
  narrative_load(copy, text);
  sentence_caps(copy);
  narrative_store(text, copy);
  for (const char *p = copy; *p; ++p) {
    if (text_row >= 60) {
      line_ends(67 - text_row);
      text_row = 1;
      print_spaces(70);
      page_mark();
      line_ends(1);
      text_row = 2;
    }
    if (text_col > 67 && is_space(static_cast<unsigned char>(*p))) {
      ++text_row;
      line_ends(1);
      text_col = 1;
      print_spaces(1);
    }
    std::fputc(*p, printer_stream);
    ++text_col;
  }
}

void print_plan_pages() {
  std::memset(printed_subject_page, 0, sizeof printed_subject_page);
  std::memcpy(page_label, kPageLabel, sizeof kPageLabel);
  plan_summary();
  management_team();
  objectives_and_profit();
  source_of_funds();
  facilities();
  equipment();
  advisors();
}

void plan_subject_pages(const PlanRecord &p, int lines, int16_t pages[contents_slots]) {
  PlanRecord kept_plan = plan;
  std::FILE *kept_stream = printer_stream;
  int16_t kept_lines = page_lines, kept_row = text_row, kept_col = text_col, kept_number = page_number;
  char kept_label[sizeof page_label];
  std::memcpy(kept_label, page_label, sizeof page_label);
  int16_t kept_pages[contents_slots];
  std::memcpy(kept_pages, printed_subject_page, sizeof kept_pages);

  plan = p;
  page_lines = static_cast<int16_t>(lines + 2);
  cookie_io_functions_t io = {nullptr, discard, nullptr, nullptr};
  printer_stream = fopencookie(nullptr, "w", io);
  if (printer_stream) {
    print_plan_pages();
    std::fclose(printer_stream);
    std::memcpy(pages, printed_subject_page, sizeof printed_subject_page);
  } else {
    std::memset(pages, 0, sizeof printed_subject_page);
  }

  plan = kept_plan;
  printer_stream = kept_stream;
  page_lines = kept_lines;
  text_row = kept_row;
  text_col = kept_col;
  page_number = kept_number;
  std::memcpy(page_label, kept_label, sizeof page_label);
  std::memcpy(printed_subject_page, kept_pages, sizeof kept_pages);
}

void print_plan() {
  // The plan's financial plan, when its companion file is there; one that
  // cannot be read is said, and the plan prints without it.
  Assumptions finance;
  std::string refusal;
  CompanionStatus companion = plan_path[0] ? read_companion(std::string(field_text(plan_path)), plan, finance, refusal)
                                           : CompanionStatus::absent;
  if (companion == CompanionStatus::refused) {
    clear_page();
    con_at(10, 10, "The Financial Plan Cannot Be Read And Will Not Be Printed:");
    con_at(1, 12, refusal.size() > 78 ? refusal.substr(0, 78) : refusal);
    con_at(27, 14, "Press Any Key To Continue");
    wait_key();
  }
  clear_page();
  if (!printer_open()) return;
  print_plan_and_finance(companion == CompanionStatus::read ? &finance : nullptr);
  printer_close();
}
