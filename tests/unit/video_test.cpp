/*
 * Draws on the page a ScriptHarness sets up, then reads characters, colours and cursor back to
 * check the text-screen routines. The screen tests take the page with current_page() after
 * drawing, and take it again after drawing more. An attribute is one byte, background in the high
 * four bits and foreground in the low four, so white (15) on blue (1) reads as 0x1F. The cursor
 * tests also look at the shared video state, through which a show finds the shape to bring back.
 */
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/video.h"
#include "platform/cp437.h"
#include "support.h"

TEST(Video, PutTextCentresAndColours) {
  ScriptHarness h("");
  put_text(-1, 12, color_white, color_blue, "Enter name of business: ");
  Snapshot s = current_page();
  // 24 characters leave 56 of the 80 columns free, so the text runs from column 28 to 51, and
  // column 52 must keep its 0x07.
  EXPECT_EQ(s.text(28, 12, 24), "Enter name of business: ");
  EXPECT_EQ(s.attr(28, 12), 0x1F);
  EXPECT_EQ(s.attr(51, 12), 0x1F);
  EXPECT_EQ(s.attr(52, 12), 0x07);
  put_text(-1, 13, color_white, color_blue, std::string(23, 'x'));  // odd length: one more free on the right
  EXPECT_EQ(current_page().text(28, 13, 23), std::string(23, 'x'));
  EXPECT_EQ(current_page().ch(27, 13), " ");
}

TEST(Video, PutTextMonochromeAttribute) {
  ScriptHarness h("", true);
  put_text(-1, 12, color_white, color_blue, "Enter name of business: ");
  // Monochrome drops the blue background but keeps the bright foreground.
  EXPECT_EQ(current_page().attr(28, 12), 0x0F);
}

TEST(Video, PutTextWrapsAndStopsAtEndOfPage) {
  ScriptHarness h("");
  put_text(78, 3, 15, 1, "abcd");
  Snapshot s = current_page();
  EXPECT_EQ(s.text(78, 3, 2), "ab");
  EXPECT_EQ(s.text(0, 4, 2), "cd");
  put_text(77, 24, 15, 1, "wxyz!");  // past the last cell: nothing is written beyond it
  s = current_page();
  EXPECT_EQ(s.text(77, 24, 3), "wxy");
  EXPECT_EQ(s.text(0, 0, 1), " ");
}

TEST(Video, ClearScreenKeepsCursor) {
  ScriptHarness h("");
  move_cursor(10, 5);
  clear_screen(14, 1);
  Snapshot s = current_page();
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) ASSERT_EQ(s.attr(c, r), 0x1E);
  EXPECT_EQ(s.cursor_col, 10);
  EXPECT_EQ(s.cursor_row, 5);
}

TEST(Video, FrameSets) {
  ScriptHarness h("");
  // The first letter picks the horizontal lines and the second the vertical ones, in either case:
  // 'D', 'S' is double across and single down. '*' and '!' are drawn as themselves, with the
  // corners taking the horizontal one.
  struct Case {
    char h, v;
    const char *corners;  // top-left, horizontal, top-right, vertical, bottom-right, bottom-left
  } cases[] = {{'d', 'd', "╔═╗║╝╚"}, {'D', 'D', "╔═╗║╝╚"}, {'D', 'S', "╒═╕│╛╘"},
               {'s', 'd', "╓─╖║╜╙"}, {'S', 'S', "┌─┐│┘└"}, {'*', '!', "***!**"}};
  for (const auto &c : cases) {
    clear_screen(7, 0);
    fill_area(21, 10, 59, 14, 7, 0, 'q');
    draw_frame(20, 9, 60, 15, c.h, c.v, 14, 1);
    Snapshot s = current_page();
    std::string expect = c.corners;
    std::u32string e;
    std::string_view in = expect;
    while (!in.empty()) e += cp437::next_utf8(in);
    // Turns one decoded frame character back into UTF-8, the form ch() is compared in.
    auto u = [&](int i) {
      std::string o;
      cp437::append_utf8(o, e[i]);
      return o;
    };
    SCOPED_TRACE(std::string(1, c.h) + c.v);
    EXPECT_EQ(s.ch(20, 9), u(0));
    EXPECT_EQ(s.ch(21, 9), u(1));
    EXPECT_EQ(s.ch(59, 15), u(1));
    EXPECT_EQ(s.ch(60, 9), u(2));
    EXPECT_EQ(s.ch(20, 12), u(3));
    EXPECT_EQ(s.ch(60, 14), u(3));
    EXPECT_EQ(s.ch(60, 15), u(4));
    EXPECT_EQ(s.ch(20, 15), u(5));
    EXPECT_EQ(s.attr(20, 9), 0x1E);
    EXPECT_EQ(s.attr(40, 15), 0x1E);
    EXPECT_EQ(s.ch(30, 12), "q");  // the inside is left as it was
    EXPECT_EQ(s.attr(30, 12), 0x07);
  }
}

