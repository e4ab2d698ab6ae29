// Speaker tones, clock-tick delays and the keyboard flush.
#pragma once
#include <cstdint>

void speaker_on(uint16_t divisor);
void speaker_off();
// Waits n clock ticks (about 55 ms each); the first may be short.
void wait_ticks(unsigned n);
// Waits up to n clock ticks, as wait_ticks does, and ends at the first tick
// at which a key is waiting: true then (the key is not read). It sleeps
// until a key comes or the ticks run out, waking for nothing else.
bool wait_ticks_for_key(unsigned n);
// Sounds frequency Hz for the given number of ticks, then silences the speaker.
void tone(uint16_t frequency, unsigned ticks);
// Throws away every keystroke that is waiting.
void flush_keys();
// Five groups of four short beeps, stopped (and the key used up) by a key.
void alarm_until_key();
