// The script backend: the page in memory, keys from a key script, a virtual
// clock. Drives --script runs and the tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

class Sound;

// A key script that cannot be read: the message names the place.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ToneRecord {
  uint16_t divisor;
  uint32_t on_tick;
  uint32_t off_tick;  // equal to on_tick while still sounding
};

class ScriptPlatform : public Platform {
 public:
  // Parses the script; throws ScriptError for an unknown {Name} or a bad directive.
  explicit ScriptPlatform(const std::string &script, bool mono = false);

  void present() override {}
  uint16_t read_key() override;
  bool key_waiting() override { return !buffer_.empty(); }
  uint32_t tick_count() override { return clock_; }
  void wait_tick_change(uint32_t from) override;
  // Tick by tick on the virtual clock: only keys a {Wait N} puts at a tick
  // are typed in a wait for ticks.
  void wait_key_or_tick(uint32_t tick) override {
    while (buffer_.empty() && static_cast<int32_t>(tick - clock_) > 0) wait_tick_change(clock_);
  }
  void speaker_on(uint16_t divisor) override;
  void speaker_off() override;
  bool monochrome() const override { return mono_; }

  // Where snapshots go besides the in-memory list (none: only kept in memory).
  void set_dump(std::FILE *dump) { dump_ = dump; }
  // The reason the first snapshot that could not be written to the dump
  // failed (errno's value); 0 while every one was written.
  int dump_error() const { return dump_error_; }
  // Where the speaker is heard besides the tone list (none: only recorded
  // there). Not owned; it outlives the run.
  void set_sound(Sound *sound) { sound_ = sound; }
  // What runs when the keys run out, where the program waits for the next
  // one (the session is cut there), before ScriptExhausted unwinds it.
  void set_keys_out(void (*keys_out)()) { keys_out_ = keys_out; }
  // Writes the final snapshot (and finishes the sound) once; later calls do nothing.
  void finish();

  const std::vector<std::string> &snapshots() const { return snapshots_; }
  const std::vector<ToneRecord> &tones() const { return tones_; }
  bool speaker_sounding() const { return sounding_; }
  // Keys of the script not yet typed, plus typed ones not yet read.
  size_t keys_left() const;

 private:
  struct Event {
    enum Kind { Key, Wait, Snap } kind;
    uint16_t key = 0;
    uint32_t ticks = 0;
  };
  void snap();
  void release_after_wait();
  void arm();

  std::vector<Event> events_;
  size_t next_ = 0;
  std::deque<uint16_t> buffer_;
  uint32_t clock_ = 0;
  bool waiting_ = false;
  uint32_t wait_until_ = 0;
  bool mono_;
  bool finished_ = false;
  bool sounding_ = false;
  std::FILE *dump_ = nullptr;
  int dump_error_ = 0;
  Sound *sound_ = nullptr;
  void (*keys_out_)() = nullptr;
  std::vector<std::string> snapshots_;
  std::vector<ToneRecord> tones_;
};

// The screen, the attributes and the cursor as one snapshot in the dump format.
std::string snapshot_text();
