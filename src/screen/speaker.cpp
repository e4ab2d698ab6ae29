// The speaker and the clock: ticks waited, tones, and the alarm until a key.
#include "screen/speaker.h"

#include "platform/platform.h"
#include "screen/keyboard.h"

void speaker_on(uint16_t divisor) { platform->speaker_on(divisor); }

void speaker_off() { platform->speaker_off(); }

void wait_ticks(unsigned n) {
  for (unsigned i = 0; i < n; ++i) {
    uint32_t first = platform->tick_count();
    platform->wait_tick_change(first);
  }
}

bool wait_ticks_for_key(unsigned n) {
  uint32_t start = platform->tick_count();
  for (uint32_t at = start;;) {
    platform->wait_key_or_tick(start + n);
    // A key seen within a tick is taken at the tick's end, as a tick-by-tick
    // wait would see it.
    if (platform->tick_count() == at) platform->wait_tick_change(at);
    at = platform->tick_count();
    if (key_waiting()) return true;
    if (at - start >= n) return false;
  }
}

void tone(uint16_t frequency, unsigned ticks) {
  if (frequency == 0) frequency = 1;
  uint32_t divisor = 1193180u / frequency;
  speaker_on(static_cast<uint16_t>(divisor));
  wait_ticks(ticks);
  speaker_off();
}

void flush_keys() {
  while (key_waiting()) wait_key();
}

void alarm_until_key() {
  flush_keys();
  for (int group = 0; group < 5; ++group) {
    for (int beep = 0; beep < 4; ++beep) {
      speaker_on(1000);
      wait_ticks(1);
      speaker_off();
      wait_ticks(1);
      if (key_waiting()) {
        wait_key();  // its character: a function key leaves its scan code for the next wait_key
        return;
      }
    }
    wait_ticks(3);
  }
}
