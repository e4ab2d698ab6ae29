// The recovery store and the files it keeps: a huge file replaced or erased
// is kept without being read into memory (a second name on the same file
// system, a copy with its holes elsewhere, its name alone past the bound),
// a save that fails keeps nothing, leftovers of killed writes go, and a
// FIFO is no place to write an entry back to.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plan/plan_files.h"
#include "plan/plan_record.h"
#include "platform/files.h"
#include "recovery/recovery.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

constexpr off_t kHuge = off_t{2} << 30;  // 2 GB, all of it a hole but its last bytes
constexpr long kPeakMostKb = 200 * 1024;  // far below what reading such a file would take

// A sparse file of `size` bytes ending in `tail`.
void sparse_file(const fs::path &p, off_t size, const std::string &tail) {
  int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), size - static_cast<off_t>(tail.size())),
            static_cast<ssize_t>(tail.size()));
  close(fd);
}

off_t blocks_bytes(const fs::path &p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return static_cast<off_t>(st.st_blocks) * 512;
}

struct Folder {
  TempDir dir;
  Folder() { write_file(dir / "plan.json", run_planwork_command({"export", "SAMPLE.TXT"}, PLANWORK_BUILD_DIR).out); }
  RunResult run(const std::vector<std::string> &args) { return run_planwork_command(args, dir.path); }
  std::vector<std::string> listing() {
    RunResult r = run({"recover"});
    EXPECT_EQ(r.status, 0) << r.err;
    return lines_of(r.out);
  }
};

