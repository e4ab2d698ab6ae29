// The field editor driven by key scripts: what it stores, when it ends, and
// what it leaves on the page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "entry/field_editor.h"
#include "platform/pc.h"
#include "screen/console.h"
#include "screen/video.h"
#include "support.h"

using namespace std::string_view_literals;

namespace {

// Small integers rather than enums, so tables can list modes compactly; run casts line and hint to
// their enums and takes a nonzero quiet as true.
struct Modes {
  int16_t line, hint, quiet;
};

class FieldEditor : public ::testing::Test {
 protected:
  // The modes are globals that outlive a test. EchoesInPlaceKeepingColours, for one, sets just
  // line_mode and relies on the other two being back at these values.
  void TearDown() override {
    line_mode = LineMode::block;
    hint_mode = HintMode::standard;
    quiet_mode = false;
  }

  // A fresh backend; the old one lets go of it first.
  void start(const std::string &keys) {
    // Assigning the new harness directly would construct it before the old one is destroyed, so
    // two would briefly share the backend.
    h.reset();
    h = std::make_unique<ScriptHarness>(keys);
  }
  // Runs the editor on a buffer of `size` bytes followed by guard bytes, all '#'.
  void run(const std::string &keys, Modes m, int size, int col = 10, int row = 5) {
    // The harness comes first so that move_cursor below acts on the page of this run, not on that
    // of the last one.
    start(keys);
    line_mode = static_cast<LineMode>(m.line);
    hint_mode = static_cast<HintMode>(m.hint);
    quiet_mode = m.quiet != 0;
    // With size 10 the string holds 18 bytes, and a write at index 10 to 17 shows as a missing
    // '#'. The same fill shows whether a terminator was written inside the field.
    buffer.assign(static_cast<size_t>(size) + 8, '#');
    move_cursor(col, row);
    typed = field_editor(buffer.data(), size);
    guard_intact = buffer.find_first_not_of('#', static_cast<size_t>(size)) == std::string::npos;
  }
  size_t keys_left() const { return h->sp->keys_left(); }
  // Stops at the first NUL, so it suits finished entries; after an abandoned one the '#' fill
  // would come along.
  std::string stored() const { return std::string(buffer.c_str()); }

