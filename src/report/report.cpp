// Making the typeset plan and writing it to its file.
#include "report/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "plan/document_target.h"
#include "report/pdf_render.h"

PaperSize report_paper = paper_letter;

namespace {

// Writes `bytes` to `path` (standard output for "-"). False with the reason.
bool write_bytes(const std::string &path, const std::string &bytes, std::string &error) {
  bool to_stdout = path == "-";
  std::FILE *f = to_stdout ? stdout : std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (to_stdout ? std::fflush(f) == 0 : std::fclose(f) == 0) && ok;
  if (!ok) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    if (!to_stdout) std::remove(path.c_str());
  }
  return ok;
}

}  // namespace

bool write_report_pdf(const PlanRecord &p, const std::string &path, const Assumptions *financial_plan,
                      std::string &error, const Rules *rules) {
  ReportFonts fonts;
  if (!find_report_fonts(fonts, error)) return false;
  std::string bytes = report_pdf(build_document(p, report_date(), financial_plan, rules), report_paper, fonts, error);
  return !bytes.empty() && write_bytes(path, bytes, error);
}

bool write_report_markdown(const PlanRecord &p, const std::string &path, const Assumptions *financial_plan,
                           std::string &error, const Rules *rules) {
  return write_bytes(path, report_markdown(build_document(p, report_date(), financial_plan, rules)) + "\n", error);
}

std::string write_report_beside(const PlanRecord &p, const std::string &plan_path, const Assumptions *financial_plan,
                                std::string &error, const Rules *rules) {
  std::filesystem::path out(plan_path);
  out.replace_extension(".pdf");
  if (std::string why = document_target_refusal(out.string(), plan_path); !why.empty()) {
    error = "cannot write the document to '" + out.string() + "': " + why;
    return "";
  }
  return write_report_pdf(p, out.string(), financial_plan, error, rules) ? out.string() : std::string();
}
