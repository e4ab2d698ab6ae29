// The companion file NAME.FIN beside the plan file NAME.TXT: the financial
// plan's assumptions, read with every rule checked and saved through the
// same safe save as plans.
#pragma once
#include <string>
#include <string_view>

#include "finance/finance.h"
#include "plan/plan_files.h"
#include "plan/plan_record.h"

// The companion's path: the plan file's, its extension (if any) replaced by
// ".FIN" (".fin" when the plan's extension is lower case).
std::string companion_path(const std::string &plan_file);
// The companion file found as plan files are: companion_path when there is a
// file of that name, else one beside it whose name matches ignoring case,
// else companion_path (for a new file). Reading and saving go to it. A run
// over many plans passes its `folders`, so that each folder is read once.
std::string companion_file(const std::string &plan_file, FolderNames *folders = nullptr);

enum class CompanionStatus { absent, read, refused };

// The companion of `plan_file`, checked against `plan`'s lists. absent: there
// is no such file. refused: `error` is one line naming the field and the
// rule, or saying why the file cannot be read; `out` is then unchanged.
CompanionStatus read_companion(const std::string &plan_file, const PlanRecord &plan, Assumptions &out,
                               std::string &error, FolderNames *folders = nullptr);
// Companion text read as a companion file is (a start not given is the
// month after today).
bool companion_from_text(std::string_view text, const PlanRecord &plan, Assumptions &out, std::string &error);
// Writes the companion of `plan_file` (save_done, save_not_created or
// save_not_written, as save_plan_to; `not_kept` as save_bytes_to).
int save_companion(const std::string &plan_file, const Assumptions &a, std::string *not_kept = nullptr);

// The month after today, the start of a forecast that names none.
void month_after_today(int &year, int &month);

// The longest companion file read.
inline constexpr size_t companion_size_max = 1 << 20;