  std::unique_ptr<ScriptHarness> h;
  std::string buffer;
  FieldTyped typed;  // what the editor returned
  bool guard_intact = false;
};

constexpr Modes kLine = {1, 0, 0}, kBlock = {0, 0, 0};

struct StoreCase {
  const char *what;
  Modes modes;
  int size;
  const char *keys;
  // The literals carry the sv suffix because a plain C string would lose the "\0" they end in:
  // "ab\0"sv has size 3.
  std::string_view bytes;  // the buffer from its start, up to and including the terminator
  size_t left;             // keys the editor did not read
};

// A field takes two characters fewer than its size: 10 holds 8, 5 holds 3, 2 holds none. The key
// that finds the field full is read but not stored, so "abcdefghij" leaves one key, the j. "abcde"
// plus "EUR" makes exactly 8; "abcdefg" plus "TM" would make 9, so it is dropped and the h still
// goes in.
const StoreCase kStoreCases[] = {
    {"a name field of 10 takes 8; the 9th key ends it", kLine, 10, "abcdefghij", "abcdefgh\0"sv, 1},
    {"a field of 2 ends at the first key", kLine, 2, "ab", "\0"sv, 1},
    {"Backspace and Left at the start do nothing", kLine, 10, "{Backspace}{Left}ab{Enter}", "ab\0"sv, 0},
    {"Backspace drops the last character", kLine, 10, "abc{Backspace}d{Enter}", "abd\0"sv, 0},
    {"F10 in a single line is ignored", kLine, 10, "ab{F10}cd{Enter}", "abcd\0"sv, 0},
    {"keys without a character are ignored", kBlock, 700,
     "ab{Right}{Up}{Down}{Home}{End}{PgUp}{PgDn}{Ins}{Del}{F1}{F9}{Break}{Key 4C00}c{F10}", "abc\0"sv, 0},
    {"Left keeps its rub-out", kLine, 10, "abc{Left}d{Right}e{Enter}", "abde\0"sv, 0},
    {"Enter in a text block is a blank", kBlock, 700, "ab{Enter}cd{F10}", "ab cd\0"sv, 0},
    {"a full text block ends at the next key", kBlock, 5, "abcde", "abc\0"sv, 1},
    {"control characters are stored", kLine, 10, "{Tab}{Key 0301}{Enter}", "\t\x01\0"sv, 0},
    // A stand-in ("EUR", "TM") is one keystroke, whole or not at all.
    {"a stand-in that fits goes in whole", kLine, 10, "abcde\u20ac{Enter}", "abcdeEUR\0"sv, 0},
    {"one that does not fit goes in not at all", kLine, 10, "abcdefg\u2122h{Enter}", "abcdefgh\0"sv, 0},
    {"at a full field it ends the entry, as any key", kLine, 10, "abcdefgh\u2122x", "abcdefgh\0"sv, 1},
    {"in a text block too", kBlock, 8, "abcd\u00a9e{F10}", "abcde\0"sv, 0},
};

TEST_F(FieldEditor, StoresAndEnds) {
  for (const auto &c : kStoreCases) {
    SCOPED_TRACE(c.what);
    run(c.keys, c.modes, c.size);
    // Comparing up to and including the terminator pins its position as well as the text.
    EXPECT_EQ(std::string_view(buffer).substr(0, c.bytes.size()), c.bytes);
    EXPECT_EQ(keys_left(), c.left);
    EXPECT_EQ(typed.end, FieldEnd::finished);
    // The returned text leaves the terminator out, hence one byte less than c.bytes.
    EXPECT_EQ(typed.text, c.bytes.substr(0, c.bytes.size() - 1));
    EXPECT_TRUE(guard_intact);
  }
}

// The third byte must still be '#': the characters typed so far stay in the buffer, but no NUL
// follows them. Two keys left means the editor stopped at the abandoning key and read neither c
// nor d.
TEST_F(FieldEditor, EscAndBackquoteAbandonWithoutTerminator) {
  for (const char *keys : {"ab{Esc}cd", "ab`cd", "ab~cd"}) {
    SCOPED_TRACE(keys);
    run(keys, kLine, 10);
    EXPECT_TRUE(typed.abandoned());
    EXPECT_EQ(typed.text, "ab");
    EXPECT_EQ(buffer.substr(0, 3), "ab#");
    EXPECT_EQ(keys_left(), 2u);
  }
  run("ab{Esc}", kBlock, 700);
  EXPECT_TRUE(typed.abandoned());
  EXPECT_EQ(buffer.substr(0, 3), "ab#");
}

TEST_F(FieldEditor, EchoesInPlaceKeepingColours) {
  start("Acme{Enter}");
  // Foreground 14 on background 1 makes attribute 0x1E, which the echoed cells must still have
  // afterwards.
  clear_screen(14, 1);
  line_mode = LineMode::single;
  move_cursor(53, 12);
  char buf[40];
  field_editor(buf, sizeof buf);
  Snapshot s = current_page();
  EXPECT_EQ(s.text(53, 12, 5), "Acme ");
  EXPECT_EQ(s.attr(53, 12), 0x1E);
  EXPECT_EQ(s.attr(56, 12), 0x1E);
  // Four characters from column 53 leave the cursor on 57, the cell after the text.
  EXPECT_EQ(s.cursor_col, 57);
  EXPECT_EQ(s.cursor_row, 12);
}

struct NewLineCase {
  const char *what;
  Modes modes;
  int col;
  const char *keys;
  const char *stored;
  // The x is a probe: its cell tells whether the blank before it moved the entry to the next row.
  int x_col, x_row;  // where the "x" typed last shows
};

// Worked from the start column: in a text block at 66, "abc" fills 66 to 68, the blank falls on 69
// and x goes to column 2 of row 4. From 67 the blank falls on 68 and x stays at 69. A single line
// breaks one column later, at 70. Running past column 79 without a blank continues at column 0
// instead of 2.
const NewLineCase kNewLineCases[] = {
    {"Enter in a text block", kBlock, 5, "ab{Enter}x{F10}", "ab x", 2, 4},
    {"a blank at column 69 in a text block", kBlock, 66, "abc x{F10}", "abc x", 2, 4},
    {"a blank at column 68 in a text block stays on the row", kBlock, 67, "a x{F10}", "a x", 69, 3},
    {"a blank at column 70 in a single line", kLine, 69, "a x{Enter}", "a x", 2, 4},
    {"a blank at column 69 in a single line stays on the row", kLine, 68, "a x{Enter}", "a x", 70, 3},
    {"a single line runs on past column 79", kLine, 78, "abx{Enter}", "abx", 0, 4},
};

TEST_F(FieldEditor, NewScreenLine) {
  for (const auto &c : kNewLineCases) {
    SCOPED_TRACE(c.what);
    run(c.keys, c.modes, 700, c.col, 3);
    EXPECT_EQ(stored(), c.stored);
    Snapshot s = current_page();
    EXPECT_EQ(s.ch(c.x_col, c.x_row), "x");
    // On a new row the cell after x must be blank, so nothing else was carried over with it.
    if (c.x_row == 4) {
      EXPECT_EQ(s.ch(c.x_col + 1, c.x_row), " ");
    }
  }
}

TEST_F(FieldEditor, WipesAtRow23AndKeepsTheText) {
  start("a{Enter}b{Enter}c{F10}");
  // The bars mark every cell the wipe leaves alone.
  for (int r = 20; r <= 22; ++r) con_at(0, r, std::string(80, '|'));
  move_cursor(5, 21);
  // Two Enters from row 21 lead to row 23, which triggers the wipe and puts the entry back on row
  // 21.
  char buf[700];
  field_editor(buf, sizeof buf);
  EXPECT_STREQ(buf, "a b c");
  Snapshot s = current_page();
  EXPECT_EQ(s.ch(2, 21), "c");  // the continued line's column
  EXPECT_EQ(s.row(20), std::string(80, '|'));  // above the field: untouched
  for (int r : {21, 22}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(s.ch(0, r), "|");
    EXPECT_EQ(s.text(77, r, 3), "|||");
  }
  // The wipe spans columns 1 to 76: a blank, the c at column 2 and 74 more blanks.
  EXPECT_EQ(s.text(1, 21, 76), " c" + std::string(74, ' '));
  EXPECT_EQ(s.text(1, 22, 76), std::string(76, ' '));
}

// A line that runs on past column 79 into row 23 keeps its column on the
// start row after the wipe.
TEST_F(FieldEditor, WipeKeepsTheEchoColumn) {
  // From column 75, a to e fill the row up to 79, so f would land on row 23 at column 0; after the
  // wipe it shows at column 0 of row 22.
  run("abcdef{F10}", kBlock, 700, 75, 22);
  EXPECT_EQ(stored(), "abcdef");
  Snapshot s = current_page();
  EXPECT_EQ(s.ch(0, 22), "f");
  EXPECT_EQ(s.text(1, 22, 5), "     ");
}

TEST_F(FieldEditor, FieldOnTheHintRowStaysThere) {
  // Hint mode 3 writes nothing on row 23, so the field has the row to itself, and starting there
  // must not set off a wipe.
  run("Acme Tools{Enter}", {1, 3, 0}, 40, 25, 23);
  EXPECT_EQ(stored(), "Acme Tools");
  Snapshot s = current_page();
  EXPECT_EQ(s.text(25, 23, 10), "Acme Tools");
  EXPECT_EQ(s.row(22), std::string(80, ' '));
}

TEST_F(FieldEditor, AStandInCountsAsItsCharacters) {
  // The unused count is size less 1 less the characters stored: 700 - 1 - 3 = 696, "TM" counting
  // as two. {Snap} captures the page in mid-entry.
  run("a\u2122{Snap}b{F10}", kBlock, 700, 5, 3);
  EXPECT_EQ(stored(), "aTMb");
  Snapshot s = parse_dump(h->sp->snapshots().at(0)).at(0);
  EXPECT_EQ(s.text(5, 3, 4), "aTM ");
  EXPECT_EQ(s.text(72, 0, 6), "696   ");
}

TEST_F(FieldEditor, UnusedCountsDownToZero) {
  // With size 5 the count runs 3, 2, 1; the d is not stored, but it ends the entry and brings the
  // count to 0.
  run("a{Snap}b{Snap}c{Snap}d", kBlock, 5, 5, 3);
  EXPECT_EQ(stored(), "abc");
  const auto &snaps = h->sp->snapshots();
  // Fatal on purpose, since the loop below indexes three snapshots.
  ASSERT_EQ(snaps.size(), 3u);
  const char *expect[] = {"3     ", "2     ", "1     "};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(parse_dump(snaps[i]).at(0).text(72, 0, 6), expect[i]);
  Snapshot s = current_page();
  EXPECT_EQ(s.text(48, 0, 32), "Max Char's  5   Unused: 0       ");
}

TEST_F(FieldEditor, QuietModeHasNoCounters) {
  run("ab{F10}", {0, 0, 1}, 700);
  EXPECT_EQ(current_page().row(0), std::string(80, ' '));
}

struct HintCase {
  Modes modes;
  int col;            // where the hint starts; -1: row 23 untouched
  const char *text;
};

// Quiet mode drops the hint of a single line but not that of a text block. Hint mode 1 writes
// blanks in a single line and nothing in a text block.
const HintCase kHintCases[] = {
    {{1, 0, 0}, 16, "Press 'ESC' to abort and return to the Main Menu"},
    {{0, 0, 0}, 5, "Press 'F10' When Finished Or 'ESC' To Abort And Return To The Main Menu"},
    {{0, 0, 1}, 5, "Press 'F10' When Finished Or 'ESC' To Abort And Return To The Main Menu"},
    {{1, 1, 0}, 24, "                                   "},
    {{1, 0, 1}, -1, ""},
    {{1, 3, 0}, -1, ""},
    {{0, 3, 0}, -1, ""},
    {{0, 1, 0}, -1, ""},
};

TEST_F(FieldEditor, HintLineOfEachMode) {
  for (const auto &c : kHintCases) {
    SCOPED_TRACE(testing::Message() << c.modes.line << c.modes.hint << c.modes.quiet);
    // Each mode needs its own ending key: Enter is stored as a blank in a text block, and F10 is
    // ignored in a single line.
    start(c.modes.line ? "{Enter}" : "{F10}");
    // Over dots, a hint made of blanks differs from no hint at all.
    con_at(0, 23, std::string(79, '.'));
    line_mode = static_cast<LineMode>(c.modes.line);
    hint_mode = static_cast<HintMode>(c.modes.hint);
    quiet_mode = c.modes.quiet != 0;
    move_cursor(10, 5);
    char buf[20];
    field_editor(buf, sizeof buf);
    std::string expect(79, '.');
    if (c.col >= 0) expect.replace(c.col, std::strlen(c.text), c.text);
    EXPECT_EQ(current_page().text(0, 23, 79), expect);
  }
}

// Backspace over the start of a continued line: one character per key, and
// the echo stays on the page.
TEST_F(FieldEditor, BackingOverAContinuedLine) {
  const char *typed = "ab c";  // "ab", Enter, "c"
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    std::string keys = "ab{Enter}c";
    for (int i = 0; i < k; ++i) keys += "{Backspace}";
    run(keys + "{Snap}x{F10}", kBlock, 700, 5, 3);
    // Four characters less k, held at zero because the fifth Backspace finds the field already
    // empty.
    std::string kept(typed, std::max(0, 4 - k));
    EXPECT_EQ(stored(), kept + "x");
    Snapshot before = parse_dump(h->sp->snapshots().at(0)).at(0);
    EXPECT_GE(before.cursor_col, 0);
    EXPECT_TRUE(before.cursor_row == 3 || before.cursor_row == 4);
    // The cell under the cursor is blank, so the last rubbed-out character is gone from the page
    // too.
    EXPECT_EQ(before.ch(before.cursor_col, before.cursor_row), " ");
  }
  // A single line that ran on from column 79 to column 0 backs over it.
  run("abcd{Backspace}{Backspace}{Backspace}{Snap}{Enter}", kLine, 20, 78, 3);
  EXPECT_EQ(stored(), "a");
  Snapshot s = parse_dump(h->sp->snapshots().at(0)).at(0);
  // a and b stand at columns 78 and 79, c and d at 0 and 1 of row 4; three Backspaces return the
  // cursor to b's cell.
  EXPECT_EQ(s.cursor_col, 79);
  EXPECT_EQ(s.cursor_row, 3);
  EXPECT_EQ(s.text(78, 3, 2), "a ");
  EXPECT_EQ(s.text(0, 4, 2), "  ");
}

