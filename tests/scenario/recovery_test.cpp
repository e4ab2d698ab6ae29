// The recovery store: what an interview, a rewrite, a save and Erase leave
// in it, run through the real program, and what `planwork recover` lists
// and gives back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "entry/interview.h"
#include "plan/plan_record.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "recovery/recovery.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

const std::string kReport =
    "planwork: unsaved work was kept; 'planwork recover' lists it, "
    "'planwork recover N FILE' writes entry N back to FILE\n";

// The whole interview for a sole proprietorship named Acme Tools.
const std::string kWholeInterview = "1Acme Tools{Enter}3" + short_interview_rest;

std::string sample_plan() { return read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT"); }

// An image with the company step's answers and the first narrative.
std::string company_image(const std::string &name, int16_t structure, const std::string &mission) {
  PlanRecord p{};
  store_text(p.business_name, name);
  p.structure = structure;
  store_text(p.mission, mission);
  return std::string(reinterpret_cast<const char *>(&p), sizeof p);
}

struct Store {
  StateHome home;
  TempDir dir;  // the present directory of the runs
  RunResult run(const std::string &keys) { return run_planwork(to_menu + keys, {}, dir.path); }
  RunResult recover(const std::vector<std::string> &args = {}) {
    std::vector<std::string> all = {"recover"};
    all.insert(all.end(), args.begin(), args.end());
    return run_planwork_command(all, dir.path);
  }
  // The listing's entry lines.
  std::vector<std::string> listed() {
    RunResult r = recover();
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out), out;
    for (size_t i = 1; i + 1 < lines.size(); ++i) out.push_back(lines[i]);
    return out;
  }
  // Entry `n`'s bytes, written back through `planwork recover N FILE`.
  std::string bytes_of(int n) {
    fs::remove(dir / "BACK.TXT");
    RunResult r = recover({std::to_string(n), "BACK.TXT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Entry " + std::to_string(n) + " written to BACK.TXT.\n");
    return read_file(dir / "BACK.TXT");
  }
};

// The number a listing line starts with.
int number_of(const std::string &line) { return std::atoi(line.c_str()); }

// "  N  YYYY-MM-DD HH:MM:SS  NAME (38 wide)  WHY"; N 0: any number.
void expect_line(const std::string &line, int number, const std::string &name, const std::string &why) {
  ASSERT_GE(line.size(), 66u) << line;
  if (number) { EXPECT_EQ(number_of(line), number) << line; }
  EXPECT_EQ(line.substr(3, 2), "  ") << line;
  EXPECT_EQ(line[9], '-');
  EXPECT_EQ(line[15], ' ');
  EXPECT_EQ(line[18], ':');
  std::string rest = line.substr(26);
  EXPECT_EQ(rest.substr(0, name.size()), name) << line;
  EXPECT_EQ(rest.substr(40), why) << line;
}

TEST(RecoveryStore, InterviewsEndedUnsavedAreKept) {
  const std::string company = company_image("Acme Tools", 3, "Make tools");
  struct Case {
    std::string keys, why, image;
  } cases[] = {
      {"1Acme Tools{Enter}3Make tools{F10}half{Esc}8x", "the interview was left with Esc", company},
      {"1Acme Tools{Enter}3Make tools{F10}half`8x", "the interview was left with Esc", company},
      {"1Acme Tools{Enter}48x", "the interview was left at Return To Main Menu", company_image("Acme Tools", 0, "")},
      {kWholeInterview + "N8x", "the plan was not saved at the end of the interview", ""},
      {kWholeInterview + "{Enter}8x", "the plan was not saved at the end of the interview", ""},
      {kWholeInterview + "YBAD{Enter}nno/such/folder{Enter}Yx8x", "the save at the end of the interview failed or was left",
       ""},
      {kWholeInterview + "Y{Esc}8x", "the save at the end of the interview failed or was left", ""},
  };
  std::string whole;
  {
    Store saved;  // the same interview saved: nothing is kept, nothing said
    RunResult r = saved.run(kWholeInterview + "YGOOD{Enter}Y8x");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    whole = read_file(saved.dir / "GOOD.TXT");
    ASSERT_EQ(whole.size(), plan_image_size);
    EXPECT_TRUE(saved.listed().empty());
    EXPECT_FALSE(fs::exists(saved.home.store() / "1.data"));
  }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    Store s;
    RunResult r = s.run(c.keys);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kReport);
    std::vector<std::string> lines = s.listed();
    ASSERT_EQ(lines.size(), 1u);
    expect_line(lines[0], 1, "Acme Tools", c.why);
    EXPECT_TRUE(s.bytes_of(1) == (c.image.empty() ? whole : c.image));
  }
}

