#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace {

struct Shown {
  const char *file;
  int number;
};
constexpr const char *R = "REZIVIV";
constexpr const char *T = "TABLES";

struct HelpCase {
  const char *keys;  // after "6" at the main menu
  std::vector<Shown> screens;
};

// Runs one help choice: each expected screen is snapped and ended by a key,
// then the next snapshot must be the main menu over REZIVIV's backdrop.
void check_help_choice(const HelpCase &c) {
  SCOPED_TRACE(c.keys);
  std::string keys = to_menu + "6" + c.keys;
  for (size_t i = 0; i < c.screens.size(); ++i) keys += "{Snap}k";
  keys += "{Snap}8x";
  RunResult r = run_planwork(keys);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GT(r.snaps.size(), c.screens.size());
  for (size_t i = 0; i < c.screens.size(); ++i)
    EXPECT_TRUE(shows_screen(r.snaps[i], c.screens[i].file, c.screens[i].number))
        << "snapshot " << i << " should be " << c.screens[i].file << " " << c.screens[i].number;
  const Snapshot &menu = r.snaps[c.screens.size()];
  EXPECT_TRUE(menu.contains(" BUSINESS PLAN MENU "));
  EXPECT_TRUE(shows_screen(menu, R, 7, &main_menu_window));
}

}  // namespace

TEST(Help, EachChoiceShowsItsScreensAndEndsAtTheMainMenu) {
  const HelpCase cases[] = {
      {"1", {{R, 2}}},
      {"2", {{R, 5}, {R, 6}}},
      {"4", {{T, 2}, {T, 1}}},
      {"5", {}},
      {"6", {{R, 43}}},     // About Planwork, in the first of the rows left blank before
      {"{Up}{Enter}", {}},  // a blank row of the menu
      {"3m", {}},           // Go to Previous Menu
  };
  for (const auto &c : cases) check_help_choice(c);
}

TEST(Help, LenderItemsShowTheirScreens) {
  const HelpCase cases[] = {
      {"3a", {{R, 35}, {R, 36}}}, {"3b", {{R, 37}}}, {"3c", {{R, 5}, {R, 6}}}, {"3d", {{R, 37}}},
      {"3e", {{R, 38}}},          {"3f", {{R, 39}}}, {"3g", {{R, 39}, {R, 40}}}, {"3H", {{R, 40}}},
      {"3i", {{R, 41}}},          {"3J", {{R, 41}}}, {"3k", {{R, 42}}},          {"3l", {{R, 42}}},
  };
  for (const auto &c : cases) check_help_choice(c);
}

TEST(Help, NeighbouringScreensAreTold) {
  // The checks above mean something only if the screens they tell apart differ.
  RunResult r = run_planwork(to_menu + "63g{Snap}k{Snap}k8x");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_FALSE(shows_screen(r.snaps[0], R, 40));
  EXPECT_FALSE(shows_screen(r.snaps[1], R, 39));
  r = run_planwork(to_menu + "62{Snap}k{Snap}k8x");
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_FALSE(shows_screen(r.snaps[0], R, 6));
  EXPECT_FALSE(shows_screen(r.snaps[1], R, 5));
}
