// F2 at a plan-name prompt: the plans of the present directory in a framed
// list, paged; the one chosen fills the name.
#include <gtest/gtest.h>

#include <string>

#include "plan/plan_record.h"
#include "support.h"

namespace {

std::string plan_named(const std::string &business) {
  plan = PlanRecord{};
  store_text(plan.business_name, business);
  store_text(plan.mission, "to do well.");
  std::string bytes(reinterpret_cast<const char *>(&plan), sizeof plan);
  plan = PlanRecord{};
  return bytes;
}

}  // namespace

TEST(PlanList, F2ListsThePlansAndTheChoiceFillsTheName) {
  TempDir dir;
  write_file(dir / "BAKERY.TXT", plan_named("Harbor Lane Bakery"));
  write_file(dir / "acme.txt", plan_named("Acme Widgets"));
  write_file(dir / "printout.txt", "not a plan");
  write_file(dir / "LONGNAME1.TXT", plan_named("Too long a name"));
  // Display a plan: F2 at the name, Down to the second, Enter, the directory accepted.
  RunResult r = run_planwork(to_menu + "31{Snap}{F2}{Snap}{Down}{Enter}{Snap}y{Snap}", {}, dir.path);
  ASSERT_GE(r.snaps.size(), 4u) << r.err;
  EXPECT_TRUE(r.snaps[0].contains("Press F2 (or Alt+2) For A List Of The Plans In This Directory"));
  const Snapshot &list = r.snaps[1];
  EXPECT_TRUE(list.contains("PLANS IN THIS DIRECTORY"));
  EXPECT_TRUE(list.contains("acme      Acme Widgets"));
  EXPECT_TRUE(list.contains("BAKERY    Harbor Lane Bakery"));
  EXPECT_FALSE(list.contains("printout"));
  EXPECT_FALSE(list.contains("Too long"));
  EXPECT_TRUE(list.contains("\u2553"));  // the menus' frame
  EXPECT_EQ(r.snaps[2].text(34, 13, 14), "(acme    .TXT)");  // in name order: BAKERY, then acme
  EXPECT_TRUE(r.snaps[3].contains("to do well"));

  // Esc leaves the list for the prompt; a name is typed then.
  r = run_planwork(to_menu + "31{F2}{Esc}{Snap}acme{Enter}y{Snap}", {}, dir.path);
  ASSERT_GE(r.snaps.size(), 2u) << r.err;
  EXPECT_TRUE(r.snaps[0].contains("Please Enter File Name"));
  EXPECT_FALSE(r.snaps[0].contains("PLANS IN THIS DIRECTORY"));

  // Erase by the list.
  r = run_planwork(to_menu + "4{F2}{Enter}{Snap}x8x", {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps[0].contains("File Successfully Deleted"));
  EXPECT_FALSE(std::filesystem::exists(dir / "BAKERY.TXT"));
  EXPECT_TRUE(std::filesystem::exists(dir / "acme.txt"));
}

TEST(PlanList, ManyPlansArePagedAndNoneIsSaid) {
  TempDir dir;
  for (int i = 1; i <= 20; ++i) {
    std::string n = (i < 10 ? "P0" : "P") + std::to_string(i);
    write_file(dir / (n + ".TXT"), plan_named("Business " + n));
  }
  RunResult r = run_planwork(to_menu + "31{F2}{Snap}{PgDn}{Snap}{PgUp}{Snap}{PgDn}{Down}{Enter}{Snap}", {}, dir.path);
  ASSERT_GE(r.snaps.size(), 4u) << r.err;
  EXPECT_TRUE(r.snaps[0].contains("Page 1 of 2"));
  EXPECT_TRUE(r.snaps[0].contains("P14       Business P14"));
  EXPECT_FALSE(r.snaps[0].contains("P15 "));
  EXPECT_TRUE(r.snaps[1].contains("Page 2 of 2"));
  EXPECT_TRUE(r.snaps[1].contains("P20       Business P20"));
  EXPECT_TRUE(r.snaps[2].contains("Page 1 of 2"));
  EXPECT_EQ(r.snaps[3].text(34, 13, 14), "(P16     .TXT)");

  TempDir empty;
  r = run_planwork(to_menu + "31{F2}{Snap}k{Snap}", {}, empty.path);
  ASSERT_GE(r.snaps.size(), 2u) << r.err;
  EXPECT_TRUE(r.snaps[0].contains("There Are No Plans In This Directory - Press Any Key"));
  EXPECT_TRUE(r.snaps[1].contains("Please Enter File Name"));
  EXPECT_FALSE(r.snaps[1].contains("There Are No Plans"));
}

// File names are UTF-8 on disk, in the list and in every message: a typed
// "Café" saves as Café.TXT, a Crème.TXT opens by its name, the list shows
// them as they are spelt and a name whose characters the page lacks with
// their stand-ins ("OEuvre" for Œuvre.TXT), which still opens the file.
TEST(PlanList, NamesWithAccentsAreTheirOwnCharacters) {
  TempDir dir;
  write_file(dir / "Cr\u00e8me.TXT", plan_named("Cr\x8a" "me Shop"));  // the plan's text is the PC's
  write_file(dir / "Cr\u00eaperie.TXT", plan_named("Pancakes"));           // 8 characters, 9 bytes
  write_file(dir / "\u0152uvre.TXT", plan_named("Works"));
  RunResult r = run_planwork(to_menu + "31{F2}{Snap}{Down}{Down}{Enter}{Snap}y{Snap}", {}, dir.path);
  ASSERT_GE(r.snaps.size(), 3u) << r.err;
  EXPECT_TRUE(r.snaps[0].contains("Cr\u00e8me     Cr\u00e8me Shop")) << r.snaps[0].row(4);
  EXPECT_TRUE(r.snaps[0].contains("Cr\u00eaperie  Pancakes"));
  EXPECT_TRUE(r.snaps[0].contains("OEuvre    Works"));
  EXPECT_EQ(r.snaps[1].text(34, 13, 14), "(OEuvre  .TXT)");
  EXPECT_TRUE(r.snaps[2].contains("to do well"));

  // Typed: opened by its name; a save under a new one makes a UTF-8 name.
  r = run_planwork(to_menu + "2Cr\u00e8me{Enter}y1new text{F10}yCaf\u00e9{Enter}y8x", {}, dir.path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir / "Caf\u00e9.TXT").size(), sizeof(PlanRecord));
  EXPECT_FALSE(std::filesystem::exists(dir / "Caf\x82.TXT"));

  // The messages name them as they are spelt, the folder too.
  std::filesystem::create_directory(dir / "Pl\u00e4ne");
  r = run_planwork(to_menu + "31Caf\u00e9{Enter}{Snap}nPl\u00e4ne{Enter}y{Snap}", {}, dir.path);
  ASSERT_GE(r.snaps.size(), 2u) << r.err;
  EXPECT_NE(r.snaps[0].row(15).find("Present Drive and Path: "), std::string::npos);
  EXPECT_NE(r.snaps[1].row(12).find("Cannot Open Pl\u00e4ne/Caf\u00e9.TXT"), std::string::npos) << r.snaps[1].row(12);
  r = run_planwork(to_menu + "31x{Enter}{Snap}", {}, dir / "Pl\u00e4ne");
  ASSERT_GE(r.snaps.size(), 1u) << r.err;
  EXPECT_NE(r.snaps[0].row(15).find("Pl\u00e4ne"), std::string::npos) << r.snaps[0].row(15);
}
