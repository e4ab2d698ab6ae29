// Making the typeset plan and writing it to its file.
#include "report/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "plan/document_target.h"
#include "platform/files.h"
#include "report/pdf_render.h"

extern char **environ;

namespace {

// Writes `bytes` to `path` (standard output for "-"). False with the reason.
// A file in the way that is not a regular one (a device, a FIFO) is written
// into, never waited for (a FIFO nobody reads is a failure) and never
// removed: only a regular file, or one made here, is removed again when the
// write fails.
bool write_bytes(const std::string &path, const std::string &bytes, std::string &error) {
  if (path == "-") {
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
    if (!ok) error = "cannot write '-': " + std::string(std::strerror(errno ? errno : EIO));
    return ok;
  }
  struct stat st;
  bool regular = stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot write '" + path + "': " + (errno == ENXIO ? "a FIFO no one reads" : std::strerror(errno));
    return false;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // opened without waiting; written as any file
  bool ok = write_all(fd, bytes.data(), bytes.size());
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) {
    error = "cannot write '" + path + "': " + std::strerror(err);
    if (regular) ::unlink(path.c_str());
  }
  return ok;
}

constexpr const char *kNoPandoc = "DOCX files are made by pandoc (Debian package pandoc), which is not installed";

// Runs pandoc on the Markdown file `from`, writing the DOCX file `to`. Every
// table is sized by its separator's dashes: pandoc does that for a table
// wider than --columns, so the columns are set narrow.
bool run_pandoc(const std::string &from, const std::string &to, std::string &error) {
  const char *argv[] = {"pandoc", "--from", "markdown", "--to", "docx", "--columns", "20",
                        "--output", to.c_str(), from.c_str(), nullptr};
  pid_t child = 0;
  int spawned = posix_spawnp(&child, "pandoc", nullptr, nullptr, const_cast<char **>(argv), environ);
  if (spawned != 0) {
    error = spawned == ENOENT ? kNoPandoc : std::string("cannot run pandoc: ") + std::strerror(spawned);
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = "pandoc could not make '" + to + "'" +
          (WIFEXITED(status) ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")" : " (it was stopped)");
  return false;
}

}  // namespace

bool prepare_report(const PlanRecord &plan, const Assumptions *financial_plan, const std::string &rules_path,
                    bool check, ReportBasis &out, std::string &error) {
  if (financial_plan) compute_forecast(*financial_plan, plan, out.forecast);
  out.checked = false;
  out.rules_problem.clear();
  if (!financial_plan && !check) return true;
  if (!load_rules(rules_path, out.rules, out.rules_problem)) {
    if (!check) return true;
    error = out.rules_problem;
    return false;
  }
  out.findings = check_plan(plan, financial_plan, financial_plan ? &out.forecast : nullptr, out.rules);
  out.checked = true;
  return true;
}

ReportDocument report_document(const PlanRecord &plan, const Assumptions *financial_plan, const ReportBasis &basis) {
  ReportInputs in{plan, report_date()};
  if (financial_plan) {
    in.assumptions = financial_plan;
    in.forecast = &basis.forecast;
  }
  if (financial_plan && basis.checked) {
    in.rules = &basis.rules;
    in.findings = &basis.findings;
  }
  return build_document(in);
}

bool write_report_pdf(const std::string &path, const ReportDocument &doc, const PaperSize &paper, std::string &error) {
  ReportFonts fonts;
  if (!find_report_fonts(fonts, error)) return false;
  std::string bytes = report_pdf(doc, paper, fonts, error);
  return !bytes.empty() && write_bytes(path, bytes, error);
}

bool write_report_markdown(const std::string &path, const ReportDocument &doc, std::string &error) {
  return write_bytes(path, report_markdown(doc) + "\n", error);
}

bool write_report_docx(const std::string &path, const ReportDocument &doc, std::string &error) {
  // The Markdown for pandoc goes beside the Word file, where it is to be
  // written, and is removed again.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::string name = (folder / ".planwork-report-XXXXXX.md").string();
  int fd = mkstemps(name.data(), 3);
  if (fd < 0) {
    error = std::string("cannot make a scratch file for pandoc: ") + std::strerror(errno);
    return false;
  }
  ::close(fd);
  bool ok = write_report_markdown(name, doc, error) && run_pandoc(name, path, error);
  std::remove(name.c_str());
  return ok;
}

std::string write_report_beside(const PlanRecord &plan, const std::string &plan_path, const Assumptions *financial_plan,
                                std::string &error) {
  ReportBasis basis;
  if (!prepare_report(plan, financial_plan, "", false, basis, error)) return {};
  std::filesystem::path out(plan_path);
  out.replace_extension(".pdf");
  if (std::string why = document_target_refusal(out.string(), plan_path); !why.empty()) {
    error = "cannot write the document to '" + out.string() + "': " + why;
    return "";
  }
  return write_report_pdf(out.string(), report_document(plan, financial_plan, basis), paper_letter, error)
             ? out.string()
             : std::string();
}
