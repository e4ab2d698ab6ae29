// The terminal backend: the terminal's modes and description (terminfo) for
// its lifecycle and input, a writer of its own that sends only the cells that
// changed.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/term_writer.h"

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
// What a cut session runs: the handlers of SIGHUP, SIGTERM and SIGINT, and
// the end when the terminal is gone, call `keep` first (the work before
// all else), then give the terminal back, then call `tell` (a line for the
// shell), before the program ends. Both must be async-signal-safe.
void set_session_cut_hooks(void (*keep)(), void (*tell)());
// What the writer may use on the terminal whose description is loaded (by
// the session, or by setupterm): every terminal quirk is decided here once.
TermWriterOptions described_writer_options(const char *term, bool utf8, bool mono);
// Loads the description of the terminal type `term` without opening a
// terminal, for described_writer_options. False when there is none.
bool load_terminal_description(const char *term);
