// screenc: compiles screen sources into a screen file, and writes the sources
// of any screen file back out.
//   screenc build SRCDIR OUT.BUF
//   screenc dump IN.BUF OUTDIR
//   screenc names OUT.H SRCDIR...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screenfile/screen_source.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fputs("Usage: screenc build SRCDIR OUT.BUF\n"
             "       screenc dump IN.BUF OUTDIR\n"
             "       screenc names OUT.H SRCDIR...\n",
             stderr);
  return 2;
}

void write_atomically(const fs::path &out, const std::vector<uint8_t> &bytes) {
  fs::path tmp = out;
  tmp += ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw ScreenSourceError(tmp.string() + ": cannot be written");
  }
  fs::rename(tmp, out);
}

std::vector<uint8_t> read_bytes(const fs::path &in) {
  std::ifstream f(in, std::ios::binary);
  if (!f) throw ScreenSourceError(in.string() + ": cannot be read");
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The header of screen names, written only when it changes, so that what
// includes it is not rebuilt for nothing.
void write_names(const fs::path &out, const std::vector<fs::path> &dirs) {
  std::string text = screen_names_header(dirs);
  std::ifstream old(out, std::ios::binary);
  if (old && std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()) == text) return;
  write_atomically(out, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char **argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "names" && argc >= 4) {
    try {
      write_names(argv[2], std::vector<fs::path>(argv + 3, argv + argc));
    } catch (const std::exception &e) {
      std::fprintf(stderr, "screenc: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc != 4) return usage();
  try {
    if (command == "build") {
      write_atomically(argv[3], build_screen_dir(argv[2]));
    } else if (command == "dump") {
      for (const std::string &note : dump_screen_file(read_bytes(argv[2]), argv[3]))
        std::fprintf(stderr, "screenc: %s: %s\n", argv[2], note.c_str());
    } else {
      return usage();
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "screenc: %s\n", e.what());
    return 1;
  }
  return 0;
}
