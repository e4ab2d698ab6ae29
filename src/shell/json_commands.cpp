// planwork export PLANFILE...: each plan as JSON on standard output, in turn.
// planwork import JSONFILE PLANFILE: a plan file from JSON, through the same
// safe save as the program's own.
#include "shell/json_commands.h"
#include "shell/read_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plan/plan_files.h"
#include "plan/plan_json.h"
#include "platform/files.h"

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

}  // namespace

int export_command(int argc, char **argv) {
  const char *usage = "planwork export PLANFILE...";
  std::vector<std::string> args;
  std::string msg;
  if (!operands(argc, argv, 1, args, msg, true)) return usage_error("export", msg, usage);
  int status = 0;
  for (const std::string &file : args) {  // each plan's JSON text in turn
    errno = 0;
    if (!open_plan_from(file)) {
      status = failure("export", "cannot read plan file '" + file + "'" + because(errno));
      continue;
    }
    std::string json = plan_to_json();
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
  errno = 0;
  if (save_plan_to(args[1]) != save_done)
    return failure("import", "cannot write plan file '" + args[1] + "'" + because(errno));
  return 0;
}