TEST(RecoveryStore, ACutSessionKeepsTheImageAtThatMomentWithTheTextBeingTyped) {
  const std::string sample = sample_plan();
  PlanRecord interview{};
  store_text(interview.business_name, "Acme Tools");
  interview.structure = 3;
  store_text(interview.mission, "Make tools");
  store_text(interview.mission_detail, "Fine tools");
  // The text being typed when the keys run out goes in as though its
  // entry had ended there: a narrative (its first key and the rest), a
  // one-line field, the new text of a rewrite.
  struct Case {
    std::string keys, why;
    std::string (*want)(const PlanRecord &interview, const std::string &sample);
  } cases[] = {
      {"1Acme Tools{Enter}3Make tools{F10}Fine tools{F10}", "the session was cut during the interview",
       [](const PlanRecord &p, const std::string &) { return std::string(reinterpret_cast<const char *>(&p), sizeof p); }},
      {"1Acme Tools{Enter}3Make tools{F10}Fine tools{F10}hal", "the session was cut during the interview",
       [](const PlanRecord &p, const std::string &) {
         PlanRecord q = p;
         store_text(q.marketing_plans, "hal");
         return std::string(reinterpret_cast<const char *>(&q), sizeof q);
       }},
      {"1Acme Tools{Enter}3Make tools{F10}Fine tools{F10}h", "the session was cut during the interview",
       [](const PlanRecord &p, const std::string &) {
         PlanRecord q = p;
         store_text(q.marketing_plans, "h");
         return std::string(reinterpret_cast<const char *>(&q), sizeof q);
       }},
      {"1Acme T{Backspace}To", "the session was cut during the interview",
       [](const PlanRecord &, const std::string &) {
         PlanRecord q{};
         store_text(q.business_name, "Acme To");
         return std::string(reinterpret_cast<const char *>(&q), sizeof q);
       }},
      {"2PLAN{Enter}y1Better bi", "the session was cut during a rewrite",
       [](const PlanRecord &, const std::string &sample) {
         std::string q = sample;
         PlanRecord *r = reinterpret_cast<PlanRecord *>(q.data());
         store_text(r->mission, "Better bi");
         return q;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    Store s;
    write_file(s.dir / "PLAN.TXT", sample);
    RunResult r = s.run(c.keys);
    ASSERT_EQ(r.status, 3);
    EXPECT_EQ(r.err, kReport);
    std::vector<std::string> lines = s.listed();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
    EXPECT_TRUE(s.bytes_of(1) == c.want(interview, sample));
  }

  // The rewrite's list editors: an item, a job or an advisor's name being
  // typed when the keys run out is kept as that line's text.
  struct Line {
    std::string keys;
    std::string (*field)(const PlanRecord &p);
    const char *typed;
  } lines[] = {
      {"2PLAN{Enter}yE2{Enter}3{Enter}Mix", [](const PlanRecord &p) { return std::string(field_text(p.equipment[0].item)); }, "Mix"},
      {"2PLAN{Enter}yN1{Enter}Coo", [](const PlanRecord &p) { return std::string(field_text(p.jobs[0].description)); }, "Coo"},
      {"2PLAN{Enter}yC1aAl Sm", [](const PlanRecord &p) { return std::string(field_text(p.advisors[p.advisor_count].name)); },
       "Al Sm"},
  };
  for (const Line &l : lines) {
    SCOPED_TRACE(l.keys);
    Store s;
    write_file(s.dir / "PLAN.TXT", sample);
    RunResult r = s.run(l.keys);
    ASSERT_EQ(r.status, 3) << r.err;
    std::string kept = s.bytes_of(1);
    ASSERT_EQ(kept.size(), sizeof(PlanRecord));
    PlanRecord p;
    std::memcpy(&p, kept.data(), sizeof p);
    EXPECT_EQ(l.field(p), l.typed);
  }

  // Cut in the main menu, with no interview under way: nothing is kept.
  Store idle;
  RunResult menu = idle.run("");
  ASSERT_EQ(menu.status, 3);
  EXPECT_EQ(menu.err, "");
  EXPECT_TRUE(idle.listed().empty());
}

TEST(RecoveryStore, TheMainMenuTellsOfACutSessionUntilItIsWrittenBack) {
  const std::string hint = "Help on every part of Planwork: Instructions - Help Menu";
  const std::string notice = "Unsaved work was kept - run: planwork recover";
  Store s;
  auto bottom_line = [&] {
    RunResult r = s.run("{Snap}8x");
    EXPECT_EQ(r.status, 0);
    return r.snaps.at(0).row(23);
  };
  EXPECT_NE(bottom_line().find(hint), std::string::npos);
  // Work left with Esc is unsaved, but nothing was cut: the hint stays.
  ASSERT_EQ(s.run("1Acme Tools{Enter}3Make tools{F10}{Esc}8x").status, 0);
  EXPECT_NE(bottom_line().find(hint), std::string::npos);
  ASSERT_EQ(s.run("1Brook Mill{Enter}3Make").status, 3);  // cut while typing
  std::string line = bottom_line();
  EXPECT_EQ(line.find(hint), std::string::npos) << line;
  EXPECT_NE(line.find(notice), std::string::npos) << line;
  EXPECT_TRUE(line.starts_with("║") && line.ends_with("║")) << line;  // in the frame, whose sides stay
  std::vector<std::string> lines = s.listed();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(s.bytes_of(number_of(lines[1])).empty());  // written back
  EXPECT_NE(bottom_line().find(hint), std::string::npos);
}

TEST(RecoveryStore, EachStepOfAnInterviewUpdatesItsOneEntry) {
  StateHome home;
  std::memset(&plan, 0, sizeof plan);
  {
    ScriptHarness h("Acme Tools{Enter}3Make tools{F10}Fine tools{F10}hal");
    EXPECT_THROW(new_plan_interview(), ScriptExhausted);
  }
  recovery_wait_kept();  // each step's keep is written by the store's own thread
  std::vector<RecoveryEntry> entries = recovery_entries();
  ASSERT_EQ(entries.size(), 1u);  // one entry, updated in place
  EXPECT_EQ(entries[0].why, "the interview was under way: step 3 of 16 done");
  EXPECT_EQ(entries[0].what, recovery_plan);
  std::string bytes;
  ASSERT_TRUE(recovery_bytes(entries[0].number, bytes));
  EXPECT_TRUE(bytes == std::string(reinterpret_cast<const char *>(&plan), plan_image_size));
  recovery_cut();  // the session still open ends as a cut one
  entries = recovery_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].why, "the session was cut during the interview");
}

