#include <gtest/gtest.h>

#include "platform/pc.h"
#include "screen/menu.h"
#include "screen/video.h"
#include "support.h"

namespace {

const char *const kItems[] = {"  1. One  ", "  2. Two  ", "  3. Three  ", "  4. Four  ", ""};
const int16_t kHot[] = {2, 2, 2, 2};

MenuDefinition make_def() {
  return {&menu_colors, &menu_frame, nullptr, &menu_keys, menu_title_fg, menu_title_bg, 2, " T ", ' ', kItems, 0, 0, kHot};
}

int choose(const std::string &script, int height = 10) {
  ScriptHarness h(script);
  MenuDefinition def = make_def();
  return run_menu(&def, height, 22, 1);
}

}  // namespace

TEST(Menu, KeysChooseRows) {
  struct Case {
    const char *script;
    int result;
  } cases[] = {
      {"{Enter}", 0},
      {"3", 2},                        // a hot digit chooses at once
      {"{Down}{Down}{Enter}", 2},
      {"{Up}{Enter}", 7},              // from row 0 the bar wraps to the last visible row
      {"{Up}{Down}{Enter}", 0},        // and from the last row back to row 0
      {"{End}{Home}{Enter}", 0},
      {"{End}{Enter}", 7},
      {"{Down}{Down}{Down}{Down}{Enter}", 4},  // a blank row returns its index
      {"{Esc}{Break}{PgDn}{F1}x{Enter}", 0},   // ignored keys
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(choose(c.script), c.result);
  }
}

TEST(Menu, HotLettersIgnoreCase) {
  static const char *const items[] = {"  a. Alpha", "  k. Kilo", " ", ""};
  static const int16_t hot[] = {2, 2, -1};
  for (const char *k : {"k", "K"}) {
    ScriptHarness h(k);
    MenuDefinition def = {&menu_colors, &menu_frame, nullptr, &menu_keys, menu_title_fg, menu_title_bg, 1, " F ", ' ', items, 0, 0, hot};
    EXPECT_EQ(run_menu(&def, 0, 22, 1), 1);
  }
}

TEST(Menu, OverlappingWindowsAndOwnerMap) {
  ScriptHarness h("");
  clear_screen(14, 1);
  MenuDefinition a = make_def(), b = make_def();
  Window *wa = nullptr, *wb = nullptr;
  ASSERT_EQ(window_create(&wa, &a, nullptr, 0, 6), 0);
  ASSERT_EQ(window_create(&wb, &b, nullptr, 0, 6), 0);
  EXPECT_EQ(window_open(wa, 10, 2, 1), 0);
  EXPECT_EQ(window_open(wa, 10, 2, 1), -1);  // already shown
  EXPECT_EQ(window_open(wb, 15, 4, 1), 0);   // on top, overlapping
  EXPECT_EQ(wb->level, 1);
  EXPECT_EQ(wa->level, 2);
  EXPECT_EQ(owner_map[4][15], wb->number);
  EXPECT_EQ(owner_map[2][10], wa->number);
  Snapshot s = current_page();
  EXPECT_EQ(s.ch(15, 4), "╓");
  // Closing the top window shows the lower one again where they overlap.
  EXPECT_EQ(window_close(wb), 0);
  EXPECT_EQ(window_close(wb), -1);
  s = current_page();
  EXPECT_EQ(owner_map[4][15], wa->number);
  EXPECT_EQ(s.text(13, 4, 6), "2. Two");
  // The closed window's own cells keep its last picture until someone redraws.
  EXPECT_EQ(s.ch(15 + wb->width - 1, 4 + wb->height - 1), "╜");
  window_destroy(&wb);
  window_destroy(&wa);
  EXPECT_EQ(wa, nullptr);
}

TEST(Scenario, MainMenuLayout) {
  RunResult r = run_planwork(to_menu + "{Snap}8x");
  ASSERT_EQ(r.status, 0) << r.err;
  const Snapshot &s = r.snaps.at(0);
  // Window 35 x 10 at columns 22-56, rows 1-10.
  EXPECT_EQ(s.ch(22, 1), "╓");
  EXPECT_EQ(s.ch(56, 1), "╖");
  EXPECT_EQ(s.ch(22, 10), "╙");
  EXPECT_EQ(s.ch(56, 10), "╜");
  EXPECT_EQ(s.ch(23, 10), "─");
  EXPECT_EQ(s.ch(22, 5), "║");
  EXPECT_EQ(s.attr(22, 1), 0x1E);
  EXPECT_EQ(s.attr(56, 7), 0x1E);
  EXPECT_EQ(s.text(29, 1, 20), " BUSINESS PLAN MENU ");
  EXPECT_EQ(s.attr(29, 1), 0xFE);
  EXPECT_EQ(s.attr(48, 1), 0xFE);
  EXPECT_EQ(s.text(23, 2, 33), "  1. Write A New Business Plan   ");
  EXPECT_EQ(s.text(23, 9, 19), "  8. Exit To DOS   ");
  for (int c = 23; c <= 55; ++c) ASSERT_EQ(s.attr(c, 2), 0x71) << c;  // the bar on row 0
  EXPECT_EQ(s.attr(23, 3), 0x1B);
  EXPECT_EQ(s.attr(25, 3), 0x1F);  // hot digit
  EXPECT_EQ(s.attr(25, 9), 0x1F);
  EXPECT_EQ(s.cursor_row, 2);
  EXPECT_EQ(s.cursor_col, 23);
}

TEST(Scenario, ExitAndRunningOut) {
  EXPECT_EQ(run_planwork(to_menu + "8x").status, 0);
  RunResult r = run_planwork(to_menu + "8");  // the farewell screen waits for a key
  EXPECT_EQ(r.status, 3);
  ASSERT_FALSE(r.snaps.empty());
  EXPECT_EQ(run_planwork(to_menu).status, 3);
  // Every other command comes back to the main menu (ESC abandons what it asks).
  for (const char *cmd : {"1{Esc}", "2{Esc}", "3{Enter}{Esc}", "4{Enter}x", "5{Down}{Down}{Enter}", "6{Up}{Up}{Enter}",
                          "7{Up}{Up}{Up}{Enter}"}) {
    SCOPED_TRACE(cmd);
    RunResult c = run_planwork(to_menu + cmd + "{Snap}8x");
    EXPECT_EQ(c.status, 0) << c.err;
    ASSERT_GE(c.snaps.size(), 1u);
    EXPECT_TRUE(c.snaps[0].contains(" BUSINESS PLAN MENU "));
  }
}

TEST(Scenario, UnknownScriptNameIsAUsageError) {
  RunResult r = run_planwork("ab\n{Wiat 3}");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("{Wiat 3}"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

TEST(Scenario, ClearsInTheScreenColourPair) {
  // The erase command clears the page before it asks for the name.
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono);
    std::vector<std::string> args;
    if (mono) args.push_back("--mono");
    RunResult r = run_planwork(to_menu + "4{Snap}{Enter}x8x", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.snaps.at(0).attr(0, 0), mono ? 0x0F : 0x1E);
    EXPECT_EQ(r.snaps.at(0).attr(79, 24), mono ? 0x0F : 0x1E);
  }
}
