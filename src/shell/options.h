// Settings from the command line that reach beyond start-up.
#pragma once
#include <string>

struct Options {
  std::string printer = "printout.txt";  // where the printer device "PRN" leads
  std::string sound = "auto";
  bool mono = false;
  bool scripted = false;
};
extern Options options;
