// The printed plan of a rich plan against its golden printout, the menu's
// print job against `planwork print`, and the printer destinations the
// real program writes to.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plan/plan_record.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

// Lives in the source tree, not in a build or temporary folder, so a run that updates it changes a
// file of the sources.
const fs::path kGolden = fs::path(PLANWORK_SOURCE_DIR) / "tests" / "golden" / "rich_plan.txt";

// Fills one slot of the global plan and touches no other, so rich_plan must reset the record
// first. The index goes straight into the array, and the caller keeps it in range.
void add_member(int i, const char *name, const char *functions, const char *ownership) {
  store_text(plan.team[i].name, name);
  store_text(plan.team[i].functions, functions);
  store_text(plan.team[i].ownership, ownership, true);
}

void add_source(int i, const char *source, const char *amount) {
  store_text(plan.funds[i].source, source);
  store_text(plan.funds[i].amount, amount);
}

// The quantity is narrowed to 16 bits on its way into the record, so a caller must pass one that
// fits.
void add_equipment(int i, int quantity, const char *item, float price) {
  plan.equipment[i].quantity = static_cast<int16_t>(quantity);
  store_text(plan.equipment[i].item, item);
  plan.equipment[i].unit_price = price;
}

// The first number is the advisor's slot and the second an index into SpecializationNames: (1, 14,
// ...) gives slot 1 the text of entry 14.
void add_advisor(int i, int field, const char *name, const char *title, const char *company) {
  store_text(plan.advisors[i].specialization, SpecializationNames[field], true);
  store_text(plan.advisors[i].name, name);
  store_text(plan.advisors[i].title, title);
  store_text(plan.advisors[i].company, company);
}

// A partnership with every section in use: narratives that wrap and get
// capitals, a blank team slot and a blank funds slot, a loss, equipment with
// prices from cents to millions, three advisors.
PlanRecord rich_plan() {
  // The record is built in the global plan, and the reset clears whatever an earlier test left
  // there. The caller gets a copy, but the global stays filled afterwards.
  plan = PlanRecord{};
  store_text(plan.business_name, "Riverside Bread Company");
  plan.structure = 2;
  store_text(plan.state, "Oregon");
  store_text(plan.managing_partner, "Dana Reyes");
  store_text(plan.mission,
             "to bake fresh bread every morning for the homes, shops and restaurants of the river valley. "
             "we use local grain.");
  store_text(plan.mission_detail,
             "the bakery will sell loaves, rolls and pastries over the counter and deliver to twelve "
             "restaurants before seven o'clock. i expect the delivery routes to grow in the second year.");
  store_text(plan.marketing_plans,
             "to offer tastings at the farmers market, a weekly bread club with delivery, and printed "
             "menus in every cafe that serves our bread.");
  store_text(plan.uniqueness, "no other bakery within forty miles bakes with stone-ground flour.");
  store_text(plan.primary_market, "shown on the screen only");
  // Each name gets a leading space before the members are added. Slots 0, 2 and 3 are then
  // overwritten, which leaves slot 1 as a blank between filled ones.
  for (auto &m : plan.team) m.name[0] = ' ';
  add_member(0, "Dana Reyes", "Managing partner", "60");
  add_member(2, "Sam Okafor", "Head baker", "40");
  add_member(3, "Lee Park", "Deliveries", "0");
  store_text(plan.management_objectives,
             "to reach steady profit in the second year. the team meets every week to review sales, "
             "waste and the costs of flour, power and fuel.");
  // Amounts are text with their padding and commas already in place. The loss carries its minus
  // sign in front of the padding, apart from the digits.
  store_text(plan.profit[0], "-  3,200");
  store_text(plan.profit[1], " 12,500");
  store_text(plan.profit[2], "125,000");
  // The same gap as in the team: slot 1 keeps its leading space between slots 0 and 2.
  for (auto &f : plan.funds) f.source[0] = ' ';
  add_source(0, "Partners' savings", " 20,000");
  add_source(2, "Bank loan", " 50,000");
  add_source(3, "Family", "  5,000");
  // Stored by hand, not summed here: 20,000 + 50,000 + 5,000 = 75,000. A change to a source above
  // needs this line changed too.
  store_text(plan.total_funding, " 75,000");
  store_text(plan.facilities, "a storefront of 2,000 square feet with a loading door. rent is 1,800 a month.");
  // Quantity times price spans a wide range: 2 x 4,250.50 = 8,501.00, 99 x 0.75 = 74.25 and 1 x
  // 1,250,000 for the van fleet.
  add_equipment(0, 1, "Deck oven", 18500.0f);
  add_equipment(1, 2, "Spiral mixer", 4250.5f);
  add_equipment(2, 12, "Sheet pans", 9.99f);
  add_equipment(3, 99, "Bread bags (hundreds)", 0.75f);
  add_equipment(4, 1, "Delivery van fleet", 1250000.0f);
  // Slot 5 is skipped and, unlike the gaps in team and funds, gets no leading space. It stays as
  // the reset left it, with this entry behind it.
  add_equipment(6, 5, "after the end of the list", 1);
  plan.jobs[0].monthly_wage = 2400;
  store_text(plan.jobs[0].description, "Baker");
  add_advisor(0, 0, "Pat Moreno", "CPA", "Moreno & Hill Accountants");
  add_advisor(1, 14, "Ira Bell", "Consultant", "Bell Systems");
  add_advisor(2, 2, "Jo Tran", "Loan officer", "Valley Savings Bank");
  // Nothing in add_advisor counts, so this number has to follow the calls above.
  plan.advisor_count = 3;
  return plan;
}

