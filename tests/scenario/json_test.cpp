// planwork export and import run as commands: the rich plan's export against
// its golden text, an imported plan that shows and prints as the exported
// one, refusals that write nothing, and the sample plan of the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "json_rich_plan.h"
#include "plan/plan_record.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

// Copies the record's raw memory, sizeof p bytes. The constructor taking a pointer and a length is
// needed because a zero byte inside the record would end a plain C string early.
std::string bytes_of(const PlanRecord &p) { return std::string(reinterpret_cast<const char *>(&p), sizeof p); }

// Looks at one level only and keeps bare file names. A set makes the comparison independent of the
// order in which the directory is read.
std::set<std::string> names_in(const fs::path &dir) {
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// A directory holding RICH.TXT, the rich plan written byte for byte.
struct RichPlanDir {
  TempDir dir;
  RichPlanDir() { write_file(dir / "RICH.TXT", bytes_of(json_rich_plan())); }
};

// Every screen of "Display On Screen" for NAME.TXT in `dir`, which shows
// `screens` screens, then the main menu again; the farewell screen is the
// final snapshot.
RunResult display(const fs::path &dir, const std::string &name, int screens) {
  // The name is typed without its extension: "RICH" opens RICH.TXT in the directory the program
  // runs in.
  std::string keys = to_menu + "31" + name + "{Enter}y";
  // Each snapshot is taken before the key that leaves the screen, so snapshot i is screen i,
  // counted from 0. After the last "k" the next snapshot, at index `screens`, shows the menu.
  for (int i = 0; i < screens; ++i) keys += "{Snap}k";
  return run_planwork(keys + "{Snap}8x", {}, dir);
}

// Joins every snapshot, the menu and the farewell included, so comparing two runs compares those
// as well. Each row ends in a newline, so a searched phrase is found only if it stands whole on
// one row.
std::string screens_text(const RunResult &r) {
  std::string all;
  for (const Snapshot &s : r.snaps)
    for (const std::string &row : s.screen) all += row + "\n";
  return all;
}

const fs::path kSample = fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT";
// These counts drive the keys typed and the indexes read below. A change in how a plan is split
// into screens must be matched here, or the menu no longer falls at the expected index.
constexpr int kRichScreens = 11;    // one page each
constexpr int kSampleScreens = 14;  // the mission, the equipment and the advisors take two pages each

}  // namespace

TEST(ExportCommand, RichPlanMatchesGolden) {
  RichPlanDir d;
  RunResult r = run_planwork_command({"export", "RICH.TXT"}, d.dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, read_file(json_rich_golden));
}

// Compares the two plans by what a user gets from them: printouts, screens, and finally a second
// export, which must give back the golden text the import started from.
TEST(ImportCommand, ImportedPlanShowsAndPrintsAsTheExportedOne) {
  RichPlanDir d;
  RunResult imported = run_planwork_command({"import", json_rich_golden, "NEW.TXT"}, d.dir.path);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out + imported.err, "");
  EXPECT_EQ(fs::file_size(d.dir / "NEW.TXT"), plan_image_size);
  // The whole listing is compared, so a temporary or extra file left behind by the import fails
  // the test too.
  EXPECT_EQ(names_in(d.dir.path), (std::set<std::string>{"NEW.TXT", "RICH.TXT"}));

  for (const char *lines : {"66", "20"}) {
    SCOPED_TRACE(lines);
    RunResult a = run_planwork_command({"print", "RICH.TXT", "--lines", lines}, d.dir.path);
    RunResult b = run_planwork_command({"print", "NEW.TXT", "--lines", lines}, d.dir.path);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // Two empty or broken printouts would also be equal. Finding a name from the plan shows that
    // there is real content to compare.
    EXPECT_NE(a.out.find("Alexandra Montgomery-Fox"), std::string::npos);
    EXPECT_EQ(b.out, a.out);
  }

  RunResult a = display(d.dir.path, "RICH", kRichScreens);
  RunResult b = display(d.dir.path, "NEW", kRichScreens);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  // 11 plan screens, the menu and the farewell make 13 snapshots. This is asserted first because
  // the next line indexes the list; the unsigned 2u makes the sum unsigned, like size().
  ASSERT_EQ(a.snaps.size(), kRichScreens + 2u);
  EXPECT_TRUE(a.snaps[kRichScreens].contains("BUSINESS PLAN MENU"));
  EXPECT_NE(screens_text(a).find("Advisors And Or Consultants"), std::string::npos);
  EXPECT_EQ(screens_text(b), screens_text(a));

  RunResult again = run_planwork_command({"export", "NEW.TXT"}, d.dir.path);
  EXPECT_EQ(again.out, read_file(json_rich_golden));
}

