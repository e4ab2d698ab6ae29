// Screen files: found, checked, loaded and their screens drawn onto the page.
#include "screenfile/screenfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/pc.h"
#include "screenfile/screen_record.h"

ScreenFile screen_file{0, {0}, {}, 0, 0, 24, 79, {}, false};
std::string program_dir;

namespace {

// The most a screen file can hold: count, a full index, a full data area.
constexpr size_t kMaxFileBytes = 2 + (max_screens + 1) * 2 + max_screen_data;

// Page size in bytes of each video mode 0-15.
constexpr int kModePageBytes[max_screen_mode + 1] = {2000,  2000,  4000,  4000,  16000, 16000, 16000, 4000,
                                                     32000, 32000, 64000, 64000, 32000, 32000, 64000, 32000};

int mode_page_bytes(int mode) { return mode >= 0 && mode <= max_screen_mode ? kModePageBytes[mode] : 4000; }

void drop_all_screens() {
  screen_file.count = 0;
  screen_file.index.assign(1, 0);
  screen_file.data.clear();
}

int fail_load(int status) {
  drop_all_screens();
  return status;
}

// The DOS error code that stands for a failed open or read.
int dos_error(int err, int fallback) {
  switch (err) {
    case ENOENT:
      return sf_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
      return sf_path_not_found;
    case EMFILE:
    case ENFILE:
      return sf_too_many_open;
    case EACCES:
    case EPERM:
    case EISDIR:
      return sf_access_denied;
    default:
      return fallback;
  }
}

std::string join_dir(const std::string &dir, const std::string &file) {
  if (!dir.empty() && dir.back() == '/') return dir + file;
  return dir + "/" + file;
}


// Opens the first regular file of that name; -1 with the status when none.
int open_first(const std::string &file, int *status) {
  *status = sf_not_found;
  bool reported = false;
  for (const std::string &path : data_file_paths(file)) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO is never waited for
    if (fd < 0) {
      int code = dos_error(errno, sf_access_denied);
      if (!reported && code != sf_not_found && code != sf_path_not_found) {
        *status = code;  // the first reason other than the file not being there
        reported = true;
      }
      continue;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
  }
  return -1;
}

// What a failed open of `file` tells the user, in one row of the page.
std::string problem_text(const std::string &file, int status, bool empty) {
  const char *why = status == sf_not_found || status == sf_path_not_found ? "is not found"
                    : status == sf_access_denied                          ? "may not be read"
                    : status == sf_too_many_open                          ? "cannot be opened"
                    : empty                                               ? "is empty"
                    : status == sf_short_file                             ? "is cut short"
                    : status == sf_bad_file                               ? "is damaged"
                                                                          : "cannot be read";
  return "Screen file " + file + " " + why + ": its screens cannot be shown";
}

// Remembers the outcome of opening `file`; the same problem twice is said once.
int note_open(const std::string &file, int status, bool empty = false) {
  if (status == sf_ok) {
    screen_file.problem.clear();
    return status;
  }
  std::string text = problem_text(file, status, empty);
  if (text != screen_file.problem) {
    screen_file.problem = text;
    screen_file.problem_said = false;
  }
  return status;
}

// The problem not yet said, on row `row` from `column` (0-based), as far as
// the page reaches, in reverse video.
void say_problem(int row, int column) {
  ScreenFile &sf = screen_file;
  if (sf.problem.empty() || sf.problem_said) return;
  sf.problem_said = true;
  if (row < 0 || row >= pc::rows) return;
  for (size_t i = 0; i < sf.problem.size(); ++i) {
    long c = std::max(column, 0) + static_cast<long>(i);
    if (c >= pc::columns) break;
    pc::cell_char(static_cast<int>(c), row) = static_cast<uint8_t>(sf.problem[i]);
    pc::cell_attr(static_cast<int>(c), row) = 0x70;
  }
}

}  // namespace

std::vector<std::string> data_file_paths(const std::string &file) {
  std::vector<std::string> paths = {file};
  if (const char *path = std::getenv("PATH")) {
    std::string_view rest = path;
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      std::string dir(rest.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      if (!dir.empty()) paths.push_back(join_dir(dir, file));
    }
  }
  if (!program_dir.empty()) {
    paths.push_back(join_dir(program_dir, file));
    // An installed program finds its share directory from its own bin/,
    // wherever the tree was installed or unpacked.
    paths.push_back(join_dir(program_dir + "/../share/planwork", file));
  }
  paths.push_back(join_dir(PLANWORK_SHARE_DIR, file));
  return paths;
}

