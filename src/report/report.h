// The typeset plan: the plan made into a document a lender reads, written
// as a PDF, as Markdown, or as a word-processor file through pandoc.
#pragma once
#include <string>
#include <vector>

#include "report/document.h"
#include "report/layout.h"

// What a document is made from besides the plan: the forecast of its
// financial plan, and the lending rules and the plan check's findings.
struct ReportBasis {
  Forecast forecast;
  Rules rules;
  std::vector<Finding> findings;
  bool checked = false;     // the rules were read and the check run
  std::string rules_problem;  // why they could not be read, when that did not stop the document
};

// Computes the forecast of `financial_plan` for `plan` and, when the plan
// has a financial plan or `check` asks for it, reads the rules (`rules_path`,
// or RULES.JSON where the screen files are when it is empty) and runs the
// whole check. False with a sentence in `error` when `check` asks for the
// rules and they cannot be read; without `check` the document is made all
// the same, without its loan summary and Sensitivity section, and
// `rules_problem` says why.
bool prepare_report(const PlanRecord &plan, const Assumptions *financial_plan, const std::string &rules_path,
                    bool check, ReportBasis &out, std::string &error);
// The document of the plan, dated as report_date() says.
ReportDocument report_document(const PlanRecord &plan, const Assumptions *financial_plan, const ReportBasis &basis);

// The document as Markdown text: a YAML metadata block, then the document.
std::string report_markdown(const ReportDocument &doc);

// The document written to `path` (replaced; "-" is standard output for
// Markdown): a PDF on `paper`, Markdown, or a DOCX file made from the
// Markdown by pandoc. False with a sentence for the user in `error`.
bool write_report_pdf(const std::string &path, const ReportDocument &doc, const PaperSize &paper, std::string &error);
bool write_report_markdown(const std::string &path, const ReportDocument &doc, std::string &error);
bool write_report_docx(const std::string &path, const ReportDocument &doc, std::string &error);

// The PDF of the plan beside its plan file: PLAN.TXT gives PLAN.pdf in the
// same folder (replaced, unless it is a plan or financial plan:
// document_target_refusal). Returns where it went, or an empty text with a
// sentence in `error`.
std::string write_report_beside(const PlanRecord &plan, const std::string &plan_path, const Assumptions *financial_plan,
                                std::string &error);
