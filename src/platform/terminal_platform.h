// The terminal backend: ncursesw for the terminal's lifecycle and input, a
// writer of its own that sends only the cells that changed.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

class Sound;

struct TerminalOptions {
  bool mono = false;  // --mono, or NO_COLOR set
  Sound *sound = nullptr;  // what speaker_on / speaker_off sound (not owned); none: silence
};

// Opens the terminal (/dev/tty). Throws std::runtime_error with a clear
// message when there is no usable terminal.
std::unique_ptr<Platform> make_terminal_platform(const TerminalOptions &opts);
// Puts the terminal back as it was; safe to call more than once and from a
// signal handler's exit path.
void restore_terminal();
