// The speaker through the sound server. Nothing happens before the first
// tone: then a player thread of its own loads libpulse-simple with dlopen (so
// the program starts and runs the same on a machine without it, and a run
// that plays nothing never loads it), connects, and writes short buffers
// of the present tone or of silence; the stream asks for little buffering,
// so a tone is heard a few tens of milliseconds after speaker_on and stops as
// soon after speaker_off. The program never waits for it.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sound.h"

#ifdef PLANWORK_HAVE_PULSE
#include <dlfcn.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#endif

struct PulseSound::Shared {
  std::atomic<uint16_t> divisor{0};  // 0: silence
  std::atomic<bool> stop{false};
  std::mutex m;
  std::condition_variable changed;
  enum State { connecting, playing, failed, ended } state = connecting;
  std::string why;  // when failed

  void set_state(State s, const std::string &reason = {}) {
    {
      std::lock_guard<std::mutex> lock(m);
      state = s;
      if (!reason.empty()) why = reason;
    }
    changed.notify_all();
  }
};

namespace {

// How long the program, when it ends, waits for the player to let go of the
// server before leaving it behind.
constexpr std::chrono::milliseconds kLetGoWait{300};

#ifdef PLANWORK_HAVE_PULSE

constexpr uint32_t kRate = 48000;
constexpr size_t kFrames = kRate / 100;  // 10 ms a buffer
constexpr uint32_t kBufferBytes = kFrames * sizeof(int16_t);

struct PulseLibrary {
  decltype(&pa_simple_new) simple_new = nullptr;
  decltype(&pa_simple_write) write = nullptr;
  decltype(&pa_simple_flush) flush = nullptr;
  decltype(&pa_simple_free) free = nullptr;
  decltype(&pa_strerror) strerror = nullptr;
  std::string missing;  // why it could not be loaded; empty when it was
};

// Loaded once, and kept for the rest of the run.
const PulseLibrary &pulse_library() {
  static const PulseLibrary lib = [] {
    PulseLibrary l;
    void *h = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      l.missing = "the PulseAudio library libpulse-simple.so.0 cannot be loaded";
      return l;
    }
    l.simple_new = reinterpret_cast<decltype(l.simple_new)>(dlsym(h, "pa_simple_new"));
    l.write = reinterpret_cast<decltype(l.write)>(dlsym(h, "pa_simple_write"));
    l.flush = reinterpret_cast<decltype(l.flush)>(dlsym(h, "pa_simple_flush"));
    l.free = reinterpret_cast<decltype(l.free)>(dlsym(h, "pa_simple_free"));
    l.strerror = reinterpret_cast<decltype(l.strerror)>(dlsym(h, "pa_strerror"));
    if (!l.simple_new || !l.write || !l.flush || !l.free || !l.strerror)
      l.missing = "the PulseAudio library libpulse-simple.so.0 lacks the simple API";
    return l;
  }();
  return lib;
}

// One buffer of the square wave at 1,193,180 / divisor Hz, going on from
// `phase` (in periods); silence for divisor 0.
void fill(std::vector<int16_t> &buf, uint16_t divisor, double &phase) {
  if (divisor == 0) {
    std::fill(buf.begin(), buf.end(), 0);
    return;
  }
  double step = timer_hz / divisor / kRate;
  for (int16_t &s : buf) {
    s = phase < 0.5 ? tone_amplitude : static_cast<int16_t>(-tone_amplitude);
    phase += step;
    if (phase >= 1) phase -= static_cast<int>(phase);
  }
}

void play(std::shared_ptr<PulseSound::Shared> s) {
  const PulseLibrary &lib = pulse_library();
  if (!lib.missing.empty()) return s->set_state(PulseSound::Shared::failed, lib.missing);
  pa_sample_spec spec{};
  spec.format = PA_SAMPLE_S16NE;
  spec.rate = kRate;
  spec.channels = 1;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = 3 * kBufferBytes;  // 30 ms queued ahead of the speaker
  attr.prebuf = static_cast<uint32_t>(-1);
  attr.minreq = kBufferBytes;
  attr.fragsize = static_cast<uint32_t>(-1);
  int err = 0;
  pa_simple *stream =
      lib.simple_new(nullptr, "Planwork", PA_STREAM_PLAYBACK, nullptr, "speaker", &spec, nullptr, &attr, &err);
  if (!stream)
    return s->set_state(PulseSound::Shared::failed,
                        std::string("the sound server cannot be reached (") + lib.strerror(err) + ")");
  s->set_state(PulseSound::Shared::playing);

  std::vector<int16_t> buf(kFrames);
  uint16_t sounding = 0;
  double phase = 0;
  while (!s->stop.load()) {
    uint16_t d = s->divisor.load();
    if (d != sounding) {
      sounding = d;
      phase = 0;  // a new tone starts at the beginning of its wave
    }
    fill(buf, d, phase);
    if (lib.write(stream, buf.data(), kBufferBytes, &err) < 0) break;  // the server went away: silence
  }
  lib.flush(stream, nullptr);
  lib.free(stream);
  s->set_state(PulseSound::Shared::ended);
}

#endif  // PLANWORK_HAVE_PULSE

}  // namespace

PulseSound::PulseSound() : shared_(std::make_shared<Shared>()) {}

namespace {

// The player thread, started at the first tone. It takes no signals: they all
// go to the program's own thread.
bool start_player(const std::shared_ptr<PulseSound::Shared> &shared) {
#ifndef PLANWORK_HAVE_PULSE
  shared->set_state(PulseSound::Shared::failed, "this build of the program has no PulseAudio support");
  return false;
#else
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  bool started = true;
  try {
    std::thread(play, shared).detach();
  } catch (const std::system_error &e) {
    shared->set_state(PulseSound::Shared::failed, std::string("no thread for the sound: ") + e.what());
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
#endif
}

}  // namespace

void PulseSound::on(uint16_t divisor) {
  shared_->divisor.store(divisor);
  if (started_) return;
  started_ = true;  // once: a player that failed to start stays silent
  start_player(shared_);
}

void PulseSound::off() { shared_->divisor.store(0); }

PulseSound::~PulseSound() {
  shared_->divisor.store(0);
  shared_->stop.store(true);
  if (!started_) return;
  std::unique_lock<std::mutex> lock(shared_->m);
  shared_->changed.wait_for(lock, kLetGoWait,
                            [&] { return shared_->state != Shared::connecting && shared_->state != Shared::playing; });
}
