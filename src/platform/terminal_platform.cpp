// The terminal backend. It opens the terminal (/dev/tty, whatever standard
// input and output are), reads its description from terminfo, sets its modes
// and sends its start-up strings itself; the page is drawn by TermWriter and
// keys are read as raw bytes and decoded by KeyDecoder. Every way out,
// signals and crashes included, puts the terminal back as it was.
#include "platform/terminal_platform.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/keydecode.h"
#include "platform/keys.h"
#include "platform/pc.h"
#include "platform/script_platform.h"
#include "platform/sound.h"
#include "platform/term_writer.h"
#include "platform/view_rows.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultEscDelayMs = 25;
// The smallest terminal the page is shown on: one row short of it is enough.
constexpr int kMinColumns = pc::columns, kMinRows = pc::rows - 1;
constexpr char kLeaveCursorShape[] = "\x1b[0 q";  // the terminal's own cursor again
const std::string kUseScript = "run it in a terminal window";
// What to set when the terminal's type is not known or not usable.
const std::string kSetTerm =
    "set TERM to your terminal's type, for example 'export TERM=xterm-256color' "
    "(or TERM=linux on the console)";

// The terminal session. Signal handlers reach it, so it is plain data at
// namespace scope, and what they touch is async-signal-safe.
struct Session {
  volatile sig_atomic_t open = 0;  // between make_terminal_platform and restore_terminal
  int fd = -1;        // /dev/tty
  termios shell_modes{};      // the terminal's modes before we took it
  termios program_modes{};    // raw, as the program runs
  bool shapes = false;        // the cursor's shape was set
  char leave[256] = {};       // puts the display back: plain colours, cursor, normal screen
  size_t leave_len = 0;
  size_t plain_len = 0;  // the part of `leave` that sets plain colours
  char enter[128] = {};  // takes the display again after a suspend
  size_t enter_len = 0;
  int wake[2] = {-1, -1};  // self-pipe: a signal wakes the input wait
  volatile sig_atomic_t active = 0;  // raw mode and our screen are in force
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
};
Session session;

void write_all(int fd, const char *p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void wake_up() {
  if (session.wake[1] >= 0) {
    char b = 1;
    [[maybe_unused]] ssize_t r = write(session.wake[1], &b, 1);
  }
}

// Async-signal-safe: gives the terminal back to the shell.
void leave_display() {
  if (!session.active) return;
  session.active = 0;
  write_all(session.fd, session.leave, session.leave_len);
  tcsetattr(session.fd, TCSADRAIN, &session.shell_modes);
  tcflush(session.fd, TCIFLUSH);  // keys not read stay out of the shell
}

// Async-signal-safe: takes the terminal again after a suspend.
void take_display() {
  tcsetattr(session.fd, TCSADRAIN, &session.program_modes);
  if (!session.active) write_all(session.fd, session.enter, session.enter_len);
  session.active = 1;
}

// `blocking`: every signal waits while the handler runs (but the faults,
// which cannot wait), so that a second hang-up or a kill from outside
// arriving a moment after the first finds the work kept first.
void set_handler(int sig, void (*handler)(int), int flags, bool blocking = false) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  if (blocking) {
    sigfillset(&sa.sa_mask);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&sa.sa_mask, fault);
  }
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