TEST(RecoveryFiles, AHugeFileReplacedOrErasedIsKeptWithoutBeingRead) {
  StateHome home;  // the store beside the files: the same file system
  Folder f;
  sparse_file(f.dir / "BIG.TXT", kHuge, "the end");
  sparse_file(f.dir / "GONE.TXT", kHuge, "erased");
  RunResult saved = f.run({"import", "plan.json", "BIG.TXT"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_LT(saved.peak_kb, kPeakMostKb);
  EXPECT_EQ(fs::file_size(f.dir / "BIG.TXT"), plan_image_size);
  RunResult erased = run_planwork(to_menu + "4GONE{Enter}x8x", {}, f.dir.path);
  ASSERT_EQ(erased.status, 0);
  EXPECT_FALSE(fs::exists(f.dir / "GONE.TXT"));

  std::vector<std::string> lines = f.listing();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find("not a plan: a file of 2,147,483,648 bytes  replaced by a save"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("not a plan: a file of 2,147,483,648 bytes  deleted by Erase"), std::string::npos) << lines[2];
  // In the store, private, and written back whole, its holes kept.
  for (const auto &e : fs::directory_iterator(home.store()))
    EXPECT_EQ(e.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << e.path();
  RunResult back = f.run({"recover", "1", "BACK.TXT"});
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_LT(back.peak_kb, kPeakMostKb);
  EXPECT_EQ(static_cast<off_t>(fs::file_size(f.dir / "BACK.TXT")), kHuge);
  EXPECT_LT(blocks_bytes(f.dir / "BACK.TXT"), off_t{1} << 20);
  std::string tail(7, '\0');
  int fd = open((f.dir / "BACK.TXT").c_str(), O_RDONLY);
  ASSERT_EQ(pread(fd, tail.data(), tail.size(), kHuge - 7), 7);
  close(fd);
  EXPECT_EQ(tail, "the end");
}

TEST(RecoveryFiles, FromAnotherFileSystemAFileIsCopiedWithItsHolesOrNamedPastTheBound) {
  StateHome here;
  std::error_code ec;
  const fs::path shm = fs::path("/dev/shm") / ("planwork-test-" + std::to_string(getpid()));
  fs::create_directories(shm, ec);
  struct stat a {}, b {};
  if (ec || stat(shm.c_str(), &a) != 0 || stat(here.dir.path.c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system (/dev/shm) for the store";
  const std::string before = std::getenv("XDG_STATE_HOME");
  setenv("XDG_STATE_HOME", shm.c_str(), 1);
  Folder f;
  const off_t middling = off_t{50} << 20;  // under the bound of 100 MB: copied
  sparse_file(f.dir / "MID.TXT", middling, "middle");
  sparse_file(f.dir / "BIG.TXT", kHuge, "the end");
  EXPECT_EQ(f.run({"import", "plan.json", "MID.TXT"}).status, 0);
  RunResult big = f.run({"import", "plan.json", "BIG.TXT"});
  EXPECT_EQ(big.status, 0);  // the save does not stop to ask
  EXPECT_LT(big.peak_kb, kPeakMostKb);
  std::vector<std::string> lines = f.listing();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[1].find("not a plan: a file of 52,428,800 bytes"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("not kept: a file of 2,147,483,648 bytes  replaced by a save"), std::string::npos) << lines[2];
  EXPECT_LT(blocks_bytes(shm / "planwork" / "1.data"), off_t{1} << 20);  // the copy kept the holes
  RunResult back = f.run({"recover", "2", "BACK.TXT"});
  EXPECT_EQ(back.status, 1);
  EXPECT_EQ(back.err, "planwork recover: entry 2 was too large to copy into the store; nothing to write back\n");
  EXPECT_EQ(f.run({"recover", "1", "MID2.TXT"}).status, 0);
  EXPECT_EQ(static_cast<off_t>(fs::file_size(f.dir / "MID2.TXT")), middling);
  setenv("XDG_STATE_HOME", before.c_str(), 1);
  fs::remove_all(shm);
}

// The save's own rename fails; the store's work goes through.
int rename_failing_for_plans(const char *from, const char *to) {
  if (std::string(to).ends_with("ACME.TXT")) {
    errno = EIO;
    return -1;
  }
  return system_file_ops.rename(from, to);
}

TEST(RecoveryFiles, ASaveThatFailsKeepsNothing) {
  StateHome home;
  TempDir dir;
  const std::string path = (dir / "ACME.TXT").string(), old(plan_image_size, 'o'), fresh(plan_image_size, 'n');
  write_file(path, old);
  file_ops.rename = rename_failing_for_plans;
  EXPECT_EQ(save_bytes_to(path, fresh.data(), fresh.size()), save_not_written);
  file_ops = system_file_ops;
  EXPECT_EQ(read_file(path), old);
  EXPECT_TRUE(recovery_entries().empty());  // the old plan is still there: nothing "replaced by a save"
  EXPECT_EQ(save_bytes_to(path, fresh.data(), fresh.size()), save_done);
  ASSERT_EQ(recovery_entries().size(), 1u);
  EXPECT_EQ(recovery_entries()[0].why, "replaced by a save");
}

TEST(RecoveryFiles, LeftoversOfKilledWritesGoAndAFifoIsNoPlaceForAnEntry) {
  StateHome home;
  std::string bytes(100, 'x');
  ASSERT_EQ(recovery_keep(bytes.data(), bytes.size(), {"notes", "", "kept"}), 1);
  // A cut's temporary files left by a program that is gone (a dead pid:
  // one of a process just reaped), and one of an earlier version's cuts.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const fs::path dead = home.store() / (".planwork-" + std::to_string(gone) + "-910.tmp");
  const fs::path legacy = home.store() / ".cut-3.data";
  write_file(dead, "half a cut");
  write_file(legacy, "half an old cut");
  fs::last_write_time(legacy, fs::file_time_type::clock::now() - std::chrono::hours(2));
  ASSERT_EQ(recovery_keep(bytes.data(), bytes.size(), {"notes", "", "kept again"}), 2);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_FALSE(fs::exists(legacy));

  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "FIFO").c_str(), 0644), 0);
  RunResult r = run_planwork_command({"recover", "1", "FIFO"}, dir.path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "planwork recover: cannot write 'FIFO': not a regular file\n");
}

}  // namespace
