// What the built program loads when it starts: libc's libraries, and not the
// PDF library (loaded when a PDF is made) nor, outside the sanitizer builds,
// the C++ run-time, the terminal libraries and (where its archive serves) libm, which are linked in.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support.h"

namespace {

// The NEEDED entries of the program's dynamic section.
std::string needed_libraries() {
  std::string out;
  std::FILE *p = ::popen("readelf -d '" PLANWORK_BINARY "'", "r");
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p))
    if (std::string(buf).find("(NEEDED)") != std::string::npos) out += buf;
  ::pclose(p);
  return out;
}

}  // namespace

TEST(ProgramLibraries, StartsWithoutThePdfLibraryOrTheCxxRuntime) {
  std::string needed = needed_libraries();
  ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
  for (const char *lib : {"libhpdf", "libpng", "libz.so", "libpulse"})
    EXPECT_EQ(needed.find(lib), std::string::npos) << lib << " is loaded at start:\n" << needed;
#ifndef PLANWORK_SANITIZED
  for (const char *lib : {"libstdc++", "libgcc_s", "libncursesw", "libtinfo"})
    EXPECT_EQ(needed.find(lib), std::string::npos) << lib << " is loaded at start:\n" << needed;
#endif
}
