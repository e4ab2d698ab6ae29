// Where a document may go: the refusal of an output that is the plan, its
// companion, or any plan or financial plan.
#include "plan/document_target.h"

#include <sys/stat.h>

#include <cctype>

#include "plan/companion_file.h"
#include "plan/plan_record.h"
#include "platform/files.h"

namespace {

bool same_file(const struct stat &a, const std::string &path) {
  struct stat b;
  return stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool named_fin(const std::string &path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() <= 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char &c : end) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return end == ".FIN";
}

}  // namespace

std::string document_target_refusal(const std::string &out, const std::string &plan_file) {
  struct stat st;
  if (stat(out.c_str(), &st) != 0) return "";  // a new file (or one a dangling link leads to)
  if (same_file(st, plan_file)) return "it is the plan file '" + plan_file + "' itself";
  std::string companion = companion_file(plan_file);
  if (same_file(st, companion)) return "it is the plan's financial plan '" + companion + "'";
  if (!S_ISREG(st.st_mode)) return "";  // a folder or a device is for the writer to refuse
  if (static_cast<size_t>(st.st_size) == plan_image_size) return "it is a plan file (of a plan's 14,174 bytes)";
  if (named_fin(out) || named_fin(final_target(out))) return "it is a financial plan (a .FIN file)";
  return "";
}
