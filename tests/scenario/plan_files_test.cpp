// Saving, opening and erasing plan files: the dialogs driven by key scripts,
// and the disk left behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "entry/field_editor.h"
#include "dialogs/plan_dialogs.h"
#include "plan/plan_files.h"
#include "plan/plan_record.h"
#include "platform/files.h"
#include "recovery/recovery.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

// The text that flows from (col, row) on to the end of the page.
std::string flow(const Snapshot &s, int col, int row) {
  // A sentence too long for its row runs on at column 0 of the next, so the rows are joined
  // without a break. From column 15 the first part is 65 cells, and the rows down to 24 follow.
  // Blanks are kept, so callers compare the start of the result and not the whole of it.
  std::string out = s.text(col, row, 80 - col);
  for (int r = row + 1; r < 25; ++r) out += s.row(r);
  return out;
}
// rfind with position 0 can match at the very start only, so a long page text isn't searched
// through.
bool starts_with(const std::string &text, const std::string &prefix) { return text.rfind(prefix, 0) == 0; }
// The sentence of a failed dialog as row 12 shows it from column 15: the
// path shortened in its middle to stay on the row.
std::string told(const std::string &verb, const std::string &path) {
  // The ending is 29 characters. For "Cannot Open" (11) the path gets 80 - 15 - 11 - 1 - 29 = 24
  // cells, and the full sentence is then 11 + 1 + 24 + 29 = 65 characters, just what the row holds
  // from column 15. A shorter path gives a shorter sentence without padding.
  const std::string after = ", - Press Any Key To Continue";
  return verb + " " + shortened_middle(path, 80 - 15 - verb.size() - 1 - after.size()) + after;
}

// The length is passed because the image is binary: a string built from the pointer alone would
// stop at the first zero byte.
std::string image() { return std::string(reinterpret_cast<const char *>(&plan), plan_image_size); }

// Overwrites the global plan with a pattern that depends on position and seed. With seed 3 the
// bytes run 3, 10, 17 and so on, wrapping at 256: index 36 gives 255, index 37 gives 6. As 7 and
// 256 share no factor, 256 bytes in a row hold each value once, zero included, so shifted, cut or
// text-treated data shows up. Two seeds less than 256 apart differ at every position.
void fill_plan(int seed) {
  auto *bytes = reinterpret_cast<unsigned char *>(&plan);
  for (size_t i = 0; i < plan_image_size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + seed);
}

// Failing file calls for the seam. Function pointers carry no state, so the
// choice of what fails lives here.
enum class Fail { none, create, write, short_write, fsync, close, rename };
// Read by each fake below at the time of the call, so a test may change it between two dialogs.
// SetUp puts it back to none.
Fail failing = Fail::none;
// Counts calls of fake_write, failed ones included. Only short_write depends on it, and it must be
// 0 before such a save starts.
int writes_seen = 0;
std::vector<std::string> calls;  // call names and paths, in order

int fake_open(const char *path, int flags, mode_t mode) {
  calls.push_back(std::string("open ") + path);
  // Only an open that may create a file is refused. Opening a plan to read it, or a folder to sync
  // it, still reaches the system while this failure is set.
  if (failing == Fail::create && (flags & O_CREAT)) {
    errno = EACCES;
    return -1;
  }
  return system_file_ops.open(path, flags, mode);
}
ssize_t fake_write(int fd, const void *buf, size_t n) {
  calls.push_back("write");
  ++writes_seen;
  // short_write lets the first call through with at most 1000 bytes and refuses the later ones,
  // like a disk that fills up. A save that took the short count for the whole image would never
  // reach the failing call and would report success.
  if (failing == Fail::write || (failing == Fail::short_write && writes_seen > 1)) {
    errno = ENOSPC;
    return -1;
  }
  if (failing == Fail::short_write) n = std::min<size_t>(n, 1000);
  return system_file_ops.write(fd, buf, n);
}
int fake_fsync(int fd) {
  calls.push_back("fsync");
  if (failing == Fail::fsync) {
    errno = EIO;
    return -1;
  }
  return system_file_ops.fsync(fd);
}
int fake_close(int fd) {
  calls.push_back("close");
  // The descriptor is really closed before the failure is reported; returning early would leave
  // one open for each failing case.
  int r = system_file_ops.close(fd);
  if (failing == Fail::close) {
    errno = EIO;
    return -1;
  }
  return r;
}
int fake_rename(const char *from, const char *to) {
  calls.push_back(std::string("rename ") + from + " " + to);
  // Fails without touching either name, so the temporary file is still there for the save to clear
  // away and the old plan still stands.
  if (failing == Fail::rename) {
    errno = EXDEV;
    return -1;
  }
  return system_file_ops.rename(from, to);
}

// Runs the dialogs inside the test process, in a temporary working directory and with the fakes in
// place of the system's file calls. The plan, the modes and the file calls are globals, so SetUp
// and TearDown bracket each test with known values. A test calls start() with a key script, runs
// one dialog, then looks at the disk, the page, the result and the unread keys.
class PlanFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::current_path();
    fs::current_path(tmp.path);
    // Read back after the change of directory and not copied from tmp.path: the system reports the
    // working directory with symbolic links resolved, and this is the spelling the expected paths
    // are built from.
    here = fs::current_path().string();
    // The order follows the members of the table: open, read, write, fsync, close, rename, unlink.
    // Read and unlink stay real. The fakes forward to system_file_ops and not to file_ops, which
    // would call them again without end.
    file_ops = {fake_open, system_file_ops.read, fake_write, fake_fsync, fake_close, fake_rename,
                system_file_ops.unlink};
    failing = Fail::none;
    writes_seen = 0;
    calls.clear();
    fill_plan(3);
  }
  void TearDown() override {
    h.reset();
    // Must come before tmp goes, which is after TearDown. With the working directory deleted,
    // fs::current_path() in the next SetUp would throw.
    fs::current_path(home);
    file_ops = system_file_ops;
    line_mode = LineMode::block;
    hint_mode = HintMode::standard;
    std::memset(&plan, 0, sizeof plan);
  }
  void start(const std::string &keys) {
    // The old harness is destroyed first. The assignment alone would build the new one while the
    // old still exists.
    h.reset();
    h = std::make_unique<ScriptHarness>(keys);
  }
  // Every file under the temporary directory, by relative name.
  std::set<std::string> files() const {
    std::set<std::string> out;
    // Directories are passed over, so an empty one doesn't show in the set, while hidden names
    // such as leftover temporary files do. A comparison with the full set therefore also proves
    // that nothing else was left behind.
    for (const auto &e : fs::recursive_directory_iterator(tmp.path))
      if (!e.is_directory()) out.insert(fs::relative(e.path(), tmp.path).string());
    return out;
  }
  // Zero means the dialog read the whole script. More than zero means it ended early, and a
  // missing or added question shows up in this count.
  size_t keys_left() const { return h->sp->keys_left(); }
  // at() throws when the script took fewer snapshots than the test expects, which fails the test
  // instead of reading past the end.
  Snapshot snap(size_t i) const { return parse_dump(h->sp->snapshots().at(i)).at(0); }

  TempDir tmp;
  fs::path home;
  std::string here;
  // Outlives the dialog call, since the snapshots and the count of unread keys are asked for
  // afterwards. The next start() discards them.
  std::unique_ptr<ScriptHarness> h;
  DialogResult result;  // what the last dialog did
};

