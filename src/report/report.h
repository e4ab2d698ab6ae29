// The typeset plan: a plan made into a document a lender reads, written as
// a PDF or as Markdown.
#pragma once
#include <string>

#include "report/document.h"
#include "report/layout.h"

// The paper of the PDF: US Letter unless changed.
extern PaperSize report_paper;

// The document as Markdown text.
std::string report_markdown(const ReportDocument &doc);

// Writes the document of plan `p` (with its financial plan when one is
// given, and its Sensitivity section under `rules` when they are given) as
// a PDF in `path` (replaced). False with a sentence for the user in `error`.
bool write_report_pdf(const PlanRecord &p, const std::string &path, const Assumptions *financial_plan,
                      std::string &error, const Rules *rules = nullptr);
// The same document as Markdown in `path` (replaced; "-" is standard output).
bool write_report_markdown(const PlanRecord &p, const std::string &path, const Assumptions *financial_plan,
                           std::string &error, const Rules *rules = nullptr);

// The PDF of the plan beside its plan file: PLAN.TXT gives PLAN.pdf in the
// same folder (replaced, unless it is a plan or financial plan:
// document_target_refusal). Returns where it went, or an empty text with a
// sentence in `error`.
std::string write_report_beside(const PlanRecord &p, const std::string &plan_path, const Assumptions *financial_plan,
                                std::string &error, const Rules *rules = nullptr);
