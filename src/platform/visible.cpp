// Control characters as visible stand-ins, for text and streams bound for a terminal.
#include "platform/visible.h"

#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kControlPictures = 0x2400;  // U+2400 + code for C0, U+2421 for DEL

// The length of the UTF-8 sequence a lead byte begins; 0 for a byte that
// begins none.
size_t sequence_length(unsigned char b) {
  return b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
}

// Where an unfinished UTF-8 sequence begins at the end of `text`: its size
// when it is complete.
size_t complete_part(std::string_view text) {
  size_t n = text.size();
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    auto b = static_cast<unsigned char>(text[n - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    size_t len = sequence_length(b);
    return len > back ? n - back : n;
  }
  return n;
}

}  // namespace

std::string json_escaped_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) {
      out += c;
      continue;
    }
    static const char kHex[] = "0123456789ABCDEF";
    out += "\\u00";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

namespace {

struct VisibleSink {
  int fd;
  std::string carry;  // the start of a character the next write finishes
  bool owned = true;  // made by visible_stream, so its close deletes it
};

bool write_fd(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t w = ::write(fd, bytes.data(), bytes.size());
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(w));
  }
  return true;
}

ssize_t sink_write(void *cookie, const char *bytes, size_t n) {
  auto *s = static_cast<VisibleSink *>(cookie);
  s->carry.append(bytes, n);
  size_t done = complete_part(s->carry);
  bool ok = write_fd(s->fd, visible_text(std::string_view(s->carry).substr(0, done)));
  s->carry.erase(0, done);
  return ok ? static_cast<ssize_t>(n) : 0;
}

int sink_close(void *cookie) {
  auto *s = static_cast<VisibleSink *>(cookie);
  bool ok = write_fd(s->fd, visible_text(s->carry));
  s->carry.clear();
  if (s->owned) delete s;
  return ok ? 0 : -1;
}

}  // namespace

std::string visible_text(std::string_view text, bool keep_line_ends) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    auto b = static_cast<unsigned char>(text[0]);
    if (b >= 0x20 && b < 0x7F) {  // the common case, as it is
      out += static_cast<char>(b);
      text.remove_prefix(1);
      continue;
    }
    char32_t cp = cp437::next_utf8(text);
    if (cp == '\n' && keep_line_ends) out += '\n';
    else if (cp < 0x20) cp437::append_utf8(out, kControlPictures + cp);
    else if (cp == 0x7F) cp437::append_utf8(out, kControlPictures + 0x21);
    else if ((cp >= 0x80 && cp < 0xA0) || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF)
      cp437::append_utf8(out, kReplacement);
    else cp437::append_utf8(out, cp);
  }
  return out;
}

std::FILE *visible_stream(int fd) {
  auto *sink = new VisibleSink{fd, {}};
  std::FILE *stream = fopencookie(sink, "w", {nullptr, sink_write, nullptr, sink_close});
  if (!stream) delete sink;
  return stream;
}

namespace {

// The streams that stand in for standard error and output live as long as
// the program, which never closes them: their sinks are not on the heap.
std::FILE *lasting_visible_stream(int fd) {
  static VisibleSink sinks[2] = {{STDOUT_FILENO, {}, false}, {STDERR_FILENO, {}, false}};
  VisibleSink *sink = &sinks[fd == STDERR_FILENO];
  return fopencookie(sink, "w", {nullptr, sink_write, nullptr, sink_close});
}

}  // namespace

void make_stderr_visible() {
  std::FILE *stream = lasting_visible_stream(STDERR_FILENO);
  if (!stream) return;
  setvbuf(stream, nullptr, _IONBF, 0);  // as standard error: nothing waits in a buffer
  stderr = stream;
}

void make_stdout_visible_on_terminal() {
  if (!isatty(STDOUT_FILENO)) return;
  std::fflush(stdout);
  if (std::FILE *stream = lasting_visible_stream(STDOUT_FILENO)) stdout = stream;
}
