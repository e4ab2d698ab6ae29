// What the PC speaker becomes on this machine: a square wave through the
// sound server, the terminal bell, silence, or a WAV recording. The platform
// backends hand speaker_on / speaker_off to a Sound; none of them ever
// touches the page, and none of them makes the caller wait.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The PC's timer clock: the speaker sounds at timer_hz / divisor, and one
// clock tick is 65,536 periods of it.
inline constexpr double timer_hz = 1193180.0;
inline constexpr double tick_seconds = 65536.0 / timer_hz;
// How loud a tone is: a fifth of full scale.
inline constexpr int16_t tone_amplitude = 6500;

class Sound {
 public:
  virtual ~Sound() = default;
  // A square wave at 1,193,180 / divisor Hz from now until off().
  virtual void on(uint16_t divisor) = 0;
  virtual void off() = 0;
  // The run is over: a recording is written out. Later calls do nothing.
  virtual void finish() {}
};

// --sound MODE.
enum class SoundMode { automatic, speaker, bell, off, wav };
struct SoundRequest {
  SoundMode mode = SoundMode::automatic;
  std::string wav_path;  // wav:FILE
};
// auto, speaker, bell, off or wav:FILE (a file name is needed); nothing else.
std::optional<SoundRequest> parse_sound_mode(const std::string &text);

// What auto stands for: the bell when the session comes over SSH
// (SSH_CONNECTION or SSH_TTY set and not empty: the sound server would be the
// far machine's), otherwise the speaker when the sound server answers the
// probe, otherwise silence. The probe is only run for a local session.
SoundMode auto_sound_mode(const char *ssh_connection, const char *ssh_tty,
                          const std::function<bool()> &server_answers);

// Where the sound is made.
struct SoundHost {
  // A key script's run: its clock is virtual and passes in no time, so only
  // a recording can follow it; every other mode is silent.
  bool scripted = false;
  // The clock a recording follows, in ticks. Empty: real time from the moment
  // the sound is made.
  std::function<double()> ticks;
};

// The Sound for --sound MODE (a text parse_sound_mode takes). A speaker
// asked for by name that cannot be had is silence, with the notice for the
// user in `error`. Returns nullptr, with the reason in `error`, only when a
// WAV file cannot be written.
std::unique_ptr<Sound> make_sound(const std::string &mode, const SoundHost &host, std::string &error);

// Silence.
class NullSound : public Sound {
 public:
  void on(uint16_t) override {}
  void off() override {}
};

// The terminal bell: what can still be heard over SSH. One bell for each
// sound the program makes, not for each of its tones: a tune or an alarm is a
// run of tones with short silences between them, so the bell rings at a tone
// that follows a silence of at least `quiet_ticks` (or none before it).
class BellSound : public Sound {
 public:
  // The title tune's tones follow each other at once, the help alarm's
  // beeps after one tick or a pause of three; two of the program's sounds
  // are never closer than half a second.
  static constexpr double quiet_ticks = 8;
  // `ticks`: the clock the silences are measured on, in ticks.
  BellSound(std::function<void()> ring, std::function<double()> ticks)
      : ring_(std::move(ring)), ticks_(std::move(ticks)) {}
  void on(uint16_t) override;
  void off() override;

 private:
  std::function<void()> ring_;
  std::function<double()> ticks_;
  bool sounding_ = false;
  std::optional<double> silent_since_;  // the last tone's end; none before the first
};

// True when a sound server's socket is there to be asked: PULSE_SERVER names
// one, or the user's runtime directory holds pulse/native (PulseAudio's, or
// PipeWire's PulseAudio service). A look at the file system, no connection:
// it never delays the start.
bool sound_server_present();

// The speaker through the sound server (PulseAudio's simple API, which
// PipeWire serves too). Nothing is loaded or started until the first tone:
// then a thread of its own loads the library, connects, and writes 10 ms
// buffers of the present tone or of silence; on() and off() only set the
// divisor it reads, so the program never waits for the server. A machine
// without the library, or a server that does not answer, goes without sound.
class PulseSound : public Sound {
 public:
  PulseSound();
  ~PulseSound() override;
  void on(uint16_t divisor) override;
  void off() override;

  struct Shared;  // what the player thread and the program share

 private:
  std::shared_ptr<Shared> shared_;
  bool started_ = false;  // the player thread runs (or has ended)
};

// A recording of the speaker: 16-bit mono PCM, silence between the tones and
// each tone's square wave for exactly its time on the given clock. The file
// is complete once finish() has run (or the sound is destroyed).
class WavSound : public Sound {
 public:
  static constexpr int rate = 22050;  // samples a second
  // Records into `file` (open for writing, from now owned) along `ticks`.
  WavSound(std::FILE *file, std::function<double()> ticks);
  ~WavSound() override { finish(); }
  void on(uint16_t divisor) override;
  void off() override;
  void finish() override;

 private:
  // Writes the samples up to the moment `tick` with the present tone or silence.
  void render_to(double tick);

  std::FILE *file_;
  std::function<double()> ticks_;
  uint16_t divisor_ = 0;     // the tone sounding; 0 for silence
  uint64_t written_ = 0;     // samples written so far
  uint64_t tone_start_ = 0;  // the sample at which the tone began
};
