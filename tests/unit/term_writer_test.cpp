/*
 * Pins down the bytes a TermWriter sends to bring a terminal from the last frame it drew to the
 * next one, with DOS text pages as input. A Page supplies character and attribute cells, its frame
 * adds cursor and blink settings, and update returns what one call wrote. The writer remembers the
 * cells, colours and cursor it left behind, so the expected bytes of a later call depend on the
 * calls before it. Two tables check the attribute mapping directly, and the last test checks which
 * shorter sequences a terminal description and the environment permit.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/pc.h"
#include "platform/term_writer.h"
#include "platform/terminal_platform.h"

namespace {

// Two bytes a cell, character then attribute, row after row, as in PC text memory. It starts as
// blanks in one attribute, so a test puts just the cells it cares about.
struct Page {
  uint8_t cells[pc::page_bytes];
  explicit Page(uint8_t attr) {
    for (int i = 0; i < pc::columns * pc::rows; ++i) {
      cells[i * 2] = ' ';
      cells[i * 2 + 1] = attr;
    }
  }
  void put(int col, int row, uint8_t ch, uint8_t attr) {
    cells[(row * pc::columns + col) * 2] = ch;
    cells[(row * pc::columns + col) * 2 + 1] = attr;
  }
  // The frame points into cells rather than copying them: a later put shows through a frame
  // already taken, and the Page must outlive it. The cursor is hidden unless a test changes that.
  TermFrame frame(bool blink = true) const { return {cells, 0, 0, true, 0x20, 0, blink}; }
};

// Starts from an empty string, so the result is the output of this one call; the state carried
// between calls lives in w.
std::string update(TermWriter &w, const TermFrame &f) {
  std::string out;
  w.update(f, out);
  return out;
}

TEST(TermWriter, OnlyChangedCellsAreSent) {
  Page p(0x1E);
  TermWriter w({});
  std::string first = update(w, p.frame());
  EXPECT_NE(first.find("\x1b[0m\x1b[2J"), std::string::npos);  // the first frame clears and paints everything
  EXPECT_EQ(update(w, p.frame()), "");
  p.put(40, 12, 'X', 0x1E);
  std::string one = update(w, p.frame());
  // Page positions count from 0 and terminal positions from 1: column 40, row 12 becomes 13;41. No
  // colour code is needed, since the cell keeps the attribute already in force.
  EXPECT_EQ(one, "\x1b[13;41HX");
  EXPECT_LE(one.size(), 16u);
  p.put(10, 3, 0xCD, 0x1F);  // another colour and a box glyph
  one = update(w, p.frame());
  // Going from 1Eh to 1Fh changes the foreground alone, so 97 is sent without the blue background.
  EXPECT_EQ(one, "\x1b[4;11H\x1b[97m\xe2\x95\x90");
  EXPECT_LE(one.size(), 16u);
}

TEST(TermWriter, TypingAtTheCursorSendsTheCharacterAlone) {
  Page p(0x07);
  TermWriter w({});
  TermFrame f = p.frame();
  f.cursor_hidden = false;
  f.cursor_col = 5, f.cursor_row = 2, f.cursor_start = 6, f.cursor_end = 7;
  std::string first = update(w, f);
  EXPECT_NE(first.find("\x1b[3;6H\x1b[3 q\x1b[?25h"), std::string::npos);  // underline cursor, shown
  p.put(5, 2, 'k', 0x07);
  f.cursor_col = 6;
  // The terminal's cursor already stands at (5, 2), and writing the character carries it to (6,
  // 2), where the frame wants it. Neither move needs a sequence.
  EXPECT_EQ(update(w, f), "k");
  f.cursor_start = 0;  // a block cursor
  EXPECT_EQ(update(w, f), "\x1b[1 q");
  f.cursor_hidden = true;
  EXPECT_EQ(update(w, f), "\x1b[?25l");
}

TEST(TermWriter, DosColoursAsAnsi) {
  // The low four bits are the foreground and the high four the background, and DOS swaps the red
  // and blue bits against ANSI. For 1Eh, foreground 14 is bright 6, giving 93, and background 1 is
  // ANSI 4, giving 44. With blink off, bit 7 brightens the background instead: C7h has background
  // 12, giving 101.
  struct {
    uint8_t attr;
    bool blink;
    const char *sgr;
  } cases[] = {
      {0x1E, true, "\x1b[0;93;44m"},    // yellow on blue
      {0x07, true, "\x1b[0;37;40m"},    // light grey on black
      {0x4F, true, "\x1b[0;97;41m"},    // white on red
      {0x61, true, "\x1b[0;34;43m"},    // blue on brown
      {0x35, true, "\x1b[0;35;46m"},    // magenta on cyan
      {0x28, true, "\x1b[0;90;42m"},    // dark grey on green
      {0x9E, false, "\x1b[0;93;104m"},  // bit 7 without blink: bright background
      {0x9E, true, "\x1b[0;5;93;44m"},  // bit 7 with blink: blinking, background 0-7
      {0xC7, false, "\x1b[0;37;101m"},
  };
  for (const auto &c : cases) EXPECT_EQ(attribute_sgr(c.attr, c.blink, false), c.sgr) << int(c.attr);
}

TEST(TermWriter, BlinkSwitchRepaintsOnlyBit7Cells) {
  Page p(0x1E);
  p.put(3, 4, 'B', 0x9E);
  TermWriter w({});
  update(w, p.frame(true));
  std::string out = update(w, p.frame(false));
  // No code to end blinking is expected: the cells painted after B in the first frame were plain
  // 1Eh, so the writer's current style differs from the new one in the background alone.
  EXPECT_EQ(out, "\x1b[5;4H\x1b[104mB");
}

TEST(TermWriter, MonochromeAsTheAdapterShowsIt) {
  struct {
    uint8_t attr;
    bool blink;
    const char *sgr;
  } cases[] = {
      {0x07, true, "\x1b[0m"},      {0x0F, true, "\x1b[0;1m"},  {0x01, true, "\x1b[0;4m"},
      {0x09, true, "\x1b[0;1;4m"},  {0x70, true, "\x1b[0;7m"},  {0xF0, true, "\x1b[0;5;7m"},
      {0x87, true, "\x1b[0;5m"},    {0x87, false, "\x1b[0m"},   {0x1E, true, "\x1b[0;1m"},
      // a light background is reverse video, whatever the foreground: the menus' bar (71h)
      {0x71, true, "\x1b[0;7m"},    {0x7F, true, "\x1b[0;1;7m"}, {0x74, true, "\x1b[0;7m"},
      {0x1B, true, "\x1b[0;1m"},    {0x17, true, "\x1b[0m"},   {0x47, true, "\x1b[0m"},
  };
  for (const auto &c : cases) EXPECT_EQ(attribute_sgr(c.attr, c.blink, true), c.sgr) << int(c.attr);
  // With both colour fields black, neither the intensity bit nor the blink bit makes the character
  // visible.
  for (uint8_t a : {0x00, 0x08, 0x80, 0x88}) EXPECT_TRUE(cell_style(a, true, true).invisible) << int(a);

  // A page in many attributes: no colour codes at all, hidden text not sent.
  Page p(0x07);
  const uint8_t attrs[] = {0x0F, 0x70, 0x01, 0x1E, 0x4F, 0x9E, 0x08, 0x00};
  // Letters a to h take the attributes in order, so g (08h) and h (00h) are the hidden ones. The
  // search for h also relies on the hidden cursor, because the sequence that shows it ends in h.
  for (int i = 0; i < 8; ++i) p.put(i, 0, static_cast<uint8_t>('a' + i), attrs[i]);
  TermWriterOptions o;
  o.mono = true;
  TermWriter w(o);
  std::string out = update(w, p.frame());
  EXPECT_EQ(out.find('g'), std::string::npos);
  EXPECT_EQ(out.find('h'), std::string::npos);
  for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
    size_t end = out.find_first_not_of("0123456789;", at + 2);
    ASSERT_NE(end, std::string::npos);
    // Cursor moves, clears and private sequences such as ?25l end in something other than m and
    // carry no colours.
    if (out[end] != 'm') continue;
    std::string params = out.substr(at + 2, end - at - 2);
    // The bound includes params.size() so that an empty list is still read once, as code 0, a
    // reset; stoi would throw on an empty string.
    for (size_t b = 0; b <= params.size();) {
      size_t e = params.find(';', b);
      if (e == std::string::npos) e = params.size();
      int code = params.substr(b, e - b).empty() ? 0 : std::stoi(params.substr(b, e - b));
      EXPECT_FALSE((code >= 30 && code <= 49) || (code >= 90 && code <= 107)) << code;
      b = e + 1;
    }
  }
}

TEST(TermWriter, BoxGlyphsInUtf8AndAsciiStandIns) {
  Page p(0x1E);
  const uint8_t box[] = {0xC9, 0xCD, 0xBB, 0xDA, 0xC4, 0xBF, 0xB3, 0xDB, 0x01, 0x00};
  for (int i = 0; i < 10; ++i) p.put(30 + i, 5, box[i], 0x1E);
  TermWriter utf8({});
  std::string out = update(utf8, p.frame());
  EXPECT_NE(out.find("\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\xe2\x94\x82"
                     "\xe2\x96\x88\xe2\x98\xba "),
            std::string::npos);  // ╔═╗┌─┐│█☺ and code 0 as a blank
  TermWriterOptions o;
  o.utf8 = false;
  TermWriter ascii(o);
  out = update(ascii, p.frame());
  EXPECT_NE(out.find("+-++-+|#"), std::string::npos);
  for (unsigned char c : out) EXPECT_LT(c, 0x80);
}

TEST(TermWriter, InvalidateRepaintsEverything) {
  Page p(0x1E);
  TermWriter w({});
  std::string first = update(w, p.frame());
  w.invalidate();
  // Equality with the first output means the clear and the colours are sent again too, not just
  // the cells.
  EXPECT_EQ(update(w, p.frame()), first);
}

// What the terminal offers says the same in fewer bytes: each case starts
// from a drawn page with the cursor shown at (col, row), changes the page,
// and expects exactly these bytes.
TEST(TermWriter, ShorterFormsWhereTheTerminalHasThem) {
  TermWriterOptions all_forms;
  all_forms.erase_in_colour = all_forms.erase_chars = all_forms.repeat_char = all_forms.save_cursor = true;
  TermWriterOptions plain;
  struct Case {
    const char *what;
    TermWriterOptions opts;
    int col, row;                      // the cursor before
    void (*change)(Page &);
    int new_col, new_row;              // the cursor after
    // Literals are split after the escape character where a digit follows, because a hex escape
    // would take that digit as part of itself.
    const char *bytes;
  } cases[] = {
      {"Backspace: back, a blank, back", plain, 6, 3, [](Page &p) { p.put(5, 3, ' ', 0x1E); }, 5, 3, "\b \b"},
      {"a key at the cursor", plain, 5, 3, [](Page &p) { p.put(5, 3, 'k', 0x1E); }, 6, 3, "k"},
      {"a row up: CUU", plain, 70, 4, [](Page &p) { p.put(70, 3, 'x', 0x1E); }, 71, 3, "\x1b[Ax"},
      {"a row's rest blanked: erase to its end", all_forms, 0, 9,
       [](Page &p) { for (int c = 10; c < 80; ++c) p.put(c, 5, ' ', 0x1E); }, 0, 9, "\x1b" "7\x1b[6;11H\x1b[K\x1b" "8"},
      {"a run of one character: repeated", all_forms, 0, 9,
       [](Page &p) { for (int c = 10; c < 40; ++c) p.put(c, 7, 0xCD, 0x1E); }, 0, 9,
       "\x1b" "7\x1b[8;11H\xe2\x95\x90\x1b[29b\x1b" "8"},
      {"a key and a counter far away: the cursor saved and restored", all_forms, 5, 12,
       [](Page &p) {
         // The save comes first, then the counter is drawn in 96. The restore brings back the
         // colours as well as the position, so k follows without a colour code and leaves the
         // cursor at column 6.
         p.put(5, 12, 'k', 0x1E);
         p.put(75, 0, '9', 0x1B);
       },
       6, 12, "\x1b" "7\x1b[1;76H\x1b[96m9\x1b" "8k"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Page p(0x1E);
    // Gives the cases something to change: x cells for the row to be erased, an 8 for the counter
    // to replace, and a z under the Backspace and the typed key.
    for (int col = 10; col < 80; ++col) p.put(col, 5, 'x', 0x1E);
    p.put(75, 0, '8', 0x1B);
    p.put(5, 3, 'z', 0x1E);
    TermWriter w(c.opts);
    TermFrame f = p.frame();
    f.cursor_hidden = false;
    f.cursor_col = c.col, f.cursor_row = c.row, f.cursor_start = 6, f.cursor_end = 7;
    update(w, f);
    c.change(p);
    // A new frame has its cursor hidden again, so the cursor fields must be set a second time.
    f = p.frame();
    f.cursor_hidden = false;
    f.cursor_col = c.new_col, f.cursor_row = c.new_row, f.cursor_start = 6, f.cursor_end = 7;
    EXPECT_EQ(update(w, f), c.bytes);
  }
}

TEST(TermWriter, AMostlyBlankPageIsClearedInItsBackground) {
  TermWriterOptions o;
  o.erase_in_colour = true;
  Page p(0x1E);
  p.put(40, 12, 'X', 0x1F);
  TermWriter w(o);
  std::string out = update(w, p.frame());
  // The colour is set before the clear, so the erased cells take the blue background and just the
  // X is left to write.
  EXPECT_EQ(out, "\x1b[?25l\x1b[0;93;44m\x1b[H\x1b[2J\x1b[13;41H\x1b[97mX");
  // Without bce a clear would leave the terminal's own background: every cell is written.
  TermWriter plain_writer({});
  EXPECT_GT(update(plain_writer, p.frame()).size(), 2000u);
}

}  // namespace

TEST(TermWriter, AFrameOfFewerRowsWritesOnlyThose) {
  Page p(0x1E);
  for (int row = 0; row < pc::rows; ++row) p.put(5, row, static_cast<uint8_t>('A' + row), 0x1F);
  TermWriter w({});
  TermFrame f = p.frame();
  // One row is columns * 2 bytes, so page row r lands on terminal row r - 1, and Y, in page row
  // 24, on the last.
  f.page += pc::columns * 2;  // page rows 1-24 on a terminal of 24
  f.rows = pc::rows - 1;
  f.cursor_hidden = false;
  f.cursor_col = 7, f.cursor_row = 23, f.cursor_start = 6, f.cursor_end = 7;
  std::string out = update(w, f);
  EXPECT_EQ(out.find("\x1b[25"), std::string::npos) << "a 25th row";
  // A cursor-up sequence also ends in A, so this passes only if the first frame uses none.
  EXPECT_EQ(out.find('A'), std::string::npos) << "page row 0 is not shown";
  EXPECT_NE(out.find('Y'), std::string::npos) << "page row 24 is the terminal's last";
  EXPECT_NE(out.find("\x1b[24;8H"), std::string::npos) << "the cursor on the last row";
  f.cursor_row = 24;  // past the rows shown
  EXPECT_EQ(update(w, f), "\x1b[?25l");
}

// What each terminal description lets the writer use, decided in one place;
// inside tmux or screen REP is not trusted, whatever TERM says.
TEST(TermWriterOptionsOfATerminal, FromItsDescriptionAndWhereItRuns) {
  // The first two rows share a TERM value, so the loss of repeat in the second can come only from
  // TMUX.
  struct {
    const char *term, *tmux;
    bool bce, ech, rep, save;
  } cases[] = {
      {"xterm-256color", nullptr, true, true, true, true},
      {"xterm-256color", "/tmp/tmux-0/default,1,0", true, true, false, true},
      {"screen-256color", nullptr, false, false, false, true},
      {"linux", nullptr, true, true, false, true},
  };
  const char *was = std::getenv("TMUX");
  // Copied because setenv and unsetenv may invalidate the pointer from getenv; afterwards was
  // serves only to tell whether the variable existed.
  std::string before = was ? was : "";
  for (const auto &c : cases) {
    SCOPED_TRACE(c.term);
    if (c.tmux) setenv("TMUX", c.tmux, 1);
    else unsetenv("TMUX");
    // GNU screen sets STY in its sessions; without it the tmux column alone says whether a
    // multiplexer is running.
    unsetenv("STY");
    ASSERT_TRUE(load_terminal_description(c.term));
    TermWriterOptions o = described_writer_options(c.term, true, false);
    EXPECT_EQ(o.erase_in_colour, c.bce);
    EXPECT_EQ(o.erase_chars, c.ech);
    EXPECT_EQ(o.repeat_char, c.rep);
    EXPECT_EQ(o.save_cursor, c.save);
  }
  if (was) setenv("TMUX", before.c_str(), 1);
  else unsetenv("TMUX");
}
