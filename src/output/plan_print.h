// The printed plan: up to seven sections on pages made by counting lines.
#pragma once
#include <cstdint>

#include "plan/plan_record.h"

extern int16_t page_number;   // the number the next page mark carries
extern char page_label[12];   // "Page " and, while a mark is written, its number

// The page on which each table-of-contents subject starts, written by every
// run of print_plan_pages: the page of the last page mark before the
// subject's first line; 0 for a subject the printed plan does not hold.
extern int16_t printed_subject_page[contents_slots];

// The whole job: printer_open, the pages, and the close of printer_stream.
void print_plan();
// The pages of the plan, written to printer_stream with page_lines as the
// page length. The menu's job and `planwork print` both run this.
void print_plan_pages();
// A narrative of the plan, word-wrapped from text_row and text_col, with a
// continuation page when text_row reaches 60.
void print_text(TextBlock &text);
// The start pages of the subjects of `p` printed with `lines` lines per
// page, into `pages`, without printing anything: the program's plan, the
// printer stream and the print counters are left as they were.
void plan_subject_pages(const PlanRecord &p, int lines, int16_t pages[contents_slots]);
