// The companion file beside the plan file: where it is, reading it and
// saving it.
#include "plan/companion_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "finance/companion.h"
#include "plan/plan_files.h"
#include "plan/plan_pair.h"

// Derives the companion's path from the plan's and moves the assumptions between that file and
// memory. Reading settles the path through companion_file, loads the text up to a size limit and
// parses it against the plan, with next month as the default start. Saving turns the assumptions
// into text and writes it to the path companion_file gives.
std::string companion_path(const std::string &plan_file) {
  size_t slash = plan_file.rfind('/');
  size_t base = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = plan_file.rfind('.');
  // A dot in a folder name or at the start of the file name begins no extension: "a.b/plan"
  // becomes "a.b/plan.FIN".
  if (dot == std::string::npos || dot <= base) return plan_file + ".FIN";
  // One lower-case letter is enough: "plan.Txt" gives "plan.fin", while "plan.123" gives
  // "plan.FIN".
  bool lower = false;
  for (size_t i = dot + 1; i < plan_file.size(); ++i)
    if (plan_file[i] >= 'a' && plan_file[i] <= 'z') lower = true;
  return plan_file.substr(0, dot) + (lower ? ".fin" : ".FIN");
}

std::string companion_file(const std::string &plan_file, FolderNames *folders) {
  std::string path = companion_path(plan_file);
  return folders ? folders->matching(path) : matching_plan_file(path);
}

void month_after_today(int &year, int &month) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0, so the sum is next month counted from 0. December 2024 gives 2024 * 12 +
  // 11 + 1 = 24300, hence year 2025 and month 1.
  int next = (local.tm_year + 1900) * 12 + local.tm_mon + 1;
  year = next / 12;
  month = next % 12 + 1;
}

bool companion_from_text(std::string_view text, const PlanRecord &plan, Assumptions &out, std::string &error) {
  int year, month;
  month_after_today(year, month);
  return parse_companion(text, plan, year, month, out, error);
}

CompanionStatus read_companion(const std::string &plan_file, const PlanRecord &plan, Assumptions &out,
                               std::string &error, FolderNames *folders) {
  complete_pair(plan_file);  // a companion written with its plan and cut off half way
  std::string path = companion_file(plan_file, folders);
  std::string text;
  // Cleared so that a failure which sets no errno is reported without a stale reason.
  errno = 0;
  if (!read_whole_file(path, text, companion_size_max)) {
    int err = errno;
    if (err == ENOENT) return CompanionStatus::absent;
    error = "cannot read " + path + (err == EFBIG ? std::string(": larger than a companion file can be")
                                     : err ? ": " + std::string(file_problem(err)) : std::string());
    return CompanionStatus::refused;
  }
  std::string why;
  if (!companion_from_text(text, plan, out, why)) {
    error = path + ": " + why;
    return CompanionStatus::refused;
  }
  return CompanionStatus::read;
}

int save_companion(const std::string &plan_file, const Assumptions &a, std::string *not_kept) {
  std::string text = companion_text(a);
  return save_bytes_to(companion_file(plan_file), text.data(), text.size(), companion_kept_as, not_kept);
}