TEST(ImportCommand, FromStandardInput) {
  TempDir dir;
  // A shell is used for the "<" redirection that feeds the "-" argument. The cd comes first so
  // that the relative NEW.TXT lands in the temporary folder, and the single quotes keep paths with
  // blanks whole.
  std::string command = std::string("cd '") + dir.path.string() + "' && '" + PLANWORK_BINARY + "' import - NEW.TXT < '" +
                        json_rich_golden + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  json_rich_plan();
  RunResult r = run_planwork_command({"export", "NEW.TXT"}, dir.path);
  EXPECT_EQ(r.out, read_file(json_rich_golden));
}

TEST(ImportCommand, RefusedImportWritesNothing) {
  std::string golden = read_file(json_rich_golden);
  std::string long_name = golden;
  // Swaps the 10 characters of "Sam Okafor" for a name of 27, over the limit of 24 the message
  // states. If the golden text lost that name, find would give npos and replace would throw, so
  // the case cannot pass unnoticed.
  long_name.replace(long_name.find("Sam Okafor"), 10, "Samuel Okafor-Whitfield Jr.");
  struct Case {
    // Left empty for the case whose input file must not exist.
    std::string json;     // written to IN.json unless empty
    std::vector<std::string> args;
    std::string message;  // the whole of standard error, or its start when it ends with "..."
  } cases[] = {
      {long_name, {"import", "IN.json", "NEW.TXT"}, "planwork: import: team[1].name: longer than 24 characters\n"},
      {long_name, {"import", "IN.json", "OLD.TXT"}, "planwork: import: team[1].name: longer than 24 characters\n"},
      {"{\"structure\": 9}", {"import", "IN.json", "OLD.TXT"}, "planwork: import: structure: not 0, 1, 2 or 3\n"},
      {"{\"business_name\": ", {"import", "IN.json", "OLD.TXT"}, "planwork: import: malformed JSON: ..."},
      {"{\"structure\": 1e400}", {"import", "IN.json", "OLD.TXT"},
       "planwork: import: structure: a number too large to read\n"},
      {"{\"equipment\": [{\"quantity\": 1, \"unit_price\": 1e999}]}", {"import", "IN.json", "NEW.TXT"},
       "planwork: import: equipment[0].unit_price: a number too large to read\n"},
      {"{\"state\": \"ME\", \"state\": \"VT\"}", {"import", "IN.json", "OLD.TXT"},
       "planwork: import: state: given twice\n"},
      {"", {"import", "MISSING.json", "NEW.TXT"},
       "planwork: import: cannot read 'MISSING.json': No such file or directory\n"},
      {golden, {"import", "IN.json", "nowhere/NEW.TXT"},
       "planwork: import: cannot write plan file 'nowhere/NEW.TXT': No such file or directory\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir;
    std::string old = bytes_of(json_rich_plan());
    old[0] = 'O';
    write_file(dir / "OLD.TXT", old);
    if (!c.json.empty()) write_file(dir / "IN.json", c.json);
    // Taken after the input and the old plan are written, so only what the import itself adds or
    // removes can make a difference.
    std::set<std::string> before = names_in(dir.path);
    RunResult r = run_planwork_command(c.args, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    if (c.message.ends_with("...")) {
      // Drops the three dots and searches backwards from position 0, which can match only at the
      // very start of the text.
      EXPECT_EQ(r.err.rfind(c.message.substr(0, c.message.size() - 3), 0), 0u) << r.err;
      // The parser's own wording is left open, but the message must still be a single line.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    } else {
      EXPECT_EQ(r.err, c.message);
    }
    // The listing catches a new file or folder, such as a half-written NEW.TXT; the byte
    // comparison after it catches an old plan that was overwritten in place.
    EXPECT_EQ(names_in(dir.path), before);
    EXPECT_EQ(read_file(dir / "OLD.TXT"), old);
  }
}

TEST(JsonCommands, UsageErrors) {
  RichPlanDir d;
  const std::vector<std::string> cases[] = {
      {"export"},           {"export", "RICH.TXT", "--pretty"}, {"export", "--pretty", "RICH.TXT"},
      {"import"},           {"import", "IN.json"},              {"import", "IN.json", "A.TXT", "B.TXT"},
      {"import", "-x", "IN.json", "A.TXT"},
  };
  // The folder holds only RICH.TXT, so IN.json does not exist. Status 2 rather than 1 shows the
  // import was refused for its arguments, not for a file it could not read.
  for (const auto &args : cases) {
    SCOPED_TRACE(args.size());
    RunResult r = run_planwork_command(args, d.dir.path);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("planwork: " + args[0] + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Usage: planwork " + args[0]), std::string::npos) << r.err;
  }
  // A well-formed command that fails on its file gives status 1 and the bare message, compared
  // whole, with no usage text.
  RunResult missing = run_planwork_command({"export", "MISSING.TXT"}, d.dir.path);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "planwork: export: cannot read plan file 'MISSING.TXT': No such file or directory\n");
  RunResult help = run_planwork_command({"--help"}, d.dir.path);
  EXPECT_NE(help.out.find("planwork import JSONFILE PLANFILE"), std::string::npos);
}

TEST(SamplePlan, BuiltFromItsJson) {
  std::string sample = read_file(kSample);
  ASSERT_EQ(sample.size(), plan_image_size) << kSample;
  // Its export imports to the very same bytes.
  TempDir dir;
  // The command runs inside the temporary folder, so the sample's path has to be absolute to be
  // found from there.
  RunResult exported = run_planwork_command({"export", kSample.string()}, dir.path);
  ASSERT_EQ(exported.status, 0) << exported.err;
  write_file(dir / "sample.json", exported.out);
  ASSERT_EQ(run_planwork_command({"import", "sample.json", "AGAIN.TXT"}, dir.path).status, 0);
  EXPECT_EQ(read_file(dir / "AGAIN.TXT"), sample);
}

TEST(SamplePlan, OpensAndShowsEveryScreen) {
  TempDir dir;
  // The sample is copied because display() types a bare name, looked up in the folder the program
  // runs in.
  fs::copy_file(kSample, dir / "SAMPLE.TXT");
  RunResult r = display(dir.path, "SAMPLE", kSampleScreens);
  ASSERT_EQ(r.status, 0) << r.err;
  // 14 screens, the menu and the farewell: 16 snapshots, with the menu at index 14.
  ASSERT_EQ(r.snaps.size(), kSampleScreens + 2u);
  EXPECT_TRUE(r.snaps[0].contains("The mission of the business is to sell, service and rent quality"));
  EXPECT_TRUE(r.snaps[kSampleScreens].contains("BUSINESS PLAN MENU"));
  std::string all = screens_text(r);
  for (const char *seen : {"Margaret Olsen", "45,369", "235,000", "Types Or Items Of Equipment - Continued",
                           "Cargo van, used", "Bicycle mechanic", "Amelia Grant"})
    EXPECT_NE(all.find(seen), std::string::npos) << seen;
}

TEST(SamplePlan, Prints) {
  TempDir dir;
  RunResult r = run_planwork_command({"print", kSample.string()}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  // Each text is searched for on its own, so the test pins that it is printed, not where or in
  // what order.
  for (const char *printed : {"Tidewater Cycle Works, Inc.", "A Corporation, incorporated in the state of Maine",
                              "Thomas Reilly", "Cargo van, used", "Advisors And Or Consultants", "Page 7"})
    EXPECT_NE(r.out.find(printed), std::string::npos) << printed;
}