// Enter ends the name although all eight places are filled, and Y accepts the present directory.
TEST_F(PlanFiles, SavesAnEightCharacterName) {
  start("ABCDEFGH{Enter}Y");
  result = save_plan();
  EXPECT_EQ(read_file(tmp / "ABCDEFGH.TXT"), image());
  EXPECT_EQ(files(), std::set<std::string>{"ABCDEFGH.TXT"});
  EXPECT_EQ(result.outcome, DialogOutcome::done);
  EXPECT_EQ(result.path, here + "/ABCDEFGH.TXT");
  EXPECT_EQ(line_mode, LineMode::block);
  EXPECT_EQ(hint_mode, HintMode::standard);
  Snapshot s = current_page();
  EXPECT_EQ(s.text(8, 12, 68), "Please Enter File Name In Which To Save Data. (8 Characters or Less)");
  EXPECT_EQ(s.text(33, 13, 14), "(ABCDEFGH.TXT)");
  // The label takes 24 of the 59 cells from column 21 to the edge, which leaves 35 for the path. A
  // path of 15 characters must be followed by 20 blanks; one of 35 or more fills the row after
  // shortening.
  EXPECT_EQ(s.text(21, 15, 59), "Present Drive and Path: " + shortened_middle(here, 35) + std::string(35 - std::min<size_t>(35, here.size()), ' '));
  EXPECT_TRUE(s.cursor_shown);
  EXPECT_FALSE(s.contains("Press 'ESC'"));  // no hint line for the name
}

TEST_F(PlanFiles, NinthKeyEndsTheNameUnstored) {
  start("ABCDEFGHIY");
  result = save_plan();
  EXPECT_EQ(read_file(tmp / "ABCDEFGH.TXT"), image());
  EXPECT_EQ(keys_left(), 0u);
}

// Either case of Y accepts. A bare Enter at the question counts as no, just as n does, and leads
// to the field for another directory.
TEST_F(PlanFiles, AnswersToThePresentDirectory) {
  fs::create_directory(tmp / "sub");
  struct Case {
    const char *keys;
    const char *file;
  } cases[] = {
      {"ACME{Enter}Y", "ACME.TXT"},
      {"ACME{Enter}y", "ACME.TXT"},
      {"ACME{Enter}{Enter}sub{Enter}Y", "sub/ACME.TXT"},
      {"ACME{Enter}nsub{Enter}y", "sub/ACME.TXT"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.keys);
    // Both possible targets are cleared, so a file left by the case before can't satisfy or spoil
    // the comparison of the full set.
    fs::remove(tmp / "ACME.TXT");
    fs::remove(tmp / "sub" / "ACME.TXT");
    start(c.keys);
    result = save_plan();
    EXPECT_EQ(files(), std::set<std::string>{c.file});
    EXPECT_EQ(keys_left(), 0u);
  }
}

TEST_F(PlanFiles, CorrectionLoopRunsUntilYes) {
  fs::create_directory(tmp / "sub");
  fs::create_directory(tmp / "sub2");
  // The four snapshots fall at the first directory field, the question about "sub", the second
  // directory field and the question about "sub2\". The steps below take them as 0 to 3.
  start("ACME{Enter}n{Snap}sub{Enter}{Snap}n{Snap}sub2\\{Enter}{Snap}Y");
  result = save_plan();
  EXPECT_EQ(files(), std::set<std::string>{"sub2/ACME.TXT"});
  EXPECT_EQ(result.path, "sub2/ACME.TXT");  // no second separator after the typed one

  Snapshot first = snap(0);  // the first correction: the question blanked
  EXPECT_EQ(first.row(16), std::string(25, ' ') + "Enter Correct Drive and Path: " + std::string(25, ' '));
  EXPECT_EQ(first.text(8, 17, 63), "NOTE: If path is a Root Directory, just enter Drive Designation");
  // The prompt starts at column 25 and is 30 characters long, so the field begins at 55.
  EXPECT_EQ(first.cursor_col, 55);
  EXPECT_EQ(first.cursor_row, 16);
  Snapshot asked = snap(1);
  // Blanking a row writes 75 blanks: a long present directory may show past them.
  EXPECT_EQ(asked.text(0, 15, 75), std::string(21, ' ') + "New Drive and Path: sub" + std::string(31, ' '));
  EXPECT_EQ(asked.row(16), std::string(32, ' ') + "Correct? (Y/N) " + std::string(33, ' '));
  EXPECT_EQ(asked.row(17), std::string(80, ' '));
  // 32 blanks and the 15 characters of the question, its last blank included, put the answer at
  // column 47.
  EXPECT_EQ(asked.cursor_col, 47);
  EXPECT_TRUE(asked.cursor_shown);
  Snapshot again = snap(2);
  EXPECT_EQ(again.text(0, 15, 75), std::string(75, ' '));
  EXPECT_EQ(again.text(25, 16, 30), "Enter Correct Drive and Path: ");
  EXPECT_EQ(snap(3).text(21, 15, 25), "New Drive and Path: sub2\\");
  EXPECT_FALSE(current_page().cursor_shown);  // hidden once the corrected directory is accepted
}