// A plan file is the record's memory image, sizeof(PlanRecord) bytes long, so a change to the
// struct's layout changes these bytes as well.
std::string bytes_of(const PlanRecord &p) { return std::string(reinterpret_cast<const char *>(&p), sizeof p); }

// "Print A Hard Copy" of RICH.TXT: open, ready, the lines per page.
std::string print_job_keys(const std::string &answer) { return to_menu + "32RICH{Enter}yy" + answer + "{Enter}"; }

// Makes a fresh folder with RICH.TXT in it. Tests that loop build one per turn, because print jobs
// append to printout.txt and a shared folder would carry one turn's output into the next.
struct RichPlanDir {
  TempDir dir;
  RichPlanDir() { write_file(dir / "RICH.TXT", bytes_of(rich_plan())); }
};

}  // namespace

TEST(PrintCommand, RichPlanAgainstItsGolden) {
  RichPlanDir d;
  RunResult c = run_planwork_command({"print", "RICH.TXT"}, d.dir.path);
  ASSERT_EQ(c.status, 0) << c.err;
  // Setting the variable to any value, even an empty one, rewrites the golden before it is read.
  // The comparisons below then check the output against itself, so the new file has to be read by
  // eye.
  if (std::getenv("PLANWORK_UPDATE_GOLDEN")) write_file(kGolden, c.out);
  std::vector<std::string> got = lines_of(c.out), want = lines_of(read_file(kGolden));
  ASSERT_FALSE(want.empty()) << kGolden;
  // Comparing line by line names the line that differs, counted from 0. The loop stops at the
  // shorter text, so the size check after it catches a missing or extra tail.
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
  EXPECT_EQ(got.size(), want.size());
  EXPECT_EQ(c.out, read_file(kGolden));  // line ends included
}

TEST(PrintCommand, SameBytesAsTheMenuJob) {
  for (int lines : {66, 20}) {
    SCOPED_TRACE(lines);
    RichPlanDir d;
    RunResult c = run_planwork_command({"print", "RICH.TXT", "--lines", std::to_string(lines)}, d.dir.path);
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.err, "");
    RunResult r = run_planwork(print_job_keys(std::to_string(lines)) + "8x", {}, d.dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string job = read_file(d.dir / "printout.txt");
    EXPECT_FALSE(job.empty());
    EXPECT_EQ(c.out, job);
    // The golden is made with the default page length, which is 66. At 20 lines the command and
    // the menu job are only held against each other.
    if (lines == 66) {
      EXPECT_EQ(c.out, read_file(kGolden));
    }
  }
}

TEST(PrintCommand, DefaultPageLength) {
  RichPlanDir d;
  RunResult c = run_planwork_command({"print", "RICH.TXT"}, d.dir.path);
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(c.out, read_file(kGolden));
  // An absolute path, another working directory and the option ahead of the file must all leave
  // the bytes unchanged.
  EXPECT_EQ(run_planwork_command({"print", "--lines", "66", (d.dir / "RICH.TXT").string()}, "/").out, c.out);
}

