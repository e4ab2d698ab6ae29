// planwork: a keyboard-driven business-plan writer for the terminal.
#include <cstdio>
#include <exception>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/pc.h"
#include "platform/script_platform.h"
#include "platform/sound.h"
#include "platform/terminal_platform.h"
#include "screenfile/screenfile.h"
#include "shell/cli.h"
#include "shell/options.h"
#include "shell/shell.h"

namespace {

int usage_error(const std::string &msg) {
  std::fprintf(stderr, "planwork: %s\nTry 'planwork --help'.\n", msg.c_str());
  return 2;
}

std::string exe_dir(const char *argv0) {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool read_all(const std::string &path, std::string &out) {
  if (path == "-") {
    std::ostringstream ss;
    ss << std::cin.rdbuf();
    out = ss.str();
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  program_dir = exe_dir(argv[0]);
  if (argc > 1 && argv[1][0] != '-') return run_subcommand(argc - 1, argv + 1);

  std::string script_path, dump_path;
  bool have_script = false, have_dump = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char *name) -> const char * {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      print_help(stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("planwork %s\n", PLANWORK_VERSION);
      return 0;
    } else if (a == "--script") {
      const char *v = value("--script");
      if (!v) return usage_error("--script needs a file (or - for standard input)");
      script_path = v;
      have_script = true;
    } else if (a == "--dump") {
      const char *v = value("--dump");
      if (!v) return usage_error("--dump needs a file");
      dump_path = v;
      have_dump = true;
    } else if (a == "--printer") {
      const char *v = value("--printer");
      if (!v) return usage_error("--printer needs a destination");
      options.printer = v;
    } else if (a == "--sound") {
      const char *v = value("--sound");
      if (!v) return usage_error("--sound needs a mode");
      if (!parse_sound_mode(v))
        return usage_error(std::string("unknown sound mode '") + v + "' (auto, speaker, bell, off or wav:FILE)");
      options.sound = v;
    } else if (a == "--mono") {
      options.mono = true;
    } else {
      return usage_error("unknown option '" + a + "'");
    }
  }
  if (have_dump && !have_script) return usage_error("--dump works only with --script");
  const char *no_color = std::getenv("NO_COLOR");
  bool mono = options.mono || (no_color && *no_color);

  pc::reset();
  std::unique_ptr<Sound> sound;
  std::string sound_error;
  if (have_script) {
    options.scripted = true;
    std::string text;
    if (!read_all(script_path, text)) {
      std::fprintf(stderr, "planwork: cannot read key script '%s'\n", script_path.c_str());
      return 1;
    }
    std::unique_ptr<ScriptPlatform> sp;
    try {
      sp = std::make_unique<ScriptPlatform>(text, mono);
    } catch (const ScriptError &e) {
      return usage_error(std::string("key script: ") + e.what());
    }
    std::FILE *dump = stdout;
    if (have_dump) {
      dump = std::fopen(dump_path.c_str(), "w");
      if (!dump) {
        std::fprintf(stderr, "planwork: cannot write dump file '%s'\n", dump_path.c_str());
        return 1;
      }
    }
    sp->set_dump(dump);
    sound = make_sound(options.sound, {true, [p = sp.get()] { return double(p->tick_count()); }}, sound_error);
    if (!sound) {
      std::fprintf(stderr, "planwork: %s\n", sound_error.c_str());
      return 1;
    }
    sp->set_sound(sound.get());
    platform = sp.get();
    int status;
    try {
      status = run_program();
      sp->finish();
    } catch (const ScriptExhausted &) {
      status = 3;
    } catch (const std::exception &e) {
      sp->finish();
      std::fprintf(stderr, "planwork: %s\n", e.what());
      status = 1;
    }
    if (dump != stdout) std::fclose(dump);
    return status;
  }

  sound = make_sound(options.sound, {}, sound_error);  // before the terminal is taken
  if (!sound) {
    std::fprintf(stderr, "planwork: %s\n", sound_error.c_str());
    return 1;
  }
  std::unique_ptr<Platform> tp;
  try {
    TerminalOptions topts;
    topts.mono = mono;
    topts.sound = sound.get();
    tp = make_terminal_platform(topts);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "planwork: %s\n", e.what());
    return 1;
  }
  platform = tp.get();
  int status;
  std::string failure;
  try {
    status = run_program();
  } catch (const std::exception &e) {
    failure = e.what();
    status = 1;
  }
  tp.reset();
  restore_terminal();
  if (!failure.empty()) std::fprintf(stderr, "planwork: %s\n", failure.c_str());
  return status;
}
