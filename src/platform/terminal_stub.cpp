#include <stdexcept>

#include "platform/terminal_platform.h"

// Placeholder until the terminal backend lands.
std::unique_ptr<Platform> make_terminal_platform(const TerminalOptions &) {
  throw std::runtime_error("the terminal backend is not built yet; use --script");
}
void restore_terminal() {}