// Status 1 stands for a plan that cannot be read, status 2 for a command line that is wrong.
// Neither may put anything on standard output.
TEST(PrintCommand, Failures) {
  RichPlanDir d;
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"print", "MISSING.TXT"}, 1},
      {{"print", "."}, 1},  // a directory is no plan file
      {{"print"}, 2},
      {{"print", "RICH.TXT", "--lines"}, 2},
      {{"print", "RICH.TXT", "--lines", "many"}, 2},
      {{"print", "RICH.TXT", "--lines", "-1"}, 2},
      {{"print", "RICH.TXT", "--lines", "66x"}, 2},
      {{"print", "RICH.TXT", "--wide"}, 2},
      {{"print", "RICH.TXT", "RICH.TXT", "--pdf", "TWO.pdf"}, 2},  // two PDFs need a folder
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.back());
    RunResult r = run_planwork_command(c.args, d.dir.path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    // The guard also protects the index: the case with "print" alone has no args[1]. Usage errors
    // are only required to say something.
    if (c.status == 1) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find(c.args[1]), std::string::npos) << r.err;
    }
  }
}

TEST(PrintCommand, HelpNamesIt) {
  RunResult r = run_planwork_command({"--help"}, fs::temp_directory_path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("print PLANFILE... [--lines N]"), std::string::npos);
}

// Enter counts as a no here, like n and Esc. The printer file must not even exist afterwards, so
// it may not be opened before the question is answered.
TEST(PrintJob, NoAtTheReadyQuestionPrintsNothing) {
  for (const char *key : {"n", "{Enter}", "{Esc}"}) {
    SCOPED_TRACE(key);
    RichPlanDir d;
    RunResult r = run_planwork(to_menu + "32RICH{Enter}y" + key + "{Snap}8x", {}, d.dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.snaps.at(0).contains("BUSINESS PLAN MENU"));
    EXPECT_FALSE(fs::exists(d.dir / "printout.txt"));
  }
}

TEST(PrintJob, EscAtTheLinesQuestionPrintsNothing) {
  RichPlanDir d;
  RunResult r = run_planwork(to_menu + "32RICH{Enter}yy6{Esc}{Snap}8x", {}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps.at(0).contains("BUSINESS PLAN MENU"));
  // Only the content is checked, not whether the file is there, unlike the test for the ready
  // question. The 6 already typed must not start a job.
  EXPECT_EQ(read_file(d.dir / "printout.txt"), "");
}

