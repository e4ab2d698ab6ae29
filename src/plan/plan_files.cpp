#include "plan/plan_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "entry/entry.h"
#include "plan/plan_record.h"
#include "platform/files.h"
#include "screen/video.h"
#include "shell/shell.h"

char plan_name[80];
char plan_path[80];

namespace {

constexpr std::string_view kExtension = ".TXT";
constexpr int kBlankWidth = 75;  // blanking a row writes this many blanks from column 0

void blank_row(int row) { con_blank(0, row, kBlankWidth); }

// The message of a failed dialog: a cleared screen, one sentence, a key.
void report_failure(const std::string &sentence) {
  clear_page();
  con_at(15, 12, sentence);
  wait_key();
  abort_requested = 1;
}

std::string present_directory() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

std::string with_separators(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The name typed into plan_name, with the extension, back into plan_name.
std::string add_extension() {
  std::string name = std::string(field_text(plan_name)) + std::string(kExtension);
  store_text(plan_name, name);
  return name;
}

enum class DirectoryInput { line, field };

// Shows the present directory and lets the user give another; `dir` is the
// one to use. False when the user abandoned the field with ESC.
bool directory_dialog(DirectoryInput input, std::string &dir) {
  dir = present_directory();
  con_at(21, 15, "Present Drive and Path: " + dir);
  con_at(18, 16, "Is this the correct drive and path? (Y/N) ");
  move_cursor(60, 16);
  if (is_yes(wait_key())) return true;

  blank_row(16);
  for (;;) {
    con_at(25, 16, "Enter Correct Drive and Path: ");
    con_at(8, 17, "NOTE: If path is a Root Directory, just enter Drive Designation");
    move_cursor(55, 16);
    std::string typed;
    if (input == DirectoryInput::line) {
      char line[80];
      line_input(line, sizeof line - 1);
      typed = line;
    } else {
      char field[20];
      line_mode = 1;
      hint_mode = 3;
      field_editor(field, sizeof field);
      if (abort_requested) return false;
      typed = field_text(field);
    }
    for (int row : {15, 16, 17}) blank_row(row);
    con_at(21, 15, "New Drive and Path: " + typed);
    con_at(32, 16, "Correct? (Y/N) ");
    move_cursor(47, 16);
    if (is_yes(wait_key())) {
      show_cursor(0);
      dir = host_path(typed);
      return true;
    }
    blank_row(15);
    blank_row(16);
  }
}

std::string directory_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool write_all(int fd, const char *bytes, size_t n) {
  while (n > 0) {
    ssize_t done = file_ops.write(fd, bytes, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

// A new, empty file in `dir` for the image; -1 when none can be made.
int create_temporary(const std::string &dir, mode_t mode, std::string &name) {
  std::string stem = join_plan_path(dir, ".planwork-" + std::to_string(getpid()) + "-");
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem + std::to_string(attempt) + ".tmp";
    int fd = file_ops.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string host_path(std::string_view typed) {
  std::string path = with_separators(std::string(typed));
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    path.erase(0, 2);
    if (path.empty()) path = "/";
  }
  return path;
}

std::string join_plan_path(const std::string &dir, const std::string &name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

void plan_from_bytes(const void *bytes, size_t n) {
  std::memset(&plan, 0, plan_image_size);
  std::memcpy(&plan, bytes, std::min(n, plan_image_size));
}

bool open_plan_from(const std::string &path) {
  int fd = file_ops.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  static char bytes[plan_image_size];
  size_t got = 0;
  bool ok = true;
  while (got < plan_image_size) {
    ssize_t n = file_ops.read(fd, bytes + got, plan_image_size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  file_ops.close(fd);
  if (ok) plan_from_bytes(bytes, got);
  return ok;
}

int save_plan_to(const std::string &path) {
  // A plan saved over an older one keeps that file's permissions.
  mode_t mode = 0666;
  struct stat old;
  if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;

  std::string temporary;
  int fd = create_temporary(directory_of(path), mode, temporary);
  if (fd < 0) return save_not_created;
  bool ok = write_all(fd, reinterpret_cast<const char *>(&plan), plan_image_size) && file_ops.fsync(fd) == 0;
  if (file_ops.close(fd) != 0) ok = false;
  if (ok && file_ops.rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (ok) return save_done;
  file_ops.unlink(temporary.c_str());
  return save_not_written;
}

void save_plan() {
  show_cursor(1);
  con_at(8, 12, "Please Enter File Name In Which To Save Data. (8 Characters or Less)");
  con_at(33, 13, "(        .TXT)");
  move_cursor(34, 13);
  line_mode = 1;
  hint_mode = 3;
  field_editor(plan_name, 10);
  line_mode = 0;
  hint_mode = 0;
  if (abort_requested) return;
  std::string name = add_extension();

  std::string dir;
  directory_dialog(DirectoryInput::line, dir);
  std::string path = join_plan_path(dir, with_separators(name));
  store_text(plan_path, path);

  int status = save_plan_to(path);
  if (status == save_not_created) report_failure("Cannot Open " + path + ", - Press Any Key To Continue");
  else if (status == save_not_written) report_failure("Cannot Save " + path + ", - Press Any Key To Continue");
}

namespace {

// The open dialog up to the read; open_plan puts the modes back after it.
void open_dialog() {
  con_at(22, 12, "Please Enter File Name ");
  con_at(34, 13, "(        .TXT)");
  move_cursor(35, 13);
  field_editor(plan_name, 10);
  if (abort_requested) return;
  std::string name = add_extension();

  std::string dir;
  if (!directory_dialog(DirectoryInput::field, dir)) return;
  std::string path = join_plan_path(dir, with_separators(name));
  store_text(plan_path, path);
  if (!open_plan_from(path)) report_failure("Cannot Open " + path + ", - Press Any Key To Continue");
}

}  // namespace

void open_plan() {
  clear_page();
  line_mode = 1;
  hint_mode = 3;
  show_cursor(1);
  open_dialog();
  line_mode = 0;
  hint_mode = 0;
}

void erase_plan() {
  clear_page();
  con_at(22, 12, "Please Enter File Name ");
  con_at(34, 13, "(        .TXT)");
  move_cursor(35, 13);
  char typed[76];
  line_input(typed, sizeof typed - 1);
  std::string name = std::string(typed) + std::string(kExtension);
  store_text(plan_path, name);
  std::string path = host_path(name);

  int fd = file_ops.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    report_failure("Cannot Find That File - Press Any Key To Continue");
    return;
  }
  file_ops.close(fd);
  bool deleted = file_ops.unlink(path.c_str()) == 0;
  clear_page();
  con_at(27, 12, deleted ? "File Successfully Deleted" : "File Was Not Deleted");
  con_at(27, 14, "Press Any Key To Continue");
  wait_key();
  clear_page();
}