// A hang-up while a session's end writes its unsaved work: the handler's
// cut comes at the first write, and the program ends there (no write after
// it goes through).
bool cut_came = false;
ssize_t cut_at_first_write(int, const void *, size_t) {
  if (!cut_came) {
    cut_came = true;
    recovery_cut();
  }
  errno = EIO;
  return -1;
}

TEST(RecoveryStore, ACutWhileASessionEndsUnsavedKeepsTheWorkAsItEnded) {
  StateHome home;
  std::string live(100, 'a');
  int session = recovery_session_begin({"notes", "", ""}, live.data(), live.size(), "the session was cut");
  ASSERT_GE(session, 0);
  recovery_session_keep(session, "the first change");
  recovery_wait_kept();
  live.assign(100, 'b');  // changed since its last keep
  file_ops.write = cut_at_first_write;
  recovery_session_end(session, "ended unsaved");
  file_ops = system_file_ops;
  EXPECT_TRUE(cut_came);
  std::vector<RecoveryEntry> entries = recovery_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].cut);
  EXPECT_EQ(entries[0].why, "the session was cut");
  std::string bytes;
  ASSERT_TRUE(recovery_bytes(entries[0].number, bytes));
  EXPECT_EQ(bytes, live);
}

TEST(RecoveryStore, SavesAndEraseKeepTheOldFile) {
  Store s;
  const std::string sample = sample_plan();
  write_file(s.dir / "PLAN.TXT", sample);
  const std::string here = fs::canonical(s.dir.path).string();
  // Rewrite the first narrative and save over the plan; then erase it.
  RunResult r = s.run("2PLAN{Enter}y1Better bikes{F10}yPLAN{Enter}y4PLAN{Enter}x8x");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");  // old files kept are not unsaved work
  EXPECT_FALSE(fs::exists(s.dir / "PLAN.TXT"));
  std::vector<std::string> lines = s.listed();
  ASSERT_EQ(lines.size(), 2u);
  expect_line(lines[0], 0, "Tidewater Cycle Works, Inc.", "replaced by a save: " + here + "/PLAN.TXT");
  expect_line(lines[1], 0, "Tidewater Cycle Works, Inc.", "deleted by Erase: " + here + "/PLAN.TXT");
  EXPECT_TRUE(s.bytes_of(number_of(lines[0])) == sample);
  std::string rewritten = s.bytes_of(number_of(lines[1]));
  EXPECT_EQ(field_text(rewritten.data() + offsetof(PlanRecord, mission), 700), "Better bikes");

  // A save over the very same bytes loses nothing and keeps nothing; a file
  // that is not a plan is kept whole and listed as such.
  std::string notes;
  for (int i = 0; notes.size() < 57390; ++i) notes += "line " + std::to_string(i) + " of my notes\n";
  notes.resize(57390);
  write_file(s.dir / "NOTES.TXT", notes);
  write_file(s.dir / "plan.json", run_planwork_command({"export", "BACK.TXT"}, s.dir.path).out);
  for (const char *file : {"SAME.TXT", "SAME.TXT", "NOTES.TXT"})
    ASSERT_EQ(run_planwork_command({"import", "plan.json", file}, s.dir.path).status, 0);
  lines = s.listed();
  ASSERT_EQ(lines.size(), 3u);
  expect_line(lines[2], 0, "not a plan: a file of 57,390 bytes", "replaced by a save: " + here + "/NOTES.TXT");
  EXPECT_TRUE(s.bytes_of(number_of(lines[2])) == notes);
}