TEST(PrintJob, TwoJobsStackUpInTheDefaultDestination) {
  RichPlanDir d;
  write_file(d.dir / "printout.txt", "an earlier printout\n");
  RunResult r = run_planwork(print_job_keys("66") + "32RICH{Enter}yy66{Enter}8x", {}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  std::string golden = read_file(kGolden);
  // The earlier text must come through in front of both copies: a job appends and does not
  // truncate.
  EXPECT_EQ(read_file(d.dir / "printout.txt"), "an earlier printout\n" + golden + golden);
}

TEST(PrintJob, PipedToACommand) {
  RichPlanDir d;
  // A leading bar makes the rest a shell command. Its relative piped.txt lands in the plan's
  // folder, since the program runs there.
  RunResult r = run_planwork(print_job_keys("66") + "8x", {"--printer", "|cat > piped.txt"}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(d.dir / "piped.txt"), read_file(kGolden));
  EXPECT_FALSE(fs::exists(d.dir / "printout.txt"));
}

TEST(PrintJob, FailedJobsAreToldNeverShown) {
  // What a command writes never reaches the screen; a job that failed is
  // told there, centred on row 12, and waits for a key.
  struct Case {
    // A null told means the job succeeds quietly and goes straight back to the menu.
    const char *destination, *told;
  } cases[] = {
      {"|exit 3", "Print Command Failed, Exit Status 3 - Press Any Key To Continue"},
      {"|nonexistent-command-of-planwork", "Print Command Not Found - Press Any Key To Continue"},
      {"/dev/full", "Cannot Write The Printer File (Disk Full) - Press Any Key To Continue"},
      {"|echo on the screen?; echo >&2 oops", nullptr},
      {"/dev/null", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.destination);
    RichPlanDir d;
    // A failed job needs the extra key k to dismiss its message, so the menu is in the second
    // snapshot there and in the first otherwise.
    RunResult r = run_planwork(print_job_keys("66") + "{Snap}" + (c.told ? "k{Snap}" : "") + "8x",
                               {"--printer", c.destination}, d.dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    if (c.told) {
      std::string told = c.told;
      // Integer division rounds the margin down: the exit status message has 63 characters, so it
      // starts at column (80 - 63) / 2 = 8.
      int col = (80 - static_cast<int>(told.size())) / 2;
      EXPECT_EQ(r.snaps.at(0).text(col, 12, static_cast<int>(told.size())), told);
    }
    const Snapshot &menu = r.snaps.at(c.told ? 1 : 0);
    EXPECT_TRUE(menu.contains("BUSINESS PLAN MENU"));
    // The search is case-sensitive: lowercase "not found" would be the shell's own complaint, not
    // the program's message.
    EXPECT_FALSE(menu.contains("oops") || menu.contains("not found") || menu.contains("screen?"));
    EXPECT_FALSE(fs::exists(d.dir / "printout.txt"));
  }
}

TEST(PrintJob, CommandStillRunningIsLeftToFinish) {
  RichPlanDir d;
  auto start = std::chrono::steady_clock::now();
  RunResult r = run_planwork(print_job_keys("66") + "{Snap}k8x", {"--printer", "|sleep 10"}, d.dir.path);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.snaps.at(0).contains("Print Command Still Running, Left To Finish - Press Any Key To Continue"));
  // A program that waited for the command would need at least 10 seconds, so a limit of 8 tells
  // the two apart.
  EXPECT_LT(seconds, 8);  // a few seconds of waiting, not the command's ten
}

TEST(PrintJob, PrinterNotOnLine) {
  RichPlanDir d;
  // With an empty answer the keys end in "yy{Enter}". The dialog still stands after c, and x leads
  // back to the menu.
  RunResult r = run_planwork(print_job_keys("") + "{Snap}c{Snap}x{Snap}8x", {"--printer", "no/such/dir/out.txt"},
                             d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  // "y" answered the ready question; the Enter after it met the dialog and retried.
  EXPECT_TRUE(r.snaps[0].contains("Cannot Open Printer - Check To See IF On Line"));
  EXPECT_TRUE(r.snaps[1].contains("Cannot Open Printer - Check To See IF On Line"));
  EXPECT_TRUE(r.snaps[2].contains("BUSINESS PLAN MENU"));
  // The missing folders of the destination must not be created.
  EXPECT_FALSE(fs::exists(d.dir / "no"));
}

TEST(PrintCharset, TextPrintoutsAreUtf8UnlessThePrintersCharacterSetIsAsked) {
  TempDir dir;
  plan = PlanRecord{};
  // A hex escape takes in every hex digit that follows. The space after \x82 and the m after \x8A
  // end them, where a letter from a to f would be swallowed.
  store_text(plan.business_name, "Caf\x82 Cr\x8Ame \xC9\xCD\xBB");  // é, è and a frame corner in the PC's bytes
  store_text(plan.mission, "to bake.");
  write_file(dir / "CAFE.TXT", std::string(reinterpret_cast<const char *>(&plan), sizeof plan));
  // Leaves an empty record behind, so that no later test inherits this one.
  plan = PlanRecord{};
  const std::string utf8 = "Caf\u00e9 Cr\u00e8me \u2554\u2550\u2557", raw = "Caf\x82 Cr\x8Ame \xC9\xCD\xBB";
  const std::string job = to_menu + "32CAFE{Enter}yy66{Enter}";
  struct Case {
    std::vector<std::string> charset;
    // These are references to utf8 and raw above, which outlive the array. The two differ from the
    // é on (C3 A9 against 82), so a printout in one set cannot hold the other's string.
    const std::string &holds, &lacks;
  } cases[] = {{{}, utf8, raw}, {{"--printer-charset", "utf8"}, utf8, raw}, {{"--printer-charset", "cp437"}, raw, utf8}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.charset.empty() ? "default" : c.charset[1]);
    std::vector<std::string> args = {"print", "CAFE.TXT"};
    args.insert(args.end(), c.charset.begin(), c.charset.end());
    RunResult printed = run_planwork_command(args, dir.path);
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find(c.holds), std::string::npos);
    EXPECT_EQ(printed.out.find(c.lacks), std::string::npos);
    // The menu's job and the lender checklist in the printer file alike.
    fs::remove(dir / "printout.txt");
    std::vector<std::string> menu_args = c.charset;
    RunResult r = run_planwork(job + "5266{Enter}8x", menu_args, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string file = read_file(dir / "printout.txt");
    // If the file is shorter than the printout, substr returns what there is and the comparison
    // fails. The match at the very start relies on printout.txt being removed for each case, as
    // jobs append.
    EXPECT_EQ(file.substr(0, printed.out.size()), printed.out) << "the printer file starts with the same printout";
    EXPECT_GT(file.size(), printed.out.size()) << "and the checklist follows";
  }
  RunResult bad = run_planwork_command({"print", "CAFE.TXT", "--printer-charset", "latin1"}, dir.path);
  // An unknown character set is a usage error like those in Failures, not a failed print.
  EXPECT_EQ(bad.status, 2);
}
