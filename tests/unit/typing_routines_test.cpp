// Narrative entry, the help key, money text, sentence capitals, paged text
// output and digit counting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entry/field_editor.h"
#include "entry/narrative_entry.h"
#include "entry/text_display.h"
#include "entry/text_format.h"
#include "screen/console.h"
#include "support.h"

namespace {

class Narrative : public ::testing::Test {
 protected:
  void SetUp() override {
    line_mode = LineMode::block;
    text_col = 5;
    text_row = 4;
  }
  void TearDown() override {
    line_mode = LineMode::block;
    hint_mode = HintMode::standard;
    rewrite_mode = 0;
    text_col = text_row = 0;
  }
  // A narrative at (5, 4) on the entry screen, drawn or already up.
  static std::optional<std::string> narrative(bool draw_screen = true) {
    return narrative_entry({entry_screen, help_screen, 5, 4, 700, draw_screen});
  }
};

TEST_F(Narrative, EnterSpaceAndCursorKeysWaitForAnother) {
  for (const char *first : {"", "{Enter}", "{Space}", "{Up}", "{Enter}{Down}{Space}{Home}"}) {
    SCOPED_TRACE(first);
    ScriptHarness h(std::string(first) + "Hello there{F10}");
    con_at(0, 24, std::string(79, '|'));
    EXPECT_EQ(narrative(), "Hello there");
    EXPECT_EQ(h.sp->keys_left(), 0u);
    EXPECT_TRUE(h.sp->tones().empty());
    Snapshot s = current_page();
    EXPECT_EQ(s.text(5, 4, 11), "Hello there");
    EXPECT_EQ(s.text(0, 24, 80), "|" + std::string(79, ' '));  // 78 blanks from column 1
  }
}

TEST_F(Narrative, F1ShowsHelpAndTheKeyOnReturnIsTheFirstCharacter) {
  struct Case {
    const char *keys;
    const char *text;
    size_t beeps;
  } cases[] = {
      {"{F1}kQuite so{F10}", "Quite so", 20},
      {"{F1}k{F2}kOk{F10}", "Ok", 40},          // a function key on return: the help again
      {"{F1}k{Enter}{F1}kOk{F10}", "Ok", 40},   // Enter on return is no first character
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    ScriptHarness h(c.keys);
    EXPECT_EQ(narrative(), c.text);
    EXPECT_EQ(h.sp->tones().size(), c.beeps);
    EXPECT_EQ(h.sp->keys_left(), 0u);
  }
}

TEST_F(Narrative, HelpWaitsWithTheCursorAtTheBottom) {
  ScriptHarness h("{F1}{Snap}kA{F10}");
  EXPECT_EQ(narrative(), "A");
  Snapshot s = parse_dump(h.sp->snapshots().at(0)).at(0);
  EXPECT_EQ(s.cursor_col, 75);
  EXPECT_EQ(s.cursor_row, 24);
}

TEST_F(Narrative, RewriteModeHelpReturnsAfterOneKey) {
  ScriptHarness h("kZ");
  rewrite_mode = 1;
  EXPECT_EQ(help_screen_key(9, 10), '\0');
  EXPECT_EQ(h.sp->keys_left(), 1u);
  EXPECT_EQ(h.sp->tones().size(), 20u);
}

TEST_F(Narrative, EscAbandonsIt) {
  for (const char *keys : {"Hel{Esc}lo", "{Esc}lo", "{F1}k{Esc}lo"}) {
    SCOPED_TRACE(keys);
    ScriptHarness h(keys);
    EXPECT_EQ(narrative(), std::nullopt);
    EXPECT_EQ(h.sp->keys_left(), 2u);
  }
}

TEST_F(Narrative, TakesAtMostTheFieldLessOne) {
  ScriptHarness h(std::string(800, 'w'));
  std::optional<std::string> text = narrative(false);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 699u);
  EXPECT_EQ(h.sp->keys_left(), 800u - 700u);
}

TEST(AmountFormat, MoneyText) {
  struct Case {
    const char *typed, *formatted, *signed_text;
  } cases[] = {
      {"1234", "  1,234", "  1,234"},  {"123", "    123", "    123"},   {"-50", "     50", "-     50"},
      {"123456", "123,456", "123,456"}, {"-1234", "  1,234", "-  1,234"}, {"  1234", "  1,234", "  1,234"},
      {"   123", "    123", "    123"}, {"", "       ", "       "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed);
    std::memset(amount_text, '#', sizeof amount_text);
    std::strcpy(amount_text, c.typed);
    amount_format();
    EXPECT_STREQ(formatted_amount, c.formatted);
    EXPECT_STREQ(amount_text, c.signed_text);
  }
}