TEST_F(PlanFiles, TypedDirectoryWithBackslashes) {
  fs::create_directory(tmp / "sub");
  std::string typed = here + "\\sub";
  // Turns every separator, the leading one too, so the path reaches the dialog with no forward
  // slash in it.
  std::replace(typed.begin(), typed.end(), '/', '\\');
  // The directory field keeps 79 characters. A longer temporary path would be cut and the save
  // would go elsewhere, so the test stops here.
  ASSERT_LE(typed.size(), 79u);
  start("ACME{Enter}n" + typed + "{Enter}Y");
  result = save_plan();
  EXPECT_EQ(read_file(tmp / "sub" / "ACME.TXT"), image());
  EXPECT_EQ(files(), std::set<std::string>{"sub/ACME.TXT"});
}

// A bare drive letter, with or without a slash of either kind, means the root of the file system.
// The letter itself is dropped, and its case doesn't matter.
TEST_F(PlanFiles, DriveDesignationIsTheRoot) {
  failing = Fail::create;  // nothing is written to the real root
  for (const char *typed : {"C:", "C:\\", "c:/"}) {
    SCOPED_TRACE(typed);
    calls.clear();
    start(std::string("ACME{Enter}n") + typed + "{Enter}Yk");
    result = save_plan();
    EXPECT_EQ(result.path, "/ACME.TXT");
    ASSERT_FALSE(calls.empty());
    // The first file opened is the temporary one, and it already has to be in the target
    // directory. The single slash shows that joining to the root adds no second separator.
    EXPECT_TRUE(starts_with(calls[0], "open /.planwork-")) << calls[0];
    // The two blanks at the end matter: they prove that nothing of the prompt written there before
    // shows behind the sentence.
    EXPECT_TRUE(starts_with(flow(current_page(), 15, 12), "Cannot Open /ACME.TXT, - Press Any Key To Continue  "));
    EXPECT_EQ(result.outcome, DialogOutcome::failed);
  }
}

TEST_F(PlanFiles, PresentDirectoryIsTheRoot) {
  fs::current_path("/");
  // The test reads the real root, so a file of this name there would turn the expected failure
  // into a successful open.
  ASSERT_FALSE(fs::exists("/NOPLANQZ.TXT"));
  start("NOPLANQZ{Enter}{Snap}Yk");
  result = open_plan();
  EXPECT_EQ(result.path, "/NOPLANQZ.TXT");
  Snapshot s = snap(0);
  EXPECT_TRUE(starts_with(flow(current_page(), 15, 12), "Cannot Open /NOPLANQZ.TXT, - Press Any Key To Continue  "));
  EXPECT_TRUE(starts_with(flow(s, 21, 15), "Present Drive and Path: /  "));

  // From here a save is aimed at the real root. Refusing the create keeps the disk untouched while
  // the path can still be checked.
  failing = Fail::create;
  start("ACME{Enter}Yk");
  result = save_plan();
  EXPECT_EQ(result.path, "/ACME.TXT");
  EXPECT_TRUE(starts_with(flow(current_page(), 15, 12), "Cannot Open /ACME.TXT, - Press Any Key To Continue  "));
}

