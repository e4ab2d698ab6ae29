// The keyboard reads: a key word, a character with its scan code to follow, and the waiting test.
#include "screen/keyboard.h"

#include "platform/keys.h"
#include "platform/platform.h"

namespace {

// The key word of a key read by wait_key whose scan code is still to come.
int pending_scan = -1;

}  // namespace

uint16_t read_key_word() {
  pending_scan = -1;
  return platform->read_key();
}

int wait_key() {
  if (pending_scan >= 0) {
    int scan = pending_scan;
    pending_scan = -1;
    return scan;
  }
  uint16_t word = platform->read_key();
  int ch = key::char_of(word);
  if (ch == 0 && key::scan_of(word) != 0) pending_scan = key::scan_of(word);
  return ch;
}

bool key_waiting() {
  if (pending_scan >= 0) return true;
  platform->present();
  return platform->key_waiting();
}

void keyboard_restart() { pending_scan = -1; }