TEST(RecoveryStore, EraseTakesTheFinancialPlanWithThePlanBothKept) {
  const std::string plan = sample_plan(), finance = read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN");
  struct Case {
    const char *companion;  // beside PLAN.TXT; none: the plan alone
    const char *said;       // row 13 of the Erase screen
  } cases[] = {
      {"PLAN.FIN", "Its Financial Plan PLAN.FIN Was Deleted Too"},
      {"plan.fin", "Its Financial Plan plan.fin Was Deleted Too"},  // found as plans are, ignoring case
      {nullptr, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.companion ? c.companion : "no companion");
    Store s;
    write_file(s.dir / "PLAN.TXT", plan);
    if (c.companion) write_file(s.dir / c.companion, finance);
    RunResult r = s.run("4PLAN{Enter}{Snap}x8x");
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.snaps.at(0).contains("File Successfully Deleted"));
    EXPECT_EQ(r.snaps.at(0).text(27, 13, 53).substr(0, std::strlen(c.said)), c.said);
    if (!c.companion) {
      EXPECT_EQ(r.snaps.at(0).text(0, 13, 80), std::string(80, ' '));
    }
    EXPECT_FALSE(fs::exists(s.dir / "PLAN.TXT"));
    std::vector<std::string> lines = s.listed();
    ASSERT_EQ(lines.size(), c.companion ? 2u : 1u);
    const std::string here = fs::canonical(s.dir.path).string();
    expect_line(lines[0], 1, "Tidewater Cycle Works, Inc.", "deleted by Erase: " + here + "/PLAN.TXT");
    EXPECT_TRUE(s.bytes_of(1) == plan);
    if (!c.companion) continue;
    EXPECT_FALSE(fs::exists(s.dir / c.companion));
    expect_line(lines[1], 2, "financial plan, JSON text", "deleted by Erase with its plan: " + here + "/" + c.companion);
    EXPECT_TRUE(s.bytes_of(2) == finance);
  }
}

