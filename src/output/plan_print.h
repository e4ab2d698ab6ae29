// The printed plan: up to seven sections on pages made by counting lines.
#pragma once
#include <cstdint>

#include "plan/plan_record.h"

extern int16_t page_number;   // the number the next page mark carries
extern char page_label[12];   // "Page " and, while a mark is written, its number

// The whole job: printer_open, the pages, and the close of printer_stream.
void print_plan();
// The pages of the plan, written to printer_stream with page_lines as the
// page length. The menu's job and `planwork print` both run this.
void print_plan_pages();
// A narrative of the plan, word-wrapped from text_row and text_col, with a
// continuation page when text_row reaches 60.
void print_text(TextBlock &text);
