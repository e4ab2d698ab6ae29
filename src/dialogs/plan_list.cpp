// The pop-up list of the plans in the present directory, for the plan-name prompts.
#include "dialogs/plan_list.h"

#include <algorithm>
#include <vector>

#include "plan/plan_files.h"
#include "platform/keys.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screen/console.h"
#include "screen/keyboard.h"

namespace {

constexpr int kPerPage = 14;
constexpr int kMessageRow = 20;
constexpr size_t kNameWidth = 8, kBusinessWidth = 40;
// The page loop of choose_listed_plan tests menu_exit_key for these same three keys, so a key
// added here needs a branch there too.
constexpr uint16_t kListExitKeys[] = {key::esc, key::pgup, key::pgdn, 0};
const MenuKeys kListKeys = {key::home, key::end, key::up, key::down, key::enter,
                            key::pgup, key::pgdn, key::escape_char, key::ctrl_break, kListExitKeys};

// Cuts as well as pads: a 50-character business name keeps its first 40, so the columns stay
// aligned.
std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

// The directory is read once, so indexes hold across page turns; `name` is written only when a
// plan is chosen.
bool choose_listed_plan(std::string &name) {
  std::vector<ListedPlan> plans = plans_in_directory(".");
  if (plans.empty()) {
    con_at(14, kMessageRow, "There Are No Plans In This Directory - Press Any Key");
    wait_key();
    con_blank(0, kMessageRow, 75);
    return false;
  }
  // Rounds up: 14 plans give 27 / 14 = 1 page, 15 give 28 / 14 = 2.
  int pages = (static_cast<int>(plans.size()) + kPerPage - 1) / kPerPage;
  for (int page = 0;;) {
    std::vector<std::string> texts;
    for (int i = page * kPerPage; i < static_cast<int>(plans.size()) && i < (page + 1) * kPerPage; ++i)
      texts.push_back("  " + padded(plans[i].shown, kNameWidth) + "  " + padded(plans[i].business, kBusinessWidth) + " ");
    // These pointers lead into `texts`, which must be complete before they are taken and stay
    // unchanged while the menu runs.
    std::vector<const char *> items;
    for (const std::string &t : texts) items.push_back(t.c_str());
    items.push_back("");
    std::string title = " PLANS IN THIS DIRECTORY ";
    if (pages > 1) title += " Page " + std::to_string(page + 1) + " of " + std::to_string(pages) + " - PgUp PgDn ";
    MenuDefinition def = {&menu_colors, &menu_frame,   nullptr, &kListKeys, menu_title_fg, menu_title_bg, 2,
                          title.c_str(), ' ',          items.data(), 0,      0,             nullptr};
    int choice = run_menu(&def, 0, -1, 2);
    // `choice` counts from the top of the page: choice 2 on page 1 is plans[16].
    if (choice >= 0 && choice < static_cast<int>(texts.size())) {
      name = plans[page * kPerPage + choice].shown;  // which leads back to the file, whatever its characters
      return true;
    }
    // At the first or last page the key changes nothing and the same page is shown again.
    if (menu_exit_key == key::pgdn && page + 1 < pages) ++page;
    else if (menu_exit_key == key::pgup && page > 0) --page;
    else if (menu_exit_key == key::esc) return false;
  }
}