TEST_F(PlanFiles, SavingOverAPlanReplacesItWithoutAsking) {
  write_file(tmp / "ACME.TXT", "an older plan");
  // Read and write for the owner alone. The replacement is a new file renamed into place, so the
  // mode has to be carried over for the check at the end to hold.
  fs::permissions(tmp / "ACME.TXT", fs::perms::owner_read | fs::perms::owner_write);
  start("ACME{Enter}Y");
  result = save_plan();
  EXPECT_EQ(read_file(tmp / "ACME.TXT"), image());
  EXPECT_EQ(files(), std::set<std::string>{"ACME.TXT"});
  EXPECT_EQ(keys_left(), 0u);
  EXPECT_EQ(result.outcome, DialogOutcome::done);
  EXPECT_EQ(fs::status(tmp / "ACME.TXT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PlanFiles, SaveSyncsBeforeItRenames) {
  start("ACME{Enter}Y");
  result = save_plan();
  std::vector<std::string> kinds;
  // Keeps the part before the first blank. For a bare "write" find returns npos, and substr then
  // yields the whole word.
  for (const auto &c : calls) kinds.push_back(c.substr(0, c.find(' ')));
  // After the rename the folder is synced too, so a power cut cannot bring
  // the old plan back.
  EXPECT_EQ(kinds, (std::vector<std::string>{"open", "write", "fsync", "close", "rename", "open", "fsync", "close"}));
  // Skips the five characters of "open " to get the temporary file's path.
  std::string temporary = calls[0].substr(5);
  // The temporary file has to be in the folder of the plan: rename can't move a file between file
  // systems, and within one it replaces the old plan in a single step.
  EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(here));
  EXPECT_EQ(calls[4], "rename " + temporary + " " + here + "/ACME.TXT");
  EXPECT_EQ(calls[5], "open " + here);
}

TEST_F(PlanFiles, SaveRemovesTemporaryFilesOfSavesThatDied) {
  // A child that exits at once supplies a process number that was real and is now unused. _exit
  // leaves without running the test program's exit handlers or flushing its copied output.
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Until it is waited for, an ended child still holds its process number and would count as
  // existing.
  waitpid(dead, nullptr, 0);
  const std::string gone = ".planwork-" + std::to_string(dead);
  const std::string mine = ".planwork-" + std::to_string(getpid());
  for (const std::string &name : {gone + "-0.tmp", gone + "-17.tmp"}) write_file(tmp / name, "half a plan");
  // Not of a save that died: a live process's, this one's, other names.
  const std::set<std::string> kept = {".planwork-1-0.tmp", mine + "-5.tmp",    gone + "-x.tmp",
                                      gone + "-0.tmp.bak", ".planwork--0.tmp", "notes.tmp"};
  for (const std::string &name : kept) write_file(tmp / name, "keep me");
  start("ACME{Enter}Y");
  result = save_plan();
  std::set<std::string> want = kept;
  want.insert("ACME.TXT");
  EXPECT_EQ(files(), want);
}

TEST_F(PlanFiles, SavingOverAPlanAnotherProgramChangedAsksFirst) {
  const std::string ours = image();
  write_file(tmp / "PLAN.TXT", std::string(plan_image_size, 'o'));
  // Notes the file as it is now, with the 'o' bytes. The write that follows makes this record out
  // of date, which is what brings up the question.
  const OpenedFile opened = opened_file("PLAN.TXT");
  const std::string theirs(plan_image_size, 't');  // another program's version, written since
  // Their version has the same length as the one opened, so the size alone can't reveal the
  // change.
  write_file(tmp / "PLAN.TXT", theirs);
  const std::string question = "Was Changed By Another Program Since It Was Opened - Replace It? (Y/N)";

  // N: the name is asked again (Esc there leaves their version).
  start("PLAN{Enter}Y{Snap}n{Snap}{Esc}");
  EXPECT_EQ(save_plan(&opened).outcome, DialogOutcome::abandoned);
  ASSERT_EQ(h->sp->snapshots().size(), 2u);
  EXPECT_TRUE(snap(0).contains(question));
  EXPECT_TRUE(snap(0).contains(here + "/PLAN.TXT"));
  EXPECT_TRUE(snap(1).contains("Please Enter File Name In Which To Save Data."));
  EXPECT_EQ(read_file(tmp / "PLAN.TXT"), theirs);

  // Y: replaced, their version kept in the recovery store.
  start("PLAN{Enter}Yy");
  EXPECT_TRUE(save_plan(&opened).done());
  EXPECT_EQ(h->sp->keys_left(), 0u);
  EXPECT_EQ(read_file(tmp / "PLAN.TXT"), ours);
  std::string kept;
  // The newest entry is at the back of the list, so this is the version the save has just
  // replaced.
  ASSERT_TRUE(recovery_bytes(recovery_entries().back().number, kept));
  EXPECT_EQ(kept, theirs);

  // No question for a file as it was opened, another file, or none at all.
  const OpenedFile now = opened_file("PLAN.TXT");
  // The cast gives all three items one pointer type; a plain nullptr would keep the type of the
  // list from being deduced.
  for (const OpenedFile *o : {&now, &opened, static_cast<const OpenedFile *>(nullptr)}) {
    // The old record no longer fits PLAN.TXT, so it is paired with another name: the question
    // concerns only the file the record was made from. One Y and no key left over prove that
    // nothing more was asked.
    start(o == &opened ? "OTHER{Enter}Y" : "PLAN{Enter}Y");
    EXPECT_TRUE(save_plan(o).done());
    EXPECT_EQ(h->sp->keys_left(), 0u);
  }
  EXPECT_EQ(read_file(tmp / "OTHER.TXT"), ours);

  // A name beyond ASCII is named in the page's characters.
  write_file(tmp / "Café.TXT", std::string(plan_image_size, 'o'));
  const OpenedFile cafe = opened_file("Café.TXT");
  write_file(tmp / "Café.TXT", theirs);
  start("Café{Enter}Y{Snap}n{Esc}");
  EXPECT_EQ(save_plan(&cafe).outcome, DialogOutcome::abandoned);
  EXPECT_TRUE(snap(0).contains(here + "/Café.TXT")) << snap(0).row(11);
}

TEST_F(PlanFiles, ReplacedFileThatIsNoPlanIsKeptWhole) {
  // Any name opens as a plan and saves back as one; what the file held
  // before, of whatever size, stays in the recovery store.
  struct Case {
    std::string before, listed;
  } cases[] = {
      {std::string(57390, 'n'), "not a plan: a file of 57,390 bytes"},
      {"hello", "not a plan: a file of 5 bytes"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.listed);
    // Written anew for each case, since the save of the case before left a plan under this name.
    write_file(tmp / "NOTES.TXT", c.before);
    start("NOTES{Enter}Y");
    result = save_plan();
    EXPECT_EQ(read_file(tmp / "NOTES.TXT"), image());
    std::vector<RecoveryEntry> entries = recovery_entries();
    ASSERT_FALSE(entries.empty());
    const RecoveryEntry &e = entries.back();
    // The entry has the size of the replaced file, be it 57,390 bytes or 5, and not that of a
    // plan.
    EXPECT_EQ(e.size, c.before.size());
    EXPECT_NE(recovery_line(e, recovery_title(e, plan_image_size)).find(c.listed), std::string::npos) << recovery_line(e, recovery_title(e, plan_image_size));
    EXPECT_NE(recovery_line(e, recovery_title(e, plan_image_size)).find("NOTES.TXT"), std::string::npos) << recovery_line(e, recovery_title(e, plan_image_size));
    std::string kept;
    ASSERT_TRUE(recovery_bytes(e.number, kept));
    EXPECT_EQ(kept, c.before);
  }
}

TEST_F(PlanFiles, NamesThatCannotBePlansCannotBeOpened) {
  // An empty name would make the hidden file ".TXT"; a Tab or a Ctrl-G
  // would go into the file name. Each is a file that cannot be opened.
  struct Case {
    const char *keys, *file;
  } cases[] = {{"{Enter}", ".TXT"}, {"A{Tab}B{Enter}", "A\tB.TXT"}, {"AB{Key 2207}{Enter}", "AB\a.TXT"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    // The file really exists, so the failure comes from the name being refused and not from a
    // missing file. It also shows that a refused save leaves the old content alone.
    write_file(tmp / c.file, "an old file");
    start(std::string(c.keys) + "Yk");
    result = save_plan();
    EXPECT_EQ(result.outcome, DialogOutcome::failed);
    EXPECT_EQ(keys_left(), 0u);
    // (the name's control character shows as its glyph: the start is compared)
    EXPECT_TRUE(starts_with(flow(current_page(), 15, 12), told("Cannot Open", here + "/" + c.file).substr(0, 20)))
        << flow(current_page(), 15, 12);
    EXPECT_EQ(read_file(tmp / c.file), "an old file");

    // Gives the plan in memory a new pattern, and the copy taken next shows whether a refused open
    // changed any of it.
    fill_plan(5);
    std::string before = image();
    start(std::string(c.keys) + "Yk");
    result = open_plan();
    EXPECT_EQ(result.outcome, DialogOutcome::failed);
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_TRUE(starts_with(flow(current_page(), 15, 12), told("Cannot Open", here + "/" + c.file).substr(0, 20)));
    EXPECT_EQ(image(), before);
    // With its own file removed after each case, the empty set at the end proves that no temporary
    // or wrongly named file was made.
    fs::remove(tmp / c.file);
  }
  EXPECT_TRUE(files().empty());
}

TEST_F(PlanFiles, FailedSaveKeepsTheOldPlan) {
  struct Case {
    Fail fail;
    // Ends in a blank, which the check below cuts off because told() adds its own. A temporary
    // file that can't be created is reported as "Cannot Open"; a failure at any later step is
    // "Cannot Save".
    const char *sentence;
  } cases[] = {
      {Fail::create, "Cannot Open "}, {Fail::write, "Cannot Save "}, {Fail::short_write, "Cannot Save "},
      {Fail::fsync, "Cannot Save "},  {Fail::close, "Cannot Save "}, {Fail::rename, "Cannot Save "},
  };
  const std::string old = "the plan saved last week";
  for (const auto &c : cases) {
    // Several cases share a sentence, so the number of the failure is added to tell them apart in
    // the output.
    SCOPED_TRACE(c.sentence + std::to_string(static_cast<int>(c.fail)));
    write_file(tmp / "ACME.TXT", old);
    failing = c.fail;
    // The write case before has already counted a call. Without the reset short_write would refuse
    // its first write as well, and the partly written file would go untested.
    writes_seen = 0;
    start("ACME{Enter}Yk");
    result = save_plan();
    EXPECT_EQ(read_file(tmp / "ACME.TXT"), old);
    EXPECT_EQ(files(), std::set<std::string>{"ACME.TXT"});  // no temporary file left
    EXPECT_EQ(result.outcome, DialogOutcome::failed);
    EXPECT_EQ(keys_left(), 0u);
    Snapshot s = current_page();
    EXPECT_TRUE(starts_with(flow(s, 15, 12), told(std::string(c.sentence, std::strlen(c.sentence) - 1), here + "/ACME.TXT")))
        << flow(s, 15, 12);
  }
  // A failed first save leaves nothing at all.
  fs::remove(tmp / "ACME.TXT");
  // By the time fsync fails the temporary file exists and holds the whole image, so an empty
  // directory shows that the save removed it.
  failing = Fail::fsync;
  start("NEW{Enter}Yk");
  result = save_plan();
  EXPECT_TRUE(files().empty());
}

TEST_F(PlanFiles, EscapeStopsTheDialogs) {
  start("AC{Esc}Y");
  result = save_plan();
  EXPECT_TRUE(files().empty());
  EXPECT_EQ(result.outcome, DialogOutcome::abandoned);
  // The Y is still unread: Esc ended the dialog in the middle of the name, and no later question
  // took the key.
  EXPECT_EQ(keys_left(), 1u);

  write_file(tmp / "ACME.TXT", std::string(plan_image_size, 'z'));
  // Esc works at the name and in the directory field. In the directory field a backquote does the
  // same.
  for (const char *keys : {"{Esc}", "ACME{Enter}n{Esc}", "ACME{Enter}n`"}) {
    SCOPED_TRACE(keys);
    start(keys);
    result = open_plan();
    EXPECT_EQ(result.outcome, DialogOutcome::abandoned);
    EXPECT_EQ(line_mode, LineMode::block);
    EXPECT_EQ(hint_mode, HintMode::standard);
    EXPECT_EQ(keys_left(), 0u);
    // The file holds nothing but 'z', so a differing image shows that giving up didn't load it.
    EXPECT_NE(image(), read_file(tmp / "ACME.TXT"));
  }
}

TEST_F(PlanFiles, OpenReplacesTheWholeImage) {
  std::string body;
  // Letters only, with no zero byte, so the zeros that fill up a short file can't be mistaken for
  // content.
  for (size_t i = 0; i < plan_image_size + 50; ++i) body += static_cast<char>('a' + i % 26);
  struct Case {
    size_t size;
  } cases[] = {{0}, {100}, {plan_image_size - 1}, {plan_image_size}, {plan_image_size + 50}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    write_file(tmp / "ACME.TXT", body.substr(0, c.size));
    fill_plan(11);
    start("ACME{Enter}Y");
    result = open_plan();
    // A file of 100 bytes must give those 100 letters and zeros up to the size of the image; one
    // that is 50 bytes too long loses its last 50. Neither length is an error, and an empty file
    // opens as a plan of zeros.
    std::string expect = body.substr(0, std::min(c.size, plan_image_size));
    expect.resize(plan_image_size, '\0');  // nothing of the plan held before stays
    EXPECT_EQ(image(), expect);
    EXPECT_EQ(result.outcome, DialogOutcome::done);
    EXPECT_EQ(line_mode, LineMode::block);
    EXPECT_EQ(hint_mode, HintMode::standard);
  }
  Snapshot s = current_page();
  EXPECT_EQ(s.text(22, 12, 23), "Please Enter File Name ");
  // A name shorter than eight stays padded with blanks inside the frame, though the path in the
  // result has none.
  EXPECT_EQ(s.text(34, 13, 14), "(ACME    .TXT)");
  EXPECT_EQ(result.path, here + "/ACME.TXT");
}

TEST_F(PlanFiles, OpenFromAnotherDirectory) {
  fs::create_directory(tmp / "sub");
  write_file(tmp / "sub" / "ACME.TXT", std::string(plan_image_size, 'q'));
  start("ACME{Enter}nsub{Enter}Y");
  result = open_plan();
  EXPECT_EQ(image(), std::string(plan_image_size, 'q'));
  EXPECT_FALSE(current_page().contains("Press 'ESC'"));

  // The corrected directory takes up to 79 characters, scrolling in the
  // row's last cells; the sentence that names it shortens it in its middle.
  for (const char *dialog : {"open", "save"}) {
    SCOPED_TRACE(dialog);
    fill_plan(5);
    std::string before = image();
    // 80 characters go in and the field drops the last one, so 40 a's and 39 b's remain.
    const std::string typed = std::string(40, 'a') + std::string(40, 'b');  // one more than is kept
    const std::string kept = typed.substr(0, 79);
    start("ACME{Enter}n" + typed + "{Snap}{Enter}{Snap}Yk");
    if (dialog[0] == 'o') result = open_plan();
    else result = save_plan();
    // The field has 25 cells, from column 55 to 79. The mark for text scrolled off to the left
    // takes the first, the last 23 characters follow, and the final cell stays blank for the
    // cursor.
    EXPECT_EQ(snap(0).text(55, 16, 25), "\u00ab" + std::string(23, 'b') + " ");
    EXPECT_EQ(snap(0).cursor_col, 79);
    EXPECT_EQ(snap(0).text(8, 17, 20), "NOTE: If path is a R") << "the field stays on its row";
    // The label uses 20 of the 59 cells, so the path is shortened to 39.
    EXPECT_EQ(snap(1).text(21, 15, 59), "New Drive and Path: " + shortened_middle(kept, 39));
    EXPECT_EQ(snap(1).row(16), std::string(32, ' ') + "Correct? (Y/N) " + std::string(33, ' '))
        << "nothing of the scrolled field is left on the question's row";
    // The screen shows a shortened directory but the result holds all 79 characters. No such
    // directory exists, so both dialogs fail.
    EXPECT_EQ(result.path, kept + "/ACME.TXT");
    EXPECT_EQ(image(), before);
    EXPECT_EQ(result.outcome, DialogOutcome::failed);
  }
}

TEST_F(PlanFiles, NamesIgnoreCaseAndTheExactSpellingWins) {
  const std::string plan_a(plan_image_size, 'a'), plan_b(plan_image_size, 'b');
  write_file(tmp / "BAKERY.TXT", plan_a);
  // Two names that differ in case alone, which needs a file system that tells them apart. In byte
  // order capitals precede small letters, so "BAKERY.TXT" comes before "Bakery.txt".
  write_file(tmp / "Bakery.txt", plan_b);
  struct Case {
    const char *typed, *opens;
  } cases[] = {{"bakery", "BAKERY.TXT"}, {"BAKERY", "BAKERY.TXT"}, {"Bakery", "BAKERY.TXT"}, {"bAKERY", "BAKERY.TXT"}};
  for (const Case &c : cases) {  // "Bakery" + ".TXT" is no file: the first match in byte order
    SCOPED_TRACE(c.typed);
    start(std::string(c.typed) + "{Enter}Y");
    result = open_plan();
    EXPECT_EQ(result.outcome, DialogOutcome::done);
    EXPECT_EQ(result.path, here + "/" + c.opens);
    EXPECT_TRUE(image() == plan_a);
  }
  write_file(tmp / "bakery.TXT", plan_b);  // now one is spelt exactly as typed
  start("bakery{Enter}Y");
  result = open_plan();
  EXPECT_EQ(result.path, here + "/bakery.TXT");
  EXPECT_TRUE(image() == plan_b);

  // A save replaces the file that matches; a new name is taken as typed.
  fill_plan(9);
  // No file is spelt "BaKeRy.TXT", so the first of the three matches in byte order is replaced.
  // The list of files below shows that no fourth spelling was created.
  start("BaKeRy{Enter}Y");
  result = save_plan();
  EXPECT_TRUE(read_file(tmp / "BAKERY.TXT") == image());
  start("NewOne{Enter}Y");
  result = save_plan();
  EXPECT_TRUE(read_file(tmp / "NewOne.TXT") == image());
  EXPECT_EQ(files(), (std::set<std::string>{"BAKERY.TXT", "Bakery.txt", "bakery.TXT", "NewOne.TXT"}));

  // Erase finds it the same way, here and in a directory typed with the name.
  fs::create_directory(tmp / "sub");
  write_file(tmp / "sub" / "Acme.Txt", plan_a);
  for (const char *typed : {"newone", "sub\\ACME"}) {
    SCOPED_TRACE(typed);
    start(std::string(typed) + "{Enter}kk");
    result = erase_plan();
    EXPECT_EQ(result.outcome, DialogOutcome::done);
  }
  EXPECT_FALSE(fs::exists(tmp / "NewOne.TXT"));
  EXPECT_FALSE(fs::exists(tmp / "sub" / "Acme.Txt"));
}

TEST_F(PlanFiles, ATildeIsTheHomeDirectory) {
  fs::create_directory(tmp / "plans");
  const char *old_home = std::getenv("HOME");
  // Copied at once, because setenv may invalidate the text getenv points to.
  std::string saved_home = old_home ? old_home : "";
  setenv("HOME", tmp.path.c_str(), 1);
  start("ACME{Enter}n~/plans{Enter}Yk");
  result = save_plan();
  EXPECT_EQ(result.path, tmp.path.string() + "/plans/ACME.TXT");
  EXPECT_EQ(result.outcome, DialogOutcome::done);
  EXPECT_TRUE(read_file(tmp / "plans" / "ACME.TXT") == image());
  EXPECT_EQ(host_path("~"), tmp.path.string());
  EXPECT_EQ(host_path("~\\plans"), tmp.path.string() + "/plans");
  EXPECT_EQ(host_path("~plans"), "~plans");  // another user's home is not looked up
  // The tilde stands for the home directory only as the first character of the path.
  EXPECT_EQ(host_path("a/~"), "a/~");
  // The environment belongs to the whole process, so later tests would see the change. A variable
  // that wasn't set before is removed again and not left empty.
  if (old_home) setenv("HOME", saved_home.c_str(), 1);
  else unsetenv("HOME");
}

// Three of the cells go to the dots, and the rest is split with the odd one going to the end. For
// a room of 24 that is 21: 10 characters from the start and 11 from the end. A room of 4 leaves
// one character after the dots. At 3 or less there are no dots, just the last characters, and a
// text that fits is returned unchanged.
TEST(PlanPaths, LongPathsShortenInTheirMiddle) {
  struct Case {
    std::string text;
    size_t room;
    std::string shown;
  } cases[] = {
      {"/home/user/plans/ACME.TXT", 40, "/home/user/plans/ACME.TXT"},
      {"/home/user/plans/ACME.TXT", 25, "/home/user/plans/ACME.TXT"},
      {"/home/user/plans/ACME.TXT", 24, "/home/user...ns/ACME.TXT"},
      {"/home/user/plans/ACME.TXT", 15, "/home/...ME.TXT"},
      {"abcdefgh", 4, "...h"},
      {"abcdefgh", 3, "fgh"},
      {"abcdefgh", 0, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text + " in " + std::to_string(c.room));
    std::string s = shortened_middle(c.text, c.room);
    EXPECT_EQ(s, c.shown);
    EXPECT_LE(s.size(), c.room);
  }
}

TEST_F(PlanFiles, OpenThatFailsLeavesTheImage) {
  fs::create_directory(tmp / "DIR.TXT");  // opens, but cannot be read
  std::string before = image();
  // Covers a file that isn't there and one that opens but fails on reading. In both cases the plan
  // in memory must be as it was, so it can't be cleared before the read has succeeded.
  for (const char *name : {"NOPE", "DIR"}) {
    SCOPED_TRACE(name);
    start(std::string(name) + "{Enter}Yk");
    result = open_plan();
    EXPECT_EQ(image(), before);
    EXPECT_EQ(result.outcome, DialogOutcome::failed);
    EXPECT_EQ(line_mode, LineMode::block);
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_TRUE(starts_with(flow(current_page(), 15, 12), told("Cannot Open", here + "/" + name + ".TXT")));
  }
}

TEST(PlanPaths, TypedNamesBecomePaths) {
  struct Case {
    // A letter and colon are dropped and backslashes become slashes. Only when nothing follows the
    // drive does it stand for the root: "C:PLANS" turns into the relative "PLANS". A digit is no
    // drive letter, so "1:" stays, and an empty text stays empty.
    const char *typed, *path;
  } cases[] = {
      {"C:", "/"},           {"C:\\", "/"},          {"d:/", "/"},          {"C:\\PLANS", "/PLANS"},
      {"C:PLANS", "PLANS"},  {"PLANS\\ACME", "PLANS/ACME"}, {"PLANS/ACME", "PLANS/ACME"},
      {"\\", "/"},           {"", ""},               {"1:", "1:"},
  };
  for (const auto &c : cases) EXPECT_EQ(host_path(c.typed), c.path) << c.typed;
  // The separator is added only where the directory doesn't end in one, so neither the root nor
  // "sub/" gets two.
  EXPECT_EQ(join_plan_path("/", "ACME.TXT"), "/ACME.TXT");
  EXPECT_EQ(join_plan_path("/tmp", "ACME.TXT"), "/tmp/ACME.TXT");
  EXPECT_EQ(join_plan_path("sub/", "ACME.TXT"), "sub/ACME.TXT");
  std::string deep(300, 'd');
  EXPECT_EQ(join_plan_path(deep, "ACME.TXT"), deep + "/ACME.TXT");
}

TEST_F(PlanFiles, LongDirectoryIsHeldInFull) {
  // A present directory longer than the 80-byte buffers: the save still
  // lands there, and the dialog names the whole path.
  fs::path deep = tmp.path;
  // Six nested names of 30 characters, "aaa..." to "fff...", add 6 x 31 = 186 characters to the
  // temporary path.
  for (int i = 0; i < 6; ++i) deep /= std::string(30, static_cast<char>('a' + i));
  fs::create_directories(deep);
  fs::current_path(deep);
  start("ACME{Enter}Y");
  result = save_plan();
  EXPECT_EQ(read_file(deep / "ACME.TXT"), image());
  EXPECT_EQ(result.path, (deep / "ACME.TXT").string());
  EXPECT_EQ(result.outcome, DialogOutcome::done);
}

// Erase runs from the main menu.
class EraseCommand : public ::testing::Test {
 protected:
  TempDir tmp;
  // Runs the whole program in the temporary directory and returns its output. After the way to the
  // menu, 4 starts the erase dialog; snapshot 0 shows its prompt and snapshot 1 the message after
  // the name. The k dismisses that message, and 8x leaves the program. `typed` is part of a key
  // script, so special keys need their brace names.
  RunResult erase(const std::string &typed) {
    return run_planwork(to_menu + "4{Snap}" + typed + "{Enter}{Snap}k8x", {}, tmp.path);
  }
};

TEST_F(EraseCommand, DeletesTheFile) {
  write_file(tmp / "ACME.TXT", "plan");
  write_file(tmp / "OTHER.TXT", "plan");
  RunResult r = erase("ACME");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 3u);
  const Snapshot &prompt = r.snaps[0];
  EXPECT_EQ(prompt.text(22, 12, 23), "Please Enter File Name ");
  EXPECT_EQ(prompt.text(34, 13, 14), "(        .TXT)");
  // The bracket is at column 34, so the first character of the name goes to 35.
  EXPECT_EQ(prompt.cursor_col, 35);
  EXPECT_EQ(prompt.cursor_row, 13);
  const Snapshot &done = r.snaps[1];
  EXPECT_EQ(done.text(27, 12, 25), "File Successfully Deleted");
  EXPECT_EQ(done.text(27, 14, 25), "Press Any Key To Continue");
  EXPECT_FALSE(fs::exists(tmp / "ACME.TXT"));
  EXPECT_TRUE(fs::exists(tmp / "OTHER.TXT"));
}

TEST_F(EraseCommand, NameWithADirectoryPart) {
  for (const char *typed : {"PLANS\\ACME", "PLANS/ACME"}) {
    SCOPED_TRACE(typed);
    // Unlike create_directory on a path that is taken by something else, this is content with the
    // folder left by the first pass.
    fs::create_directories(tmp / "PLANS");
    write_file(tmp / "PLANS" / "ACME.TXT", "plan");
    // A file of the same name in the working directory must survive. It would be the one deleted
    // if the directory part were dropped.
    write_file(tmp / "ACME.TXT", "plan");
    RunResult r = erase(typed);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(tmp / "PLANS" / "ACME.TXT"));
    EXPECT_TRUE(fs::exists(tmp / "ACME.TXT"));
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[1].text(27, 12, 25), "File Successfully Deleted");
  }
}