int parse_screen_file(const uint8_t *bytes, size_t size, ScreenFile &out) {
  if (size < 2) return sf_short_file;
  uint16_t count = get_word(bytes);
  if (count > max_screens) return sf_bad_file;
  size_t index_bytes = (static_cast<size_t>(count) + 1) * 2;
  if (size - 2 < index_bytes) return sf_short_file;
  std::vector<uint16_t> index(count + 1);
  for (size_t i = 0; i <= count; ++i) index[i] = get_word(bytes + 2 + i * 2);
  for (size_t i = 0; i < count; ++i)
    if (index[i] > index[i + 1]) return sf_bad_file;
  size_t total = index[count];
  const uint8_t *data = bytes + 2 + index_bytes;
  if (size - 2 - index_bytes < total) return sf_short_file;
  for (size_t i = 0; i < count; ++i)
    if (screen_record_fault(data + index[i], index[i + 1] - index[i])) return sf_bad_file;
  out.count = count;
  out.index = std::move(index);
  out.data.assign(data, data + total);
  return sf_ok;
}

int load_screen_file(const uint8_t *bytes, size_t size) {
  int status = parse_screen_file(bytes, size, screen_file);
  if (status != sf_ok) drop_all_screens();
  else screen_file.problem.clear();  // the set in use is sound
  return status;
}

int open_screen_file(std::string_view name) {
  if (name.empty()) return sf_empty_name;
  std::string file(name.substr(0, name.find('.')));
  file += ".BUF";
  if (file.size() > max_file_name) return sf_name_too_long;
  int status;
  int fd = open_first(file, &status);
  if (fd < 0) return note_open(file, status);
  std::vector<uint8_t> bytes(kMaxFileBytes);
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int code = dos_error(errno, sf_read_fault);
      ::close(fd);
      return note_open(file, fail_load(code));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return note_open(file, load_screen_file(bytes.data(), got), got == 0);
}

namespace {

// show_screen's drawing.
int draw_screen(int row, int column, int number) {
  ScreenFile &sf = screen_file;
  bool drop = number == 0;
  if (drop) {
    if (sf.count == 0) return sf_none_loaded;
    number = sf.count;
  } else if (number < 0 || number > sf.count) {
    return sf_bad_number;
  }
  if (sf.index.size() < static_cast<size_t>(sf.count) + 1) return sf_bad_number;
  size_t begin = sf.index[number - 1], end = sf.index[number];
  if (begin > end || end > sf.data.size() || end - begin < screen_header_size) return sf_bad_file;
  const uint8_t *rec = sf.data.data() + begin;
  size_t size = end - begin;
  ScreenHeader h = read_screen_header(rec);

  // A picture made in a mode of another page size is drawn on a fresh page,
  // as the mode switch to it would leave the screen.
  if (pc::video_mode != 7 && mode_page_bytes(h.mode) != mode_page_bytes(pc::video_mode)) {
    for (int i = 0; i < pc::columns * pc::rows; ++i) {
      pc::page[i * 2] = ' ';
      pc::page[i * 2 + 1] = 0x07;
    }
    pc::blink_enabled = true;
  }

  CellWindow win{std::max<int>(sf.clip_top, 0), std::max<int>(sf.clip_left, 0),
                 std::min<int>(sf.clip_bottom, pc::rows - 1), std::min<int>(sf.clip_right, pc::columns - 1)};
  walk_screen_runs(rec, size, column - 1, row - 1, win, [](bool attr, int c, int r, uint8_t v) {
    (attr ? pc::cell_attr(c, r) : pc::cell_char(c, r)) = v;
  });

  bool whole_screen = sf.clip_top == 0 && sf.clip_left == 0 && sf.clip_bottom == pc::rows - 1 &&
                      sf.clip_right == pc::columns - 1;
  if (h.kind == 1 && row == 1 && column == 1 && whole_screen) {
    if (h.mode_select != 0) pc::blink_enabled = (h.mode_select & 0x20) != 0;
    if (h.border != 0) pc::border_color = h.border;
  }

  if (drop) {
    --sf.count;
    sf.data.resize(begin);
    sf.index.resize(sf.count + 1);
    sf.index[sf.count] = static_cast<uint16_t>(begin);
  }
  return sf_ok;
}

}  // namespace

int show_screen(int row, int column, int number) {
  int status = draw_screen(row, column, number);
  say_problem(row - 1, column - 1);
  return status;
}
