// The platform layer: what stands in for the BIOS keyboard, the time-of-day
// clock and the speaker. One interface, two backends: the terminal (terminfo)
// and the in-memory key script used by --script and by the tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class Platform {
 public:
  virtual ~Platform() = default;

  // Show the page and the cursor as they are now (pc.h).
  virtual void present() = 0;
  // Block until a key comes; returns the PC key word (scan code * 256 + character).
  virtual uint16_t read_key() = 0;
  // True when a key has been typed and not yet read.
  virtual bool key_waiting() = 0;
  // The BIOS time-of-day tick count (about 18.2 ticks a second).
  virtual uint32_t tick_count() = 0;
  // Block until the tick count differs from `from`.
  virtual void wait_tick_change(uint32_t from) = 0;
  // Block until a key has been typed (key_waiting) or the tick count has
  // reached `tick`, whichever comes first, sleeping in between: a wait of
  // many ticks for a key wakes for nothing else.
  virtual void wait_key_or_tick(uint32_t tick) = 0;
  // The speaker: a square wave at 1,193,180 / divisor Hz until speaker_off.
  virtual void speaker_on(uint16_t divisor) = 0;
  virtual void speaker_off() = 0;
  // True when the display has no colours (a monochrome adapter, mode 7).
  virtual bool monochrome() const = 0;
};

// The backend in use. Set once at start-up (or by a test).
extern Platform *platform;

// Thrown by the script backend when it is asked for a key and has none left.
struct ScriptExhausted {};