TEST(SentenceCaps, CapitalisesInPlace) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"it works. yes i do", "it works. Yes I do"},
      {"x. y", "x. Y"},
      {"i am", "i am"},                          // places 0 to 2 never change
      {".ab", ".ab"},                            // place 2 is never changed
      {"so i", "so i"},                          // the last i has no blank after it
      {"ab. \x82. yes. no", "ab. \x82. yes. no"},  // stops at the first code of 128 or more
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    EXPECT_EQ(sentence_caps(text.data()), text.data());
    EXPECT_EQ(text, c.out);
  }
}

class TextShow : public ::testing::Test {
 protected:
  void TearDown() override { text_col = text_row = rewrite_mode = rewrite_start_col = rewrite_start_row = 0; }
};

TEST_F(TextShow, WrapsAtTheFirstBlankAfterColumn67) {
  ScriptHarness h("");
  text_col = 60;
  text_row = 2;
  std::string text = "aaaaaaa bbbbbbbb ccc";
  text_show(text.data());
  Snapshot s = current_page();
  EXPECT_EQ(s.text(60, 2, 20), "aaaaaaa bbbbbbbb    ");  // the blank at column 67 stays on the row
  EXPECT_EQ(s.text(0, 3, 6), "  ccc ");
  EXPECT_EQ(text_row, 3);
  EXPECT_EQ(text_col, 5);
}

// A word running past column 79 keeps the column count: the blank after it
// breaks the line, and the text ends where the count says. Its characters
// beyond the row go on in the next row's cells, as in the PC's screen
// memory, where what follows may write over them; nothing is written past
// the page.
TEST_F(TextShow, AWordPastTheLastColumnKeepsTheCount) {
  ScriptHarness h("");
  text_col = 60;
  text_row = 2;
  std::string text = std::string(30, 'x') + " yy";
  text_show(text.data());
  Snapshot s = current_page();
  EXPECT_EQ(s.text(60, 2, 20), std::string(20, 'x'));
  EXPECT_EQ(s.text(0, 3, 11), "x yyxxxxxx ");
  EXPECT_EQ(text_row, 3);
  EXPECT_EQ(text_col, 4);
  text_col = 70;
  text_row = 21;
  std::string last(400, 'z');
  text_show(last.data());
  EXPECT_EQ(text_col, 470);
  EXPECT_EQ(text_row, 21);
  s = current_page();
  EXPECT_EQ(s.text(70, 21, 10), std::string(10, 'z'));
  EXPECT_EQ(s.text(0, 24, 80), std::string(80, 'z'));
  EXPECT_EQ(s.cursor_col, 79);
  EXPECT_EQ(s.cursor_row, 24);
}

TEST_F(TextShow, PagesAtRow22) {
  ScriptHarness h("{Snap}k");
  text_col = 66;
  text_row = 21;
  std::string text = "xx yy. and so";
  text_show(text.data());
  EXPECT_EQ(text, "xx yy. And so");  // shown text is capitalised where it lies
  Snapshot before = parse_dump(h.sp->snapshots().at(0)).at(0);
  EXPECT_EQ(before.text(66, 21, 2), "xx");
  EXPECT_EQ(before.text(27, 23, 25), "Press 'Enter' To Continue");
  Snapshot after = current_page();
  EXPECT_EQ(after.text(0, 2, 14), "  yy. And so  ");
  EXPECT_FALSE(after.contains("xx"));
  EXPECT_EQ(after.attr(0, 0), 0x1E);  // cleared in the screen colour pair
  EXPECT_EQ(text_row, 2);
  EXPECT_EQ(text_col, 12);
  EXPECT_EQ(h.sp->keys_left(), 0u);
}

TEST_F(TextShow, RewriteModeStartsWhereTheEditorBegan) {
  ScriptHarness h("");
  rewrite_mode = 1;
  rewrite_start_col = 10;
  rewrite_start_row = 6;
  text_col = 40;
  text_row = 15;
  std::string text = "Old text";
  text_show(text.data());
  EXPECT_EQ(current_page().text(10, 6, 8), "Old text");
  EXPECT_EQ(text_col, 18);
  EXPECT_EQ(text_row, 6);
}

TEST(DigitCount, IntegerDigits) {
  struct Case {
    double value;
    int digits;
  } cases[] = {{9.99, 1}, {-5, 1}, {10, 2}, {99.5, 2}, {999, 3},       {9999.9, 4},
               {99999, 5}, {100000, 6}, {999999, 6}, {1234567, 7}, {99999999, 8}};
  for (const auto &c : cases) EXPECT_EQ(digit_count(c.value), c.digits) << c.value;
}

}  // namespace
