// planwork's start: the command line, then the program on a key script or on the terminal.
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "output/printer_device.h"
#include "platform/files.h"
#include "platform/pc.h"
#include "platform/script_platform.h"
#include "platform/sound.h"
#include "platform/terminal_platform.h"
#include "platform/visible.h"
#include "recovery/recovery.h"
#include "shell/cli.h"
#include "shell/read_text.h"
#include "shell/shell.h"

namespace {

int failure(const std::string &msg) {
  std::fprintf(stderr, "planwork: %s\n", msg.c_str());
  return 1;
}

// The program on the key script of --script, the page in memory, its
// snapshots to --dump or standard output.
int run_scripted() {
  pc::reset();
  std::string text;
  int err = 0;
  if (!read_text(options.script, text, err))
    return failure("cannot read key script '" + options.script + "'" + (err ? std::string(": ") + file_problem(err) : ""));
  std::unique_ptr<ScriptPlatform> sp;
  try {
    sp = std::make_unique<ScriptPlatform>(text, options.mono);
  } catch (const ScriptError &e) {
    std::fprintf(stderr, "planwork: key script: %s\nTry 'planwork --help'.\n", e.what());
    return 2;
  }
  std::FILE *dump = stdout;
  if (options.dump) {
    dump = std::fopen(options.dump->c_str(), "w");
    if (!dump) return failure("cannot write dump file '" + *options.dump + "'");
  }
  sp->set_dump(dump);
  sp->set_keys_out(recovery_cut);  // the session is cut at the key that did not come
  std::string sound_error;
  std::unique_ptr<Sound> sound =
      make_sound(options.sound, {true, [p = sp.get()] { return double(p->tick_count()); }}, sound_error);
  if (!sound) {
    if (dump != stdout) std::fclose(dump);
    return failure(sound_error);
  }
  sp->set_sound(sound.get());
  platform = sp.get();
  printer_destination = options.printer;
  int status;
  try {
    status = run_program();
    sp->finish();
  } catch (const ScriptExhausted &) {
    status = 3;
  } catch (const std::exception &e) {
    sp->finish();
    status = failure(e.what());
  }
  int dump_error = sp->dump_error();
  if (dump != stdout && std::fclose(dump) != 0 && dump_error == 0) dump_error = errno;
  if (dump_error)
    status = failure("cannot write the snapshots to " +
                     (options.dump ? "'" + *options.dump + "'" : std::string("standard output")) + ": " +
                     std::strerror(dump_error));
  // Work still under way (the keys ran out in the middle, a failure) is
  // kept as a cut session's; then the line about unsaved work.
  recovery_cut();
  recovery_report();
  return status;
}

// The program on the real terminal, restored on every way out.
int run_on_terminal() {
  pc::reset();
  std::string sound_error;
  std::unique_ptr<Sound> sound = make_sound(options.sound, {}, sound_error);  // before the terminal is taken
  if (!sound) return failure(sound_error);
  if (!sound_error.empty()) {
    // Said before the title, and long enough to be read before the page
    // takes the screen.
    std::fprintf(stderr, "planwork: %s\n", sound_error.c_str());
    if (isatty(STDERR_FILENO)) std::this_thread::sleep_for(std::chrono::seconds(3));
  }
  std::unique_ptr<Platform> tp;
  try {
    TerminalOptions topts;
    topts.mono = options.mono;
    topts.sound = sound.get();
    tp = make_terminal_platform(topts);
  } catch (const std::exception &e) {
    return failure(e.what());
  }
  platform = tp.get();
  printer_destination = options.printer;
  set_session_cut_hooks(recovery_cut, [] { recovery_report(); });
  int status;
  std::string failed;
  try {
    status = run_program();
  } catch (const std::exception &e) {
    failed = e.what();
    status = 1;
  }
  tp.reset();
  restore_terminal();
  if (!failed.empty()) failure(failed);
  recovery_cut();
  recovery_report();
  return status;
}

}  // namespace

int main(int argc, char **argv) {
  make_stderr_visible();  // no message shows a control character raw
  if (int status = parse_command_line(argc, argv); status != run_the_program) return status;
  return options.scripted ? run_scripted() : run_on_terminal();
}
