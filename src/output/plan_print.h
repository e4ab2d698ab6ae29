// The printed plan: up to seven sections on pages made by counting lines.
#pragma once
#include <array>
#include <cstdint>

#include "output/print_job.h"
#include "plan/plan_record.h"

// The pages of plan `p`, written into `job` with its page length, page
// marks from 1 and the subjects' start pages kept in the job. The printed
// narratives take their capitals in `p` (sentence_caps).
void print_plan_pages(PrintJob &job, PlanRecord &p);
// A narrative of the plan, word-wrapped from the job's text_row and
// text_col, with a continuation page when text_row reaches 60.
void print_text(PrintJob &job, TextBlock &text);

// The page on which each table-of-contents subject of `p` starts when it is
// printed with `lines` lines per page; nothing is printed and `p` is left
// as it is.
using PlanPages = std::array<int16_t, contents_slots>;
PlanPages plan_subject_pages(const PlanRecord &p, int lines);
