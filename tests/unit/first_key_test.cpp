// ESC and the back-quote key abandon an entry even as its very first key:
// no escape character ever lands in a plan.
#include <gtest/gtest.h>

#include <cstring>

#include "entry/field_editor.h"
#include "entry/narrative_entry.h"
#include "entry/team_profit_funds.h"
#include "entry/text_display.h"
#include "support.h"

namespace {

struct Entry {
  const char *name;
  void (*setup)();
  bool (*take)();  // false: abandoned
};

void at(int col, int row) {
  text_col = static_cast<int16_t>(col);
  text_row = static_cast<int16_t>(row);
}

}  // namespace

TEST(FirstKey, AbandonsEveryEntry) {
  const Entry entries[] = {
      {"narrative", [] { line_mode = LineMode::block; },
       [] { return narrative_entry({entry_screen, help_screen, 6, 3, 700, true}).has_value(); }},
      {"team member", [] { at(8, 4); line_mode = LineMode::single; }, team_member_entry},
      {"profit", [] { at(40, 7); line_mode = LineMode::single; }, profit_year_entry},
      {"fund source", [] { at(8, 7); funds_started = 1; line_mode = LineMode::single; }, fund_source_entry},
  };
  for (const char *key : {"{Esc}", "{Key 2960}", "{F1}{Enter}{Esc}"}) {
    for (const Entry &e : entries) {
      SCOPED_TRACE(std::string(e.name) + " " + key);
      ScriptHarness h(key);
      e.setup();
      EXPECT_FALSE(e.take());
      line_mode = LineMode::block;
      funds_started = 0;
    }
  }
}
