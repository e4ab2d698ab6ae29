// Choosing the sound for --sound MODE, and the simple sounds: silence and the
// terminal bell.
#include "platform/sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

// Turns the text of --sound into a Sound object. parse_sound_mode splits the text, and make_sound
// picks the object, letting the environment and a look for a sound server decide in automatic
// mode. The bell sounds only at the start of a tone that follows enough quiet, measured in ticks.
// An environment variable set to an empty string counts as unset.
bool set(const char *value) { return value && *value; }

// Real time in ticks from the moment the clock is made.
std::function<double()> real_ticks() {
  auto start = std::chrono::steady_clock::now();
  return [start] {
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return d.count() / tick_seconds;
  };
}

// The bell goes straight to the terminal: a BEL moves no cursor and changes
// no cell, and every frame of the page is written whole before the program
// can sound the speaker again.
std::unique_ptr<Sound> terminal_bell() {
  int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::make_unique<NullSound>();
  // The copies of the ringing function share one descriptor, which is closed when the last of them
  // goes.
  auto tty = std::shared_ptr<int>(new int(fd), [](int *p) {
    ::close(*p);
    delete p;
  });
  return std::make_unique<BellSound>(
      [tty] {
        // A write interrupted by a signal is tried again; any other failure just loses the bell.
        while (::write(*tty, "\a", 1) < 0 && errno == EINTR) {
        }
      },
      real_ticks());
}

}  // namespace

void BellSound::on(uint16_t) {
  if (sounding_) return;
  sounding_ = true;
  // silent_since_ is empty until the first off(), so the first tone rings at once.
  if (!silent_since_ || ticks_() - *silent_since_ >= quiet_ticks) ring_();
}

void BellSound::off() {
  // A repeated off() must not restart the quiet time, or the next tone could fail to ring.
  if (!sounding_) return;
  sounding_ = false;
  silent_since_ = ticks_();
}

std::optional<SoundRequest> parse_sound_mode(const std::string &text) {
  static const struct {
    const char *name;
    SoundMode mode;
  } kModes[] = {{"auto", SoundMode::automatic}, {"speaker", SoundMode::speaker},
                {"bell", SoundMode::bell},      {"off", SoundMode::off}};
  for (const auto &m : kModes)
    if (text == m.name) return SoundRequest{m.mode, {}};
  // A path is required: "wav:a.wav" gives "a.wav", while "wav:" alone is an unknown mode.
  if (text.size() > 4 && text.compare(0, 4, "wav:") == 0) return SoundRequest{SoundMode::wav, text.substr(4)};
  return std::nullopt;
}

SoundMode auto_sound_mode(const char *ssh_connection, const char *ssh_tty,
                          const std::function<bool()> &server_answers) {
  // Over SSH a server found here would play on the remote machine, whereas a bell travels back to
  // the user's terminal.
  if (set(ssh_connection) || set(ssh_tty)) return SoundMode::bell;
  return server_answers() ? SoundMode::speaker : SoundMode::off;
}

std::unique_ptr<Sound> make_sound(const std::string &mode, const SoundHost &host, std::string &error) {
  std::optional<SoundRequest> req = parse_sound_mode(mode);
  if (!req) req = SoundRequest{};
  // Handled before the scripted test, so a script run can still record to a file, timed by
  // host.ticks when that is given.
  if (req->mode == SoundMode::wav) {
    std::FILE *f = std::fopen(req->wav_path.c_str(), "wb");
    if (!f) {
      error = "cannot write sound file '" + req->wav_path + "': " + std::strerror(errno);
      return nullptr;
    }
    return std::make_unique<WavSound>(f, host.ticks ? host.ticks : real_ticks());
  }
  if (host.scripted || req->mode == SoundMode::off) return std::make_unique<NullSound>();

  SoundMode m = req->mode;
  if (m == SoundMode::automatic)
    m = auto_sound_mode(std::getenv("SSH_CONNECTION"), std::getenv("SSH_TTY"), sound_server_present);
  else if (m == SoundMode::speaker && !sound_server_present()) {
    // Unlike the file error above, this sets `error` and still returns a silent Sound, so a
    // non-empty `error` alone does not mean failure.
    error = "--sound speaker: no sound server is running (PulseAudio or PipeWire); going on without sound";
    m = SoundMode::off;
  }
  if (m == SoundMode::speaker) return std::make_unique<PulseSound>();
  if (m == SoundMode::bell) return terminal_bell();
  return std::make_unique<NullSound>();
}

bool sound_server_present() {
  // A named server is taken at its word; without one, only a socket at the usual path counts, and
  // no connection is tried.
  if (set(std::getenv("PULSE_SERVER"))) return true;
  std::string runtime;
  if (const char *dir = std::getenv("XDG_RUNTIME_DIR"); set(dir))
    runtime = dir;
  else
    runtime = "/run/user/" + std::to_string(::getuid());
  struct stat st;
  return ::stat((runtime + "/pulse/native").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}