TEST_F(FieldEditor, BackspaceAfterTheWipeStaysOnThePage) {
  run("a{Enter}b{Enter}cd{Backspace}{Backspace}{Backspace}{Backspace}{Snap}{F10}", kBlock, 700, 5, 21);
  EXPECT_EQ(stored(), "a ");
  Snapshot s = parse_dump(h->sp->snapshots().at(0)).at(0);
  // After the wipe c and d stand at columns 2 and 3 of row 21, so four Backspaces take the cursor
  // from 4 to 0 while the text shrinks from "a b cd" to "a ".
  EXPECT_EQ(s.cursor_col, 0);  // one cell back per key on the row, down to column 0
  EXPECT_EQ(s.cursor_row, 21);
}

TEST_F(FieldEditor, LongLineEntryFillsEntryBuffer) {
  std::string keys(700, 'q');
  start(keys);
  line_mode = LineMode::single;
  hint_mode = HintMode::none;
  move_cursor(25, 21);
  EXPECT_EQ(long_line_entry().text.data(), entry_buffer);
  // Of 700 keys, 698 are stored, one ends the entry and one is left.
  EXPECT_EQ(std::strlen(entry_buffer), 698u);
  EXPECT_EQ(h->sp->keys_left(), 1u);
}

// Unlike field_editor, max counts characters without the terminator, a full line waits for Enter,
// Esc clears the line and goes on, and Tab is dropped.
TEST_F(FieldEditor, LineInput) {
  struct Case {
    const char *keys;
    size_t max;
    const char *stored;
  } cases[] = {
      {"C:\\PLANS{Enter}", 79, "C:\\PLANS"},
      {"abc{Backspace}d{Enter}", 79, "abd"},
      {"abc{Esc}xy{Enter}", 79, "xy"},
      {"abcdef{Enter}", 3, "abc"},
      {"a{Tab}b{Enter}", 10, "ab"},
      {"a\u20acb{Enter}", 10, "aEURb"},
      {"ab\u20acc{Enter}", 4, "abc"},  // a stand-in goes in whole or not at all
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    start(c.keys);
    move_cursor(55, 16);
    char buf[80];
    std::memset(buf, '#', sizeof buf);
    line_input(buf, c.max);
    EXPECT_STREQ(buf, c.stored);
    // One cell more than the text is compared, so leftovers of rubbed-out characters would show.
    EXPECT_EQ(current_page().text(55, 16, static_cast<int>(std::strlen(c.stored)) + 1), std::string(c.stored) + " ");
  }
}

}  // namespace
