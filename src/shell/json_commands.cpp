// planwork export PLANFILE...: each plan as JSON on standard output, in turn.
// planwork import JSONFILE PLANFILE: a plan file from JSON, through the same
// safe save as the program's own. A plan's financial plan (its companion
// file) goes with it under the key "finance".
#include "shell/json_commands.h"
#include "shell/read_text.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "finance/companion.h"
#include "plan/companion_file.h"
#include "plan/plan_files.h"
#include "plan/plan_json.h"
#include "plan/plan_pair.h"
#include "platform/files.h"
#include "platform/visible.h"

namespace {

int usage_error(const char *command, const std::string &msg, const char *usage) {
  std::fprintf(stderr, "planwork: %s: %s\nUsage: %s\n", command, msg.c_str(), usage);
  return 2;
}

int failure(const char *command, const std::string &msg) {
  std::fprintf(stderr, "planwork: %s: %s\n", command, msg.c_str());
  return 1;
}

std::string because(int err) { return err ? std::string(": ") + file_problem(err) : std::string(); }

// The operands after the command's name, none an option: exactly `count` of
// them, or with `at_least`, `count` or more.
bool operands(int argc, char **argv, size_t count, std::vector<std::string> &out, std::string &msg,
              bool at_least = false) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.size() > 1 && a[0] == '-') {
      msg = "unknown option '" + a + "'";
      return false;
    }
    out.push_back(a);
  }
  if (out.size() < count) msg = count == 1 ? "a plan file is needed" : "a JSON file and a plan file are needed";
  else if (out.size() > count && !at_least) msg = "too many operands";
  return out.size() == count || (at_least && out.size() > count);
}

// The plan's JSON text with its financial plan as the last key.
std::string with_finance(const std::string &plan_json, const Assumptions &a) {
  size_t close = plan_json.rfind("\n}");
  if (close == std::string::npos) return plan_json;
  std::string finance = companion_text(a);
  while (!finance.empty() && finance.back() == '\n') finance.pop_back();
  std::string indented;
  for (char c : finance) indented += c == '\n' ? "\n  " : std::string(1, c);
  return plan_json.substr(0, close) + ",\n  \"finance\": " + indented + plan_json.substr(close);
}

}  // namespace

int export_command(int argc, char **argv) {
  const char *usage = "planwork export PLANFILE...";
  std::vector<std::string> args;
  std::string msg;
  if (!operands(argc, argv, 1, args, msg, true)) return usage_error("export", msg, usage);
  make_stdout_visible_on_terminal();
  int status = 0;
  FolderNames folders;  // each folder read once, however many plans it holds
  for (const std::string &file : args) {  // each plan's JSON text in turn
    errno = 0;
    if (!open_plan_from(file)) {
      status = failure("export", "cannot read plan file '" + file + "'" + because(errno));
      continue;
    }
    std::string json = plan_to_json();
    Assumptions finance;
    std::string refusal;
    switch (read_companion(file, plan, finance, refusal, &folders)) {
      case CompanionStatus::read:
        json = with_finance(json, finance);
        break;
      case CompanionStatus::refused:
        status = failure("export", refusal + "; '" + file + "' is exported without its financial plan");
        break;
      case CompanionStatus::absent:
        break;
    }
    if (std::fwrite(json.data(), 1, json.size(), stdout) != json.size() || std::fflush(stdout) != 0)
      return failure("export", "cannot write the JSON text" + because(errno));
  }
  return status;
}

int import_command(int argc, char **argv) {
  const char *usage = "planwork import JSONFILE PLANFILE";
  std::vector<std::string> args;
  std::string msg;
  if (!operands(argc, argv, 2, args, msg)) return usage_error("import", msg, usage);
  std::string text;
  int err = 0;
  if (!read_text(args[0], text, err)) return failure("import", "cannot read '" + args[0] + "'" + because(err));
  std::string refusal;
  if (!plan_from_json(text, refusal)) return failure("import", refusal);
  int year, month;
  month_after_today(year, month);
  Assumptions finance;
  FinanceMember member = companion_in_json(text, plan, year, month, finance, refusal);
  if (member == FinanceMember::refused) return failure("import", refusal);
  std::string companion = companion_file(args[1]);
  errno = 0;
  if (member == FinanceMember::read) {
    // The plan and its financial plan as one: both new, or both as they were.
    if (save_plan_pair(args[1], &plan, plan_image_size, companion, companion_text(finance)) != save_done)
      return failure("import", "cannot write plan file '" + args[1] + "' and its financial plan '" + companion + "'" +
                                   because(errno));
    return 0;
  }
  if (save_plan_to(args[1]) != save_done)
    return failure("import", "cannot write plan file '" + args[1] + "'" + because(errno));
  if (::access(companion.c_str(), F_OK) == 0) {
    std::fprintf(stderr, "planwork: import: the JSON text holds no financial plan; '%s' is left as it was\n",
                 companion.c_str());
  }
  return 0;
}
