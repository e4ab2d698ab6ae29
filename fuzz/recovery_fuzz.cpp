// Any bytes as an entry of the recovery store, its record (up to the first
// NUL) and its kept bytes (the rest): the listing reads it or passes it by,
// each of its lines is one line without a control character, and an
// entry's bytes, when they can be had, are as many as it says.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recovery/recovery.h"

namespace {

// A store of its own, in a fresh folder, made once.
std::string store_folder() {
  static const std::string folder = [] {
    char base[] = "/tmp/planwork-recovery-fuzz-XXXXXX";
    if (!mkdtemp(base)) std::abort();
    setenv("XDG_STATE_HOME", base, 1);
    std::string store = std::string(base) + "/planwork";
    if (mkdir(store.c_str(), 0700) != 0) std::abort();
    return store;
  }();
  return folder;
}

void put(const std::string &path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string store = store_folder();
  std::string_view in(reinterpret_cast<const char *>(data), size);
  size_t nul = in.find('\0');
  std::string_view record = in.substr(0, nul), kept = nul == std::string_view::npos ? "" : in.substr(nul + 1);
  put(store + "/7.info", record);
  put(store + "/7.data", kept);

  std::string problem;
  for (const RecoveryEntry &e : recovery_entries(&problem)) {
    if (e.number != 7) std::abort();
    for (const std::string &title : {recovery_title(e, 14174), std::string("Acme")}) {
      std::string line = recovery_line(e, title);
      for (unsigned char c : line)
        if (c < 0x20 || c == 0x7F) std::abort();
    }
    std::string bytes;
    if (recovery_bytes(e.number, bytes) && (bytes.size() != e.size || bytes != kept)) std::abort();
  }
  return 0;
}
