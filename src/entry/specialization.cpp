// The " FIELDS OF SPECIALIZATION " menu of the advisors.
#include "entry/specialization.h"
#include "screen/menu.h"

namespace {

const char *const kSpecializationItems[] = {
    "  a. Accounting",       "  b. Legal",          "  c. Banking",      "  d. Finance",
    "  e. Insurance",        "  f. Manufacturing",  "  g. Engineering ", "  h. Quality Assurance ",
    "  i. Advertising ",     "  j. Sales",          "  k. Marketing",    "  l. Public Relations ",
    "  m. Government ",      "  n. Import/Export",  "  o. Information Services ",
    "  p. General ",         " ",                   ""};
const int16_t kSpecializationHot[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, -1};
MenuDefinition specialization_menu_def = {&menu_colors,  &menu_frame, nullptr, &menu_keys, menu_title_fg,
                                          menu_title_bg, 1,           " FIELDS OF SPECIALIZATION ",
                                          ' ',           kSpecializationItems, 0, 0, kSpecializationHot};
constexpr int kFields = 16;

}  // namespace

int choose_specialization(int row) {
  Window *w = nullptr;
  window_create(&w, &specialization_menu_def, nullptr, 0, 20);
  if (!w) return kFields - 1;  // no window to choose from: "General"
  window_open(w, 22, row, 1);
  int choice;
  // The blank item and the blank row below it name no field: the menu stays.
  do {
    choice = menu_choose(w);
  } while (choice < 0 || choice >= kFields);
  window_close(w);
  window_destroy(&w);
  return choice;
}
