// The keyboard reads, as the PC's BIOS gives them.
#pragma once
#include <cstdint>

// One keystroke's character code; a key without one gives 0, then its scan code.
int wait_key();
// One keystroke as scan code * 256 + character code.
uint16_t read_key_word();
// True when a keystroke is waiting (the console's key-waiting test).
bool key_waiting();
// A new stream of keys (another platform): no key half read by wait_key is
// left over from the last one.
void keyboard_restart();
