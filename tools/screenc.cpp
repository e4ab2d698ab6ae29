// screenc: compiles screen sources into a screen file, and writes the sources
// of any screen file back out.
//   screenc build SRCDIR OUT.BUF
//   screenc dump IN.BUF OUTDIR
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
             "       screenc dump IN.BUF OUTDIR\n",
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

}  // namespace

int main(int argc, char **argv) {
  if (argc != 4) return usage();
  std::string command = argv[1];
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