TEST(RecoveryStore, ASaveThatCannotKeepTheOldFileSaysSoOnceAndSaves) {
  Store s;
  write_file(s.dir / "PLAN.TXT", sample_plan());
  write_file(s.dir / "TWO.TXT", sample_plan());
  write_file(s.home.dir / "planwork", "a file where the folder would be");
  // Two rewrites saved over their plans in one run: the first says the old
  // plan could not be kept, the second says nothing more; both are saved.
  RunResult r = s.run("2PLAN{Enter}y1Better bikes{F10}yPLAN{Enter}y{Snap}x"
                      "2TWO{Enter}y1Fine bikes{F10}yTWO{Enter}y{Snap}8x");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.snaps.size(), 3u);
  EXPECT_TRUE(r.snaps[0].contains("The File Replaced Or Deleted Could Not Be Kept In The Recovery Store:"));
  EXPECT_TRUE(r.snaps[0].contains("Not a directory")) << r.snaps[0].row(12);
  EXPECT_TRUE(r.snaps[1].contains(" BUSINESS PLAN MENU "));
  EXPECT_FALSE(r.snaps[1].contains("Could Not Be Kept"));
  for (const char *file : {"PLAN.TXT", "TWO.TXT"}) {
    std::string saved = read_file(s.dir / file);
    EXPECT_EQ(field_text(saved.data() + offsetof(PlanRecord, mission), 700),
              std::string(file)[0] == 'P' ? "Better bikes" : "Fine bikes");
  }
}