void raise_default(int sig) {
  set_handler(sig, SIG_DFL, 0);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void (*volatile cut_keep)() = nullptr;
void (*volatile cut_tell)() = nullptr;

void on_fatal_signal(int sig) {
  int saved = errno;
  leave_display();
  raise_default(sig);
  errno = saved;
}

// A hang-up or a kill from outside: the terminal back, then what the
// program keeps of the work under way, then the signal's own course. Other
// signals wait meanwhile (a shell that exits sends its hang-up a
// millisecond after the terminal's), and a repeat of this one ends the
// program by its default only once the handler lets it.
void on_cut_signal(int sig) {
  int saved = errno;
  if (void (*keep)() = cut_keep) keep();
  leave_display();
  if (void (*tell)() = cut_tell) tell();
  raise_default(sig);
  errno = saved;
}

void on_suspend(int) {
  int saved = errno;
  leave_display();
  raise_default(SIGTSTP);  // stops here until continued
  set_handler(SIGTSTP, on_suspend, SA_RESTART);
  errno = saved;
}

void on_continue(int) {
  int saved = errno;
  if (session.open && tcgetpgrp(session.fd) == getpgrp()) {
    take_display();
    session.resumed = 1;
    wake_up();
  }
  errno = saved;
}

void on_resize(int) {
  int saved = errno;
  session.resized = 1;
  wake_up();
  errno = saved;
}

// The signals a session handles. Those that end the program put the
// terminal back first, then take their default course (a crash still dumps
// core, a kill still kills). One the program was started with ignored
// (nohup, a shell without job control) stays ignored where `keep_ignored`.
struct SignalUse {
  int sig;
  void (*handler)(int);
  int flags;
  bool keep_ignored;
  bool blocking = false;  // every other signal waits while it runs
};
constexpr int kFatal = SA_NODEFER | SA_RESETHAND;
constexpr int kCut = SA_RESETHAND;  // a repeat waits until the handler lets it
constexpr SignalUse kSessionSignals[] = {
    {SIGINT, on_cut_signal, kCut, true, true},    {SIGTERM, on_cut_signal, kCut, true, true},
    {SIGHUP, on_cut_signal, kCut, true, true},    {SIGQUIT, on_fatal_signal, kFatal, true},
    {SIGPIPE, on_fatal_signal, kFatal, true},     {SIGSEGV, on_fatal_signal, kFatal, true},
    {SIGBUS, on_fatal_signal, kFatal, true},      {SIGFPE, on_fatal_signal, kFatal, true},
    {SIGILL, on_fatal_signal, kFatal, true},      {SIGABRT, on_fatal_signal, kFatal, true},
    {SIGTSTP, on_suspend, SA_RESTART, true},      {SIGCONT, on_continue, SA_RESTART, false},
    {SIGWINCH, on_resize, SA_RESTART, false},
};
constexpr size_t kSessionSignalCount = sizeof kSessionSignals / sizeof kSessionSignals[0];
struct sigaction old_actions[kSessionSignalCount];  // as they were before the session

void save_handlers() {
  for (size_t i = 0; i < kSessionSignalCount; ++i) sigaction(kSessionSignals[i].sig, nullptr, &old_actions[i]);
}

void install_handlers() {
  for (size_t i = 0; i < kSessionSignalCount; ++i) {
    const SignalUse &u = kSessionSignals[i];
    if (!(u.keep_ignored && old_actions[i].sa_handler == SIG_IGN)) set_handler(u.sig, u.handler, u.flags, u.blocking);
  }
}

void put_back_handlers() {
  for (size_t i = 0; i < kSessionSignalCount; ++i) sigaction(kSessionSignals[i].sig, &old_actions[i], nullptr);
}

// Defined at the end, after term.h.
bool load_description(const char *term, int fd);
void free_description();

const char *terminfo_string(const char *capname) {
  char *s = tigetstr(capname);
  return s == nullptr || s == reinterpret_cast<char *>(-1) ? nullptr : s;
}

void append_to(char *buf, size_t cap, size_t &len, std::string_view s) {
  if (len + s.size() > cap) return;
  std::memcpy(buf + len, s.data(), s.size());
  len += s.size();
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Terminals known to take DECSCUSR even where their description has no Ss.
bool takes_cursor_shapes(std::string_view term) {
  if (terminfo_string("Ss")) return true;
  for (std::string_view p : {"xterm", "screen", "tmux", "rxvt"})
    if (starts_with(term, p)) return true;
  return false;
}

int esc_delay_ms() {
  const char *env = std::getenv("ESCDELAY");
  if (env && *env) {
    char *end = nullptr;
    long v = std::strtol(env, &end, 10);
    if (*end == '\0' && v >= 0 && v <= 10000) return static_cast<int>(v);
  }
  return kDefaultEscDelayMs;
}

// The user's locale while the terminal is set up (its character set tells
// UTF-8 from the rest); afterwards the program is back in the locale it had,
// so that it behaves the same on every machine.
struct UserLocale {
  std::string before = std::setlocale(LC_ALL, nullptr);
  UserLocale() { std::setlocale(LC_ALL, ""); }
  ~UserLocale() { std::setlocale(LC_ALL, before.c_str()); }
  bool utf8() const {
    std::string codeset = nl_langinfo(CODESET);
    for (char &c : codeset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return codeset == "UTF-8" || codeset == "UTF8";
  }
};

// The parts of the set-up that must come before the writer is built.
struct Opened {
  TermWriterOptions writer;
  int escdelay_ms = kDefaultEscDelayMs;
};

// A string of the terminal's description as it is sent: without its padding
// ("$<5>", "$<2*/>"), which no terminal of today needs. Empty when the
// description has none.
std::string sent_string(const char *s) {
  std::string out;
  for (const char *p = s; p && *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char *q = p + 2;
      while (std::isdigit(static_cast<unsigned char>(*q)) || *q == '.' || *q == '*' || *q == '/') ++q;
      if (*q == '>' && q > p + 2) {
        p = q;
        continue;
      }
    }
    out += *p;
  }
  return out;
}
std::string cap(const char *capname) { return sent_string(terminfo_string(capname)); }
// The string of a capability with two parameters, such as a cursor position.
std::string cap2(const char *capname, int a, int b) {
  const char *s = terminfo_string(capname);
  return s ? sent_string(tiparm(s, a, b)) : std::string();
}

int terminal_rows(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  int n = tigetnum("lines");
  return n > 0 ? n : pc::rows;
}

// The program's modes: each key as it is typed, byte by byte and eight bits
// wide, nothing echoed, no signal keys, no flow control, a CR kept a CR in
// both directions; output otherwise processed as the shell had it.
termios program_modes_of(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
  t.c_oflag &= ~static_cast<tcflag_t>(ONLCR | TABDLY);
  t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// What the terminal is sent before the first page: the second screen, its
// character sets, the whole screen scrolling, plain colours, no insert mode,
// wrapping at the margin as the description has it, the cursor hidden.
std::string start_strings(int rows) {
  std::string s = cap("smcup") + cap("enacs") + cap2("csr", 0, rows - 1) + cap("sgr0") + cap("rmir");
  s += tigetflag("am") > 0 ? cap("smam") : cap("rmam");
  return s + cap("civis");
}

// What the terminal is sent when the program ends: plain colours, the cursor
// at the bottom line's start and visible again, the normal screen, the
// keypad as the shell uses it, the terminal's own cursor shape.
std::string finish_strings(int rows, bool shapes) {
  std::string sgr0 = cap("sgr0");
  std::string s = (sgr0.empty() ? std::string("\x1b[m") : sgr0) + cap2("cup", rows - 1, 0) + cap("cnorm") +
                  cap("rmcup") + "\r" + cap("rmkx");
  return shapes ? s + kLeaveCursorShape : s;
}

Opened open_session(const TerminalOptions &opts) {
  UserLocale locale;
  bool utf8 = locale.utf8();
  const char *term = std::getenv("TERM");
  if (!term || !*term) throw std::runtime_error("TERM is not set, so the terminal is not known: " + kSetTerm);
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios modes{};
  if (fd < 0 || tcgetattr(fd, &modes) != 0) {
    int err = errno;
    if (fd >= 0) close(fd);
    throw std::runtime_error(std::string("there is no terminal to run on (/dev/tty: ") + std::strerror(err) + "); " +
                             kUseScript);
  }
  if (!load_description(term, fd) || !terminfo_string("cup")) {
    free_description();
    close(fd);
    throw std::runtime_error(std::string("the terminal type '") + term +
                             "' (TERM) is not known here or cannot place the cursor: " + kSetTerm);
  }
  save_handlers();
  session.fd = fd;
  session.shell_modes = modes;
  session.program_modes = program_modes_of(modes);
  tcsetattr(fd, TCSADRAIN, &session.program_modes);
  std::string start = start_strings(terminal_rows(fd));
  write_all(fd, start.data(), start.size());

  TermWriterOptions writer = described_writer_options(term, utf8, opts.mono);
  bool shapes = writer.cursor_shapes;
  session.shapes = shapes;
  std::string sgr0 = cap("sgr0");
  std::string rmcup = cap("rmcup");
  session.leave_len = session.enter_len = 0;
  auto leave = [&](std::string_view s) { append_to(session.leave, sizeof session.leave, session.leave_len, s); };
  leave(sgr0.empty() ? "\x1b[m" : sgr0);
  session.plain_len = session.leave_len;
  if (shapes) leave(kLeaveCursorShape);
  leave(cap("cnorm"));
  leave("\x1b[999;1H");  // the bottom line, however large the terminal
  if (!rmcup.empty()) leave(rmcup);
  else leave("\r\n");  // no second screen: the prompt gets a line of its own below the page
  append_to(session.enter, sizeof session.enter, session.enter_len, cap("smcup"));

  if (pipe2(session.wake, O_NONBLOCK | O_CLOEXEC) != 0) session.wake[0] = session.wake[1] = -1;
  session.resized = 0;
  session.resumed = 0;
  install_handlers();
  session.open = 1;
  session.active = 1;
  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(restore_terminal);
    at_exit_registered = true;
  }
  return {writer, esc_delay_ms()};
}

TermWriterOptions writer_options(const Opened &o) { return o.writer; }

// The terminal hung up: the program ends as a hang-up ends it, and where
// hang-ups are ignored, with status 1 (there is nothing left to show it on).
[[noreturn]] void terminal_gone() {
  raise(SIGHUP);
  restore_terminal();  // SIGHUP was ignored (nohup): the program ends here
  if (void (*keep)() = cut_keep) keep();
  if (void (*tell)() = cut_tell) tell();
  std::fputs("planwork: the terminal is gone\n", stderr);
  std::exit(1);
}

class TerminalPlatform : public Platform {
 public:
  TerminalPlatform(const Opened &o, Sound *sound);
  ~TerminalPlatform() override {
    restore_terminal();
    if (page_log_) std::fclose(page_log_);
  }

  void present() override;
  uint16_t read_key() override;
  bool key_waiting() override;
  uint32_t tick_count() override;
  void wait_tick_change(uint32_t from) override;
  void wait_key_or_tick(uint32_t tick) override;
  void speaker_on(uint16_t divisor) override {
    if (sound_) sound_->on(divisor);
  }
  void speaker_off() override {
    if (sound_) sound_->off();
  }
  bool monochrome() const override { return mono_; }

 private:
  void query_size();
  void note_signals();
  // Waits for input until `deadline` (none: without end), reads what came and
  // decodes it into keys.
  void wait_input(std::optional<Clock::time_point> deadline);
  void decode_input(bool final);
  std::optional<Clock::time_point> escape_deadline() const;
  Clock::time_point time_of_tick(uint32_t tick) const;
  std::string enlarge_request() const;
  bool too_small() const { return term_cols_ < kMinColumns || term_rows_ < kMinRows; }
  // Keys typed while the request to enlarge shows are not acted on.
  void drop_keys_if_too_small() {
    if (too_small()) keys_.clear();
  }
  void log_wait();

  bool mono_;
  Sound *sound_;  // where the speaker is heard; none: silence
  int escdelay_ms_;
  TermWriter writer_;
  KeyDecoder decoder_;
  Clock::time_point start_ = Clock::now();
  std::string input_;                            // bytes read, not yet decoded
  std::optional<Clock::time_point> last_byte_;  // when input_ last grew while incomplete
  std::deque<uint16_t> keys_;
  int term_cols_ = pc::columns, term_rows_ = pc::rows;
  bool request_shown_ = false;
  std::string out_;
  int first_row_ = 0;                           // the page row at the terminal's top
  uint8_t at_last_key_[pc::page_bytes] = {};    // the page when the last key was read
  std::FILE *page_log_ = nullptr;               // PLANWORK_PAGE_LOG: each wait's page and view
  unsigned waits_ = 0;
};

TerminalPlatform::TerminalPlatform(const Opened &o, Sound *sound)
    : mono_(o.writer.mono), sound_(sound), escdelay_ms_(o.escdelay_ms), writer_(writer_options(o)) {
  for (const TerminfoKey &k : terminfo_keys())
    if (const char *s = terminfo_string(k.capname)) decoder_.add_sequence(s, k.word);
  query_size();
  if (const char *log = std::getenv("PLANWORK_PAGE_LOG"); log && *log) page_log_ = std::fopen(log, "a");
}

// For tests of the terminal: the page the program waits at, in the dump
// format, and the first page row the terminal shows.
void TerminalPlatform::log_wait() {
  if (!page_log_) return;
  std::fprintf(page_log_, "wait %u\n%sview %d\n", ++waits_, snapshot_text().c_str(), first_row_);
  std::fflush(page_log_);
}

void TerminalPlatform::query_size() {
  winsize ws{};
  if (ioctl(session.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    term_cols_ = ws.ws_col;
    term_rows_ = ws.ws_row;
  }
}

// What the signal handlers noted: a new size or a return from a suspend
// leaves the terminal's picture unknown.
void TerminalPlatform::note_signals() {
  if (session.resized) {
    session.resized = 0;
    query_size();
    writer_.invalidate();
    request_shown_ = false;
  }
  if (session.resumed) {
    session.resumed = 0;
    query_size();
    writer_.invalidate();
    request_shown_ = false;
  }
}

std::string TerminalPlatform::enlarge_request() const {
  const std::string lines[] = {
      "Please enlarge the terminal",
      "to at least " + std::to_string(kMinColumns) + " x " + std::to_string(kMinRows) + ".",
      "It is " + std::to_string(term_cols_) + " x " + std::to_string(term_rows_) + " now.",
  };
  std::string out = "\x1b[0m\x1b[?25l\x1b[2J";
  int row = 1;
  for (const std::string &line : lines) {
    if (row > term_rows_) break;
    out += "\x1b[" + std::to_string(row++) + ";1H";
    out += line.substr(0, static_cast<size_t>(term_cols_));
  }
  return out;
}

void TerminalPlatform::present() {
  note_signals();
  if (!session.active) return;
  out_.clear();
  if (too_small()) {
    if (!request_shown_) {
      out_ = enlarge_request();
      request_shown_ = true;
      writer_.invalidate();
    }
  } else {
    TermFrame f = current_frame();
    first_row_ = 0;
    if (term_rows_ < pc::rows) {  // a row short: the rule of view_rows.h
      first_row_ = view_rows::first_shown_row({pc::page, at_last_key_, !pc::cursor_hidden(), pc::cursor_row,
                                               view_rows::kept_top, view_rows::kept_bottom});
      f.page += first_row_ * pc::columns * 2;
      f.rows = kMinRows;
      f.cursor_row -= first_row_;
    }
    writer_.update(f, out_);
  }
  if (!out_.empty()) write_all(session.fd, out_.data(), out_.size());
}

std::optional<Clock::time_point> TerminalPlatform::escape_deadline() const {
  if (!last_byte_) return std::nullopt;
  return *last_byte_ + std::chrono::milliseconds(escdelay_ms_);
}

void TerminalPlatform::decode_input(bool final) {
  while (!input_.empty()) {
    DecodedKey d = decoder_.decode(input_, !final);
    if (d.kind == DecodedKey::need_more) {
      if (!last_byte_) last_byte_ = Clock::now();
      return;
    }
    if (d.kind == DecodedKey::key) keys_.push_back(d.word);
    input_.erase(0, d.used);
  }
  last_byte_.reset();
}

void TerminalPlatform::wait_input(std::optional<Clock::time_point> deadline) {
  if (auto esc = escape_deadline(); esc && (!deadline || *esc < *deadline)) deadline = esc;
  pollfd fds[2] = {{session.fd, POLLIN, 0}, {session.wake[0], POLLIN, 0}};
  timespec ts{};
  timespec *timeout = nullptr;
  if (deadline) {
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - Clock::now()).count();
    if (left < 0) left = 0;
    ts.tv_sec = static_cast<time_t>(left / 1000000000);
    ts.tv_nsec = static_cast<long>(left % 1000000000);
    timeout = &ts;
  }
  int n = ppoll(fds, session.wake[0] >= 0 ? 2 : 1, timeout, nullptr);
  if (n > 0 && (fds[1].revents & POLLIN)) {
    char buf[64];
    while (read(session.wake[0], buf, sizeof buf) > 0) {
    }
  }
  if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    ssize_t got = read(session.fd, buf, sizeof buf);
    if (got > 0) {
      input_.append(buf, static_cast<size_t>(got));
      if (last_byte_) last_byte_ = Clock::now();
      decode_input(false);
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      terminal_gone();
    }
  }
  if (auto esc = escape_deadline(); esc && Clock::now() >= *esc) decode_input(true);
  note_signals();
  present();
}

uint16_t TerminalPlatform::read_key() {
  present();
  drop_keys_if_too_small();
  if (keys_.empty() && !too_small()) log_wait();
  while (keys_.empty()) {
    wait_input(std::nullopt);
    drop_keys_if_too_small();
  }
  uint16_t k = keys_.front();
  keys_.pop_front();
  std::memcpy(at_last_key_, pc::page, sizeof at_last_key_);
  return k;
}

bool TerminalPlatform::key_waiting() {
  present();
  drop_keys_if_too_small();
  if (keys_.empty()) wait_input(Clock::now());
  drop_keys_if_too_small();
  return !keys_.empty();
}

// One tick is 65,536 periods of the PC's 1,193,180 Hz timer clock.
uint32_t TerminalPlatform::tick_count() {
  auto ns = static_cast<unsigned __int128>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count());
  return static_cast<uint32_t>(ns * 1193180u / (65536ull * 1000000000ull));
}

