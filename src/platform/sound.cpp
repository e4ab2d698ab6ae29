// Choosing the sound for --sound MODE, and the simple sounds: silence and the
// terminal bell.
#include "platform/sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// How long start-up waits for the sound server: a local one answers in
// a few milliseconds.
constexpr std::chrono::milliseconds kServerWait{1000};

bool set(const char *value) { return value && *value; }

// The bell goes straight to the terminal: a BEL moves no cursor and changes
// no cell, and every frame of the page is written whole before the program
// can sound the speaker again.
std::unique_ptr<Sound> terminal_bell() {
  int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::make_unique<NullSound>();
  auto tty = std::shared_ptr<int>(new int(fd), [](int *p) {
    ::close(*p);
    delete p;
  });
  return std::make_unique<BellSound>([tty] {
    while (::write(*tty, "\a", 1) < 0 && errno == EINTR) {
    }
  });
}

// Real time in ticks from the moment the clock is made.
std::function<double()> real_ticks() {
  auto start = std::chrono::steady_clock::now();
  return [start] {
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return d.count() / tick_seconds;
  };
}

}  // namespace

std::optional<SoundRequest> parse_sound_mode(const std::string &text) {
  static const struct {
    const char *name;
    SoundMode mode;
  } kModes[] = {{"auto", SoundMode::automatic}, {"speaker", SoundMode::speaker},
                {"bell", SoundMode::bell},      {"off", SoundMode::off}};
  for (const auto &m : kModes)
    if (text == m.name) return SoundRequest{m.mode, {}};
  if (text.size() > 4 && text.compare(0, 4, "wav:") == 0) return SoundRequest{SoundMode::wav, text.substr(4)};
  return std::nullopt;
}

SoundMode auto_sound_mode(const char *ssh_connection, const char *ssh_tty,
                          const std::function<bool()> &server_answers) {
  if (set(ssh_connection) || set(ssh_tty)) return SoundMode::bell;
  return server_answers() ? SoundMode::speaker : SoundMode::off;
}

std::unique_ptr<Sound> make_sound(const std::string &mode, const SoundHost &host, std::string &error) {
  std::optional<SoundRequest> req = parse_sound_mode(mode);
  if (!req) req = SoundRequest{};
  if (req->mode == SoundMode::wav) {
    std::FILE *f = std::fopen(req->wav_path.c_str(), "wb");
    if (!f) {
      error = "cannot write sound file '" + req->wav_path + "': " + std::strerror(errno);
      return nullptr;
    }
    return std::make_unique<WavSound>(f, host.ticks ? host.ticks : real_ticks());
  }
  if (host.scripted || req->mode == SoundMode::off) return std::make_unique<NullSound>();

  std::string why;
  std::unique_ptr<PulseSound> speaker;
  SoundMode m = req->mode;
  if (m == SoundMode::automatic) {
    m = auto_sound_mode(std::getenv("SSH_CONNECTION"), std::getenv("SSH_TTY"), [&] {
      speaker = PulseSound::open(kServerWait, why);
      return speaker != nullptr;
    });
  } else if (m == SoundMode::speaker) {
    speaker = PulseSound::open(kServerWait, why);
    if (!speaker) std::fprintf(stderr, "planwork: --sound speaker: %s; going on without sound\n", why.c_str());
  }
  if (speaker) return speaker;
  if (m == SoundMode::bell) return terminal_bell();
  return std::make_unique<NullSound>();
}
