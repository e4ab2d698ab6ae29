// The start-up: title screen, title sequence and its tune, the start-up
// wait; the backdrop behind the main menu; the farewell screen.
#include <gtest/gtest.h>

#include "screenfile/screenfile.h"
#include "shell/shell.h"
#include "support.h"

namespace {

const char kWord[] = "PROFITABILITY";
const uint16_t kTones[12] = {1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976};
// The cells the title sequence writes over the title screen.
constexpr CellRect kTitleWriting = {1, 4, 18, 17};

// In-process start-up, leaving the loaded screens as they were.
struct InProcess : ScriptHarness {
  ScreenFile saved = screen_file;
  explicit InProcess(const std::string &script) : ScriptHarness(script) {}
  ~InProcess() { screen_file = saved; }
};

bool shows_main_menu(const Snapshot &s) {
  return s.contains("BUSINESS PLAN MENU") && shows_screen(s, "REZIVIV", 7, &main_menu_window);
}

}  // namespace

TEST(Startup, TitleSequenceWritesTheWordTheTitleAndTheDollars) {
  // tick 9: three tones begun; tick 47: the twelfth is sounding
  RunResult r = run_planwork("{Wait 9}{Snap}{Wait 38}{Snap}");
  ASSERT_GE(r.snaps.size(), 2u);
  struct Case {
    const Snapshot &snap;
    int dollars;
  } cases[] = {{r.snaps[0], 3}, {r.snaps[1], 12}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.dollars);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(c.snap.ch(1, 4 + i), std::string(1, kWord[i])) << i;
    EXPECT_EQ(c.snap.text(1, 17, 18), "KESTRAVON PLANWORK");
    for (int i = 0; i < 12; ++i) EXPECT_EQ(c.snap.ch(3 + i, 15 - i) == "$", i < c.dollars) << i;
    EXPECT_TRUE(shows_screen(c.snap, "TABLES", 0, &kTitleWriting));
    EXPECT_FALSE(c.snap.cursor_shown);
  }
}

TEST(Startup, TitleTuneIsTheTwelveTonesFourTicksEach) {
  InProcess h("");
  startup_screens();
  const auto &tones = h.sp->tones();
  ASSERT_EQ(tones.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(tones[i].divisor, 1193180 / kTones[i]) << i;
    EXPECT_EQ(tones[i].on_tick, 4u * i) << i;
    EXPECT_EQ(tones[i].off_tick - tones[i].on_tick, 4u) << i;
  }
  EXPECT_FALSE(h.sp->speaker_sounding());
  EXPECT_EQ(h.sp->tick_count(), 48u + 300u);  // no key: the start-up wait runs its 300 ticks
}

TEST(Startup, KeyDuringTheTitleEndsTheWaitAtItsFirstTick) {
  {
    InProcess h("{Wait 10}8");
    startup_screens();
    EXPECT_EQ(h.sp->tick_count(), 49u);
    EXPECT_EQ(h.sp->keys_left(), 0u);
  }
  // The "8" is used up by the wait, so it does not choose exit at the menu.
  RunResult r = run_planwork("{Wait 10}8");
  EXPECT_EQ(r.status, 3);
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_TRUE(shows_main_menu(r.last()));
}

TEST(Startup, WithoutAKeyTheMenuComesAfterThreeHundredTicks) {
  RunResult r = run_planwork("{Wait 347}{Snap}{Wait 2}{Snap}");
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_FALSE(r.snaps[0].contains("BUSINESS PLAN MENU"));
  EXPECT_TRUE(shows_screen(r.snaps[0], "REZIVIV", 1));
  EXPECT_TRUE(shows_main_menu(r.snaps[1]));
}

TEST(Startup, BackdropIsRedrawnBehindTheMenuAfterACommand) {
  // The interview clears the screen; Esc at its first field abandons it.
  RunResult r = run_planwork(to_menu + "{Snap}1{Snap}{Esc}{Snap}");
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_TRUE(shows_main_menu(r.snaps[0]));
  EXPECT_FALSE(shows_main_menu(r.snaps[1]));
  EXPECT_TRUE(shows_main_menu(r.snaps[2]));
}

TEST(Startup, ExitShowsTheFarewellAndEndsAfterAKey) {
  RunResult waiting = run_planwork(to_menu + "8");
  EXPECT_EQ(waiting.status, 3);  // no key for the farewell screen
  ASSERT_FALSE(waiting.snaps.empty());
  EXPECT_TRUE(shows_screen(waiting.last(), "REZIVIV", 34));
  RunResult done = run_planwork(to_menu + "8x");
  EXPECT_EQ(done.status, 0);
}

// A screen file found but not usable leaves its screens undrawn; the first
// screen that cannot be drawn says why, on its top row, once.
TEST(Startup, AScreenFileThatCannotBeUsedIsNamedOnce) {
  struct Case {
    const char *file;
    std::string bytes;
    std::string said;
  } cases[] = {
      {"REZIVIV.BUF", std::string("\x02\x00\x10\x00\x00\x00\x10\x00", 8),
       "Screen file REZIVIV.BUF is damaged: its screens cannot be shown"},
      {"REZIVIV.BUF", "", "Screen file REZIVIV.BUF is empty: its screens cannot be shown"},
      {"TABLES.BUF", "\x01", "Screen file TABLES.BUF is cut short: its screens cannot be shown"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.said);
    TempDir dir;
    write_file(dir / c.file, c.bytes);
    // tick 20: the title; tick 60: the start-up screen; the menu; the
    // interview's first screen, on a cleared page
    RunResult r = run_planwork("{Wait 20}{Snap}{Wait 40}{Snap}x{Snap}1{Snap}{Esc}8x", {}, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.snaps.size(), 5u);
    auto says = [&](int i) { return r.snaps[i].row(0).find(c.said) != std::string::npos; };
    bool title = c.file[0] == 'T';
    EXPECT_TRUE(says(title ? 0 : 1));
    if (!title) { EXPECT_FALSE(says(0)); }
    EXPECT_FALSE(says(3)) << "said again";
    EXPECT_TRUE(r.snaps[2].contains("BUSINESS PLAN MENU"));
  }
}