Clock::time_point TerminalPlatform::time_of_tick(uint32_t tick) const {
  unsigned __int128 num = static_cast<unsigned __int128>(tick) * 65536ull * 1000000000ull;
  auto ns = static_cast<int64_t>((num + 1193180u - 1) / 1193180u);  // rounded up: the tick has come
  return start_ + std::chrono::nanoseconds(ns);
}

void TerminalPlatform::wait_tick_change(uint32_t from) {
  present();
  while (tick_count() == from) wait_input(time_of_tick(from + 1));
}

void TerminalPlatform::wait_key_or_tick(uint32_t tick) {
  present();
  drop_keys_if_too_small();
  while (keys_.empty() && static_cast<int32_t>(tick - tick_count()) > 0) {
    wait_input(time_of_tick(tick));  // woken early only by input, a resize or a signal
    drop_keys_if_too_small();
  }
}

}  // namespace

std::unique_ptr<Platform> make_terminal_platform(const TerminalOptions &opts) {
  if (session.open) throw std::runtime_error("the terminal is already in use");
  Opened o = open_session(opts);
  try {
    return std::make_unique<TerminalPlatform>(o, opts.sound);
  } catch (...) {
    restore_terminal();
    throw;
  }
}

void set_session_cut_hooks(void (*keep)(), void (*tell)()) {
  cut_keep = keep;
  cut_tell = tell;
}