TEST_F(EraseCommand, MissingNameDeletesNothing) {
  write_file(tmp / "ACME.TXT", "plan");
  // "ACM" is the beginning of an existing name. Names have to match in full, or the wrong plan
  // would be erased.
  RunResult r = erase("ACM");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(r.snaps[1].text(15, 12, 49), "Cannot Find That File - Press Any Key To Continue");
  EXPECT_TRUE(fs::exists(tmp / "ACME.TXT"));
}

TEST_F(EraseCommand, NamesThatCannotBePlansAreNotFound) {
  for (const char *name : {".TXT", "PLANS/.TXT", "A\tB.TXT"}) {
    SCOPED_TRACE(name);
    fs::create_directories(tmp / "PLANS");
    write_file(tmp / name, "plan");
    // Cuts the four characters of ".TXT", leaving what a user would type: nothing at all for the
    // first name, "PLANS/" for the second.
    std::string typed = std::string(name).substr(0, std::string(name).size() - 4);
    // The tab has to be pressed as a key, so it is spelt the way the script writes it.
    if (typed == "A\tB") typed = "A{Tab}B";
    RunResult r = erase(typed);
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.snaps.size(), 2u);
    EXPECT_EQ(r.snaps[1].text(15, 12, 49), "Cannot Find That File - Press Any Key To Continue");
    EXPECT_TRUE(fs::exists(tmp / name));
  }
}

