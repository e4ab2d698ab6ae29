// Text bound for a terminal: every control character a visible stand-in,
// and the stream that writes through it.
#include "platform/visible.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

TEST(VisibleText, ControlCharactersBecomeStandIns) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text, 100% ASCII ~", "plain text, 100% ASCII ~"},
      {"two\nlines\n", "two\nlines\n"},
      {"\x1b]0;pwned\x07", "\u241b]0;pwned\u2407"},
      {"\x1b[2J\x1b[H", "\u241b[2J\u241b[H"},
      {std::string("nul\0tab\tcr\r", 11), "nul\u2400tab\u2409cr\u240d"},
      {"del\x7f", "del\u2421"},
      {"caf\u00e9 \u2500\u2500 \U0001F373", "caf\u00e9 \u2500\u2500 \U0001F373"},
      {"\xc2\x9b" "31m", "\uFFFD31m"},     // C1 CSI as UTF-8
      {"\x9b" "31m", "\uFFFD31m"},         // C1 CSI as a raw byte
      {"\xc0\x9b", "\u241b"},             // an overlong ESC is still ESC
      {"\xed\xa0\x80", "\uFFFD"},         // a surrogate
      {"\xe2\x82", "\uFFFD\uFFFD"},       // a character cut short
      {"\xff\xfe", "\uFFFD\uFFFD"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(visible_text(c.in), c.out);
  }
  EXPECT_EQ(visible_text("one\nline", false), "one\u240aline");
}

TEST(VisibleText, EveryByteComesOutPrintable) {
  // Whatever the input, the output holds no C0 control but the line end,
  // no DEL, and no C1 control in any encoding.
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; b += 7) {
      std::string in = {static_cast<char>(a), static_cast<char>(b), '\xc2', static_cast<char>(0x80 + b % 32)};
      std::string out = visible_text(in);
      for (size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7f)) << a << " " << b;
        if (c == 0xc2 && i + 1 < out.size()) { ASSERT_GE(static_cast<unsigned char>(out[i + 1]), 0xa0u); }
      }
    }
}

TEST(VisibleStream, CharactersSplitBetweenWritesStayWhole) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::FILE *s = visible_stream(fds[1]);
  ASSERT_NE(s, nullptr);
  setvbuf(s, nullptr, _IONBF, 0);
  for (const char *piece : {"caf\xc3", "\xa9 \x1b", "[H \xe2\x94", "\x80\n", "\xe2"}) std::fputs(piece, s);
  std::fclose(s);
  close(fds[1]);
  char buf[256];
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "caf\u00e9 \u241b[H \u2500\n\uFFFD");
}