void restore_terminal() {
  if (!session.open) return;
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);  // no signal in the middle of the hand-back
  if (session.active) {
    std::string finish = finish_strings(terminal_rows(session.fd), session.shapes);
    write_all(session.fd, finish.data(), finish.size());
    tcsetattr(session.fd, TCSADRAIN, &session.shell_modes);
    tcflush(session.fd, TCIFLUSH);
    session.active = 0;
  }
  free_description();
  close(session.fd);
  for (int &w : session.wake) {
    if (w >= 0) close(w);
    w = -1;
  }
  session.fd = -1;
  session.open = 0;
  put_back_handlers();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

TermWriterOptions described_writer_options(const char *term, bool utf8, bool mono) {
  TermWriterOptions w;
  w.utf8 = utf8;
  w.mono = mono || tigetnum("colors") < 8;
  w.cursor_shapes = takes_cursor_shapes(term ? term : "");
  // What says more in fewer bytes, where the description vouches for it.
  w.erase_in_colour = tigetflag("bce") > 0;
  w.erase_chars = terminfo_string("ech") != nullptr;
  // tmux and screen repeat nothing, whatever TERM the session inside them
  // was given: there REP is not trusted.
  bool multiplexed = (std::getenv("TMUX") && *std::getenv("TMUX")) || (std::getenv("STY") && *std::getenv("STY")) ||
                     starts_with(term ? term : "", "screen") || starts_with(term ? term : "", "tmux");
  w.repeat_char = !multiplexed && terminfo_string("rep") != nullptr;
  const char *sc = terminfo_string("sc"), *rc = terminfo_string("rc");
  w.save_cursor = sc && rc && std::strcmp(sc, "\x1b" "7") == 0 && std::strcmp(rc, "\x1b" "8") == 0;
  return w;
}

// term.h last: its capability macros (columns, lines, ...) would clash with
// the names above.
#include <term.h>

namespace {

bool load_description(const char *term, int fd) {
  int err = 0;
  return setupterm(term, fd, &err) == OK;
}

void free_description() {
  if (TERMINAL *t = set_curterm(nullptr)) del_curterm(t);
}

}  // namespace

bool load_terminal_description(const char *term) {
  static TERMINAL *loaded = nullptr;  // the description this loaded last, let go before the next
  if (loaded && loaded == cur_term) free_description();
  loaded = nullptr;
  if (!load_description(term, STDOUT_FILENO)) return false;
  loaded = cur_term;
  return true;
}