TEST_F(EraseCommand, DeleteThatFails) {
  // The name is found, but a directory can't be unlinked. That gives the message of a failed
  // delete and not the one for a missing file.
  fs::create_directory(tmp / "DIR.TXT");
  RunResult r = erase("DIR");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 2u);
  EXPECT_EQ(r.snaps[1].text(27, 12, 20), "File Was Not Deleted");
  EXPECT_EQ(r.snaps[1].text(27, 14, 25), "Press Any Key To Continue");
  EXPECT_TRUE(fs::is_directory(tmp / "DIR.TXT"));
}

}  // namespace

// ---- Saves through the real program and the file system ----

// A rewrite of the first narrative of PLAN.TXT in `dir`, saved back over it.
const std::string kRewriteAndSave = to_menu + "2PLAN{Enter}y1Better bikes{F10}yPLAN{Enter}y{Snap}x8x";

static std::string mission_of(const std::string &image) {
  // Takes the text from the 700 bytes of the field at its place in the record, so the image passed
  // in must reach at least to the end of that field.
  return std::string(field_text(image.data() + offsetof(PlanRecord, mission), 700));
}

TEST(PlanSaves, ALinkSavesThroughToItsTargetWithItsModeAndOwner) {
  TempDir dir;
  fs::create_directory(dir / "plans");
  write_file(dir / "plans" / "TARGET.TXT", read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT"));
  ASSERT_EQ(chmod((dir / "plans" / "TARGET.TXT").c_str(), 0640), 0);
  // Only root may give a file to another user, so the owner is set and checked only then; the mode
  // is checked in either case.
  bool root = geteuid() == 0;
  if (root) { ASSERT_EQ(chown((dir / "plans" / "TARGET.TXT").c_str(), 1234, 5678), 0); }
  // The target is relative to the folder of the link. A save that renamed its new file onto
  // PLAN.TXT would replace the link itself and leave the target with the old text.
  fs::create_symlink("plans/TARGET.TXT", dir / "PLAN.TXT");
  RunResult r = run_planwork(kRewriteAndSave, {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir / "PLAN.TXT"));
  EXPECT_EQ(fs::read_symlink(dir / "PLAN.TXT"), "plans/TARGET.TXT");
  EXPECT_EQ(mission_of(read_file(dir / "plans" / "TARGET.TXT")), "Better bikes");
  struct stat st;
  ASSERT_EQ(stat((dir / "plans" / "TARGET.TXT").c_str(), &st), 0);
  // The mask removes the file type and keeps the permission bits along with set-user, set-group
  // and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
  }
  std::vector<std::string> left;
  // Works on the text of the paths alone. fs::relative would follow the link and list PLAN.TXT as
  // its target. Folders are listed here too, unlike in files().
  for (const auto &e : fs::recursive_directory_iterator(dir.path)) left.push_back(e.path().lexically_relative(dir.path));
  // A directory is read in no particular order, so the list is sorted before it is compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"PLAN.TXT", "plans", "plans/TARGET.TXT"}));
}