TEST(RecoveryStore, RewritesEndedUnsavedWithTheirPlanChanged) {
  struct Case {
    std::string keys;
    const char *why;  // none: nothing kept
  } cases[] = {
      {"1Better bikes{F10}n8x", "the plan was not saved at the end of the rewrite"},
      {"1Better bikes{F10}yPLAN{Enter}nno/such/folder{Enter}Yx8x", "the save at the end of the rewrite failed or was left"},
      {"1Better{Esc}8x", nullptr},  // the narrative keeps its old text: the plan is unchanged
      {"R8x", nullptr},  // Return To Main Menu
      {"1Better bikes{F10}yPLAN{Enter}y8x", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    Store s;
    write_file(s.dir / "PLAN.TXT", sample_plan());
    RunResult r = s.run("2PLAN{Enter}y" + c.keys);
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> lines = s.listed();
    if (!c.why) {
      EXPECT_EQ(r.err, "");
      // A save replaces the old plan, which is kept; nothing else is.
      for (const std::string &line : lines) EXPECT_NE(line.find("replaced by a save"), std::string::npos) << line;
      continue;
    }
    EXPECT_EQ(r.err, kReport);
    ASSERT_EQ(lines.size(), 1u);
    std::string here = fs::canonical(s.dir.path).string();
    expect_line(lines[0], 0, "Tidewater Cycle Works, Inc.", std::string(c.why) + ": " + here + "/PLAN.TXT");
    EXPECT_EQ(field_text(s.bytes_of(number_of(lines[0])).data() + offsetof(PlanRecord, mission), 700), "Better bikes");
  }
}

TEST(RecoveryStore, TheNewestTwentyArePrivate) {
  StateHome home;
  std::string bytes(100, 'x');
  for (int i = 1; i <= 25; ++i) {
    bytes[0] = static_cast<char>('a' + i);
    EXPECT_EQ(recovery_keep(bytes.data(), bytes.size(), {"notes", "", "kept " + std::to_string(i)}), i);
  }
  EXPECT_EQ(recovery_keep(std::string(50, '\0').data(), 50, {"notes", "", "zeros"}), 0);  // nothing in them
  std::vector<RecoveryEntry> entries = recovery_entries();
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries.front().number, 6);
  EXPECT_EQ(entries.back().number, 25);
  EXPECT_EQ(entries.back().why, "kept 25");
  std::string back;
  ASSERT_TRUE(recovery_bytes(25, back));
  EXPECT_EQ(back[0], 'a' + 25);
  EXPECT_FALSE(recovery_bytes(5, back));
  EXPECT_EQ(fs::status(home.store()).permissions() & fs::perms::all, fs::perms::owner_all);
  int files = 0;
  for (const auto &e : fs::directory_iterator(home.store())) {
    ++files;
    EXPECT_EQ(e.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << e.path();
  }
  EXPECT_EQ(files, 40);
  EXPECT_EQ(recovery_line(entries.back(), recovery_title(entries.back(), plan_image_size)).substr(26, 6), "notes ");

  // Numbers held for a session that never kept a step: a day old, one goes
  // at the next entry; a fresh one may be a program still under way.
  write_file(home.store() / "26.info", "");
  fs::last_write_time(home.store() / "26.info", fs::file_time_type::clock::now() - std::chrono::hours(48));
  write_file(home.store() / "27.info", "");
  EXPECT_EQ(recovery_keep(bytes.data(), bytes.size(), {"notes", "", "kept 28"}), 28);
  EXPECT_FALSE(fs::exists(home.store() / "26.info"));
  EXPECT_TRUE(fs::exists(home.store() / "27.info"));
  EXPECT_EQ(recovery_entries().front().number, 7);
}

TEST(RecoveryStore, AStoreThatCannotBeWrittenChangesNothing) {
  const std::string keys = "1Acme Tools{Enter}3Make tools{F10}half{Snap}{Esc}{Snap}8x";
  Store working;
  RunResult kept = working.run(keys);
  Store broken;
  write_file(broken.home.dir / "planwork", "a file where the folder would be");
  RunResult r = broken.run(keys);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.dump, kept.dump);
  EXPECT_EQ(r.err, "");
  // The listing names what is wrong, rather than saying nothing was kept.
  const std::string wrong = "planwork recover: the recovery store cannot be read: " +
                            (broken.home.dir / "planwork").string() + ": Not a directory\n";
  RunResult listed = broken.recover();
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(listed.out, "");
  EXPECT_EQ(listed.err, wrong);
  RunResult back = broken.recover({"1", "X.TXT"});
  EXPECT_EQ(back.status, 1);
  EXPECT_EQ(back.err, wrong);
}

TEST(RecoveryStore, RecoverCommandLine) {
  Store s;
  RunResult empty = s.recover();
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "Nothing has been kept in " + s.home.store().string() + ".\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"1"}, 2, "planwork recover: a file to write entry 1 to is needed\nUsage: planwork recover [N FILE]\n"},
      {{"x", "A.TXT"}, 2,
       "planwork recover: N is an entry number as 'planwork recover' lists them, not 'x'\nUsage: planwork recover [N FILE]\n"},
      {{"1", "A.TXT", "B"}, 2, "planwork recover: too many operands\nUsage: planwork recover [N FILE]\n"},
      {{"7", "A.TXT"}, 1, "planwork recover: there is no entry 7; 'planwork recover' lists them\n"},
  };
  for (const Case &c : cases) {
    RunResult r = s.recover(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_FALSE(fs::exists(s.dir / "A.TXT"));
}

}  // namespace
