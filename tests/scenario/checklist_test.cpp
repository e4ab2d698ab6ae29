// The lender requirements checklist: printed (in-process and through the
// menu) and on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/field_editor.h"
#include "output/lender.h"
#include "output/printer.h"
#include "output/printer_device.h"
#include "plan/plan_record.h"
#include "support.h"

namespace {

// The checklist printed in-process with the lines-per-page keys.
std::string printed_checklist(const std::string &answer) {
  TempDir dir;
  // The destination is a global shared by the tests in this process, so it is put back after
  // printing.
  std::string saved = printer_destination;
  printer_destination = (dir / "out.txt").string();
  {
    // The inner block ends the script harness before the destination is restored and the file
    // read.
    ScriptHarness h(answer + "{Enter}");
    print_checklist();
  }
  printer_destination = saved;
  return read_file(dir / "out.txt");
}

// Newlines are counted, not lines: a page whose last line has no newline gives one fewer here than
// lines_of returns.
size_t count_line_ends(const std::string &text) { return std::count(text.begin(), text.end(), '\n'); }

const std::string kNote = "If requested data is for a startup (nonexisting business), use 'proposed data'";

}  // namespace

TEST(Checklist, FillsAPageOf66Lines) {
  std::string text = printed_checklist("66");
  EXPECT_EQ(count_line_ends(text), 66u);
  std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[51], kNote);
  for (int i = 52; i < 66; ++i) EXPECT_EQ(lines[i], "");
  EXPECT_EQ(lines[2], std::string(25, ' ') + "LENDERS REQUIREMENTS CHECKLIST");
  EXPECT_EQ(lines[3], std::string(63, ' ') + "Check = Provided");
  // Indent, text and gap add up to the box's column: 10 + 51 + 10 = 71, and in the line checked
  // next 10 + 48 + 13 = 71.
  EXPECT_EQ(lines[11], std::string(10, ' ') + "Assumed Name Certificate .........................." +
                           std::string(10, ' ') + "_____");
  EXPECT_EQ(lines[40], std::string(10, ' ') + "the owners, officers, managers, partners & etc.." +
                           std::string(13, ' ') + "_____");
}

TEST(Checklist, ShortPagesEndWithTheNote) {
  // Answers too small for the text, an empty one and a negative one all print the full checklist,
  // never a cut one.
  for (const char *answer : {"51", "0", "", "-9", "7"}) {
    SCOPED_TRACE(answer);
    std::string text = printed_checklist(answer);
    EXPECT_EQ(count_line_ends(text), 51u);
    std::vector<std::string> lines = lines_of(text);
    // There are 51 newlines but 52 lines, because the note is last and has no newline of its own.
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[51], kNote);
    EXPECT_TRUE(text.ends_with(kNote));
  }
  // One line more than the shortest page adds a single newline, the one that ends the note.
  EXPECT_EQ(count_line_ends(printed_checklist("52")), 52u);
}

TEST(Checklist, EveryBoxInColumns71To75) {
  std::vector<std::string> lines = lines_of(printed_checklist("66"));
  // These are line numbers counted from 0. Each box found must be in this table and there must be
  // 20 of them, as many as the table has, so together the checks fix the exact set.
  const int box_lines[] = {6, 7, 8, 10, 11, 13, 15, 18, 20, 23, 24, 26, 28, 30, 34, 37, 40, 42, 45, 47};
  int boxes = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t at = lines[i].find("_____");
    if (at == std::string::npos) continue;
    SCOPED_TRACE(i);
    ++boxes;
    EXPECT_EQ(at, 71u);
    EXPECT_EQ(lines[i].size(), 76u);
    size_t text_end = lines[i].find_last_not_of(' ', at - 1) + 1;
    EXPECT_EQ(at - text_end, i == 40 ? 13u : 10u);
    EXPECT_NE(std::find(std::begin(box_lines), std::end(box_lines), static_cast<int>(i)), std::end(box_lines));
  }
  EXPECT_EQ(boxes, 20);
}

TEST(Checklist, SameTextWithAnyPlan) {
  plan = PlanRecord{};
  std::string without = printed_checklist("66");
  for (int structure : {1, 2, 3}) {
    plan.structure = static_cast<int16_t>(structure);
    // The name is filled to its last byte with no terminator, so any use of it in the checklist
    // would show up.
    std::memset(plan.business_name, 'B', sizeof plan.business_name);
    EXPECT_EQ(printed_checklist("66"), without);
  }
  // The plan is global, so it is cleared again for the tests that follow.
  plan = PlanRecord{};
}

TEST(Checklist, EscAtTheQuestionPrintsNothing) {
  // The helper still sends an Enter after the Esc, and that must not start the printing either.
  EXPECT_EQ(printed_checklist("{Esc}"), "");
}

TEST(ChecklistScenario, PrintedThroughTheMenuWithOrWithoutAPlan) {
  TempDir dir;
  PlanRecord p{};
  // Every byte is set so that the opened plan has something in each field; the structure is then
  // given a proper value.
  std::memset(&p, 'z', sizeof p);
  p.structure = 2;
  write_file(dir / "ACME.TXT", std::string(reinterpret_cast<const char *>(&p), sizeof p));
  // The checklist twice to the default destination, the second time after
  // a plan was opened and shown.
  std::string show_plan_keys = "31ACME{Enter}y" + std::string(150, 'k');
  RunResult r = run_planwork(to_menu + "5266{Enter}" + show_plan_keys + "5266{Enter}8x", {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string printed = read_file(dir / "printout.txt");
  std::string once = printed_checklist("66");
  // The two printings follow one another in the same file, so the second adds to the first instead
  // of replacing it.
  EXPECT_EQ(printed, once + once);
}

TEST(ChecklistScenario, ShownOnScreen) {
  TempDir dir;
  RunResult r = run_planwork(to_menu + "51{Snap}a{Snap}b{Snap}8x", {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  EXPECT_TRUE(shows_screen(r.snaps[0], "REZIVIV", 3));
  EXPECT_TRUE(shows_screen(r.snaps[1], "REZIVIV", 4));
  EXPECT_TRUE(r.snaps[2].contains("BUSINESS PLAN MENU"));
  // Showing the checklist on screen must not create the default print file.
  EXPECT_FALSE(std::filesystem::exists(dir / "printout.txt"));
}

TEST(ChecklistScenario, ReturnToMainMenu) {
  TempDir dir;
  RunResult r = run_planwork(to_menu + "53{Snap}8x", {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  // Using at() makes a missing snapshot fail the test with an exception instead of reading past
  // the end.
  EXPECT_TRUE(r.snaps.at(0).contains("BUSINESS PLAN MENU"));
}