TEST(PlanSaves, AFileTheUserMayNotWriteIsNotReplaced) {
  constexpr unsigned kNobody = 65534;
  if (geteuid() != 0 && access("/", W_OK) == 0) GTEST_SKIP() << "needs a user who may not write a read-only file";
  TempDir dir;
  fs::permissions(dir.path, fs::perms::all);  // the folder is open to all: only the file says no
  const std::string sample = read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT");
  write_file(dir / "PLAN.TXT", sample);
  ASSERT_EQ(chmod((dir / "PLAN.TXT").c_str(), 0444), 0);
  // Permission bits don't stop root, so a run started by root is handed to an ordinary user
  // number. Otherwise the read-only file could be written and the refusal would not be seen.
  RunResult r = geteuid() == 0 ? run_planwork_as(kNobody, kRewriteAndSave, {}, dir.path)
                               : run_planwork(kRewriteAndSave, {}, dir.path);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 2u);  // at the message, and the final one
  std::string here = fs::canonical(dir.path).string();
  EXPECT_EQ(r.snaps[0].text(15, 12, 65), told("Cannot Open", here + "/PLAN.TXT"));
  EXPECT_TRUE(read_file(dir / "PLAN.TXT") == sample);
  // One entry means PLAN.TXT alone: the refused save left no temporary file, although the folder
  // would have allowed one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}