TEST(Video, FillArea) {
  ScriptHarness h("");
  clear_screen(14, 1);
  fill_area(20, 9, 60, 15, 7, 1, ' ');
  Snapshot s = current_page();
  int n = 0;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) n += s.attr(c, r) == 0x17;
  // Both corners count: columns 20 to 60 are 41 and rows 9 to 15 are 7, so 287 cells go from 0x1E
  // to 0x17.
  EXPECT_EQ(n, 41 * 7);
}

TEST(Video, HideHideShowRestoresShape) {
  ScriptHarness h("");
  set_cursor_shape(3, 9);
  EXPECT_EQ(show_cursor(0), 0);
  EXPECT_TRUE(pc::cursor_hidden());
  // A second hide must not replace the saved shape with the hidden one, or the show could not
  // bring back 3 to 9.
  EXPECT_EQ(show_cursor(0), -1);
  // The same 0 came from the first hide, so the result alone does not tell whether the cursor is
  // visible.
  EXPECT_EQ(show_cursor(1), 0);
  EXPECT_EQ(video.cursor_shape, 0x0309);
  EXPECT_FALSE(pc::cursor_hidden());
}

TEST(Video, ShowWithoutHideUsesStartupShape) {
  ScriptHarness h("");
  // With 0 there is no saved shape, so the show falls back to the startup shape, not to the 1 and
  // 2 set next.
  video.saved_shape = 0;
  set_cursor_shape(1, 2);
  show_cursor(1);
  EXPECT_EQ(video.cursor_shape, (video.initial_cursor_start << 8) | video.initial_cursor_end);
}

TEST(Video, WaitKeyGivesScanCodeNext) {
  ScriptHarness h("{F1}a");
  EXPECT_EQ(wait_key(), 0);
  EXPECT_EQ(wait_key(), 0x3B);
  EXPECT_EQ(wait_key(), 'a');
}

TEST(Video, ConsoleTeletype) {
  ScriptHarness h("");
  clear_screen(14, 1);
  fill_area(0, 0, 79, 24, 14, 1, ' ');
  put_text(5, 2, 15, 4, "     ");
  move_cursor(5, 2);
  con_write("ab\bc");  // keeps the cell colours; backspace steps back
  Snapshot s = current_page();
  EXPECT_EQ(s.text(5, 2, 3), "ac ");
  EXPECT_EQ(s.attr(5, 2), 0x4F);
  move_cursor(78, 3);
  con_write("xyz");  // wraps at column 80
  s = current_page();
  EXPECT_EQ(s.text(0, 4, 1), "z");
  move_cursor(0, 24);
  con_write("last\nnew");  // a line end on the bottom row scrolls
  s = current_page();
  // The scroll takes "last" from row 24 to 23 and the z from row 4 to 3; "new" begins at column 0,
  // so a line end also returns to the left edge.
  EXPECT_EQ(s.text(0, 23, 4), "last");
  EXPECT_EQ(s.text(0, 24, 3), "new");
  EXPECT_EQ(s.text(0, 3, 1), "z");
}
