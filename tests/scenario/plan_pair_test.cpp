// A plan and its companion written as one (planwork import): a crash at
// any step of the write leaves, once the plan is next read, both new files
// or both old ones; and the import itself writes both.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "plan/plan_files.h"
#include "plan/plan_pair.h"
#include "plan/plan_record.h"
#include "platform/files.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

// In a child about to crash: the file calls it may still make.
int calls_left = 0;
void step() {
  if (--calls_left < 0) _exit(9);
}
int c_open(const char *p, int f, mode_t m) { return step(), system_file_ops.open(p, f, m); }
ssize_t c_read(int fd, void *b, size_t n) { return step(), system_file_ops.read(fd, b, n); }
ssize_t c_write(int fd, const void *b, size_t n) { return step(), system_file_ops.write(fd, b, n); }
int c_fsync(int fd) { return step(), system_file_ops.fsync(fd); }
int c_close(int fd) { return step(), system_file_ops.close(fd); }
int c_rename(const char *a, const char *b) { return step(), system_file_ops.rename(a, b); }
int c_unlink(const char *p) { return step(), system_file_ops.unlink(p); }

TEST(PlanPair, ACrashAtEveryStepLeavesBothNewOrBothOld) {
  StateHome home;
  TempDir dir;
  const std::string plan_path = (dir / "P.TXT").string(), companion_path = (dir / "P.FIN").string();
  const std::string old_plan(plan_image_size, 'o'), new_plan(plan_image_size, 'n');
  const std::string old_text = "{\"old\": 1}\n", new_text = "{\"new\": 2}\n";
  int crashes = 0;
  for (int k = 0;; ++k) {
    SCOPED_TRACE("crash at file call " + std::to_string(k));
    for (const auto &e : fs::directory_iterator(dir.path)) fs::remove(e.path());
    write_file(plan_path, old_plan);
    write_file(companion_path, old_text);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      calls_left = k;
      file_ops = {c_open, c_read, c_write, c_fsync, c_close, c_rename, c_unlink};
      _exit(save_plan_pair(plan_path, new_plan.data(), new_plan.size(), companion_path, new_text) == save_done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    bool crashed = WEXITSTATUS(status) == 9;
    // The next read of the plan completes a pair left half done.
    ASSERT_TRUE(open_plan_from(plan_path));
    std::string p = read_file(plan_path), c = read_file(companion_path);
    EXPECT_TRUE((p == old_plan && c == old_text) || (p == new_plan && c == new_text))
        << "plan " << (p == new_plan ? "new" : p == old_plan ? "old" : "other") << ", companion " << c;
    for (const auto &e : fs::directory_iterator(dir.path)) {
      std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "P.TXT" || name == "P.FIN" || name.starts_with(".planwork-")) << name;
      EXPECT_FALSE(name.ends_with(".note")) << "a pair left half done after the read";
    }
    if (!crashed) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(p == new_plan && c == new_text);
      break;
    }
    ++crashes;
  }
  EXPECT_GT(crashes, 20);  // every step of the write was cut once
}

// The plan's rename into place fails (the companion's went through): the
// write says so, and the next read puts the new plan in place.
std::string failing_rename_to;
int r_rename(const char *a, const char *b) {
  if (failing_rename_to == b) return errno = EIO, -1;
  return system_file_ops.rename(a, b);
}

TEST(PlanPair, ARenameThatFailsAfterTheNoteIsAFailureTheNextReadCompletes) {
  StateHome home;
  TempDir dir;
  const std::string plan_path = (dir / "P.TXT").string(), companion_path = (dir / "P.FIN").string();
  const std::string new_plan(plan_image_size, 'n'), new_text = "{\"new\": 2}\n";
  write_file(plan_path, std::string(plan_image_size, 'o'));
  write_file(companion_path, "{\"old\": 1}\n");
  failing_rename_to = plan_path;
  file_ops = {system_file_ops.open, system_file_ops.read, system_file_ops.write, system_file_ops.fsync,
              system_file_ops.close, r_rename, system_file_ops.unlink};
  int status = save_plan_pair(plan_path, new_plan.data(), new_plan.size(), companion_path, new_text);
  file_ops = system_file_ops;
  EXPECT_NE(status, save_done);
  ASSERT_TRUE(open_plan_from(plan_path));
  EXPECT_TRUE(read_file(plan_path) == new_plan);
  EXPECT_EQ(read_file(companion_path), new_text);
  for (const auto &e : fs::directory_iterator(dir.path))
    EXPECT_FALSE(e.path().filename().string().starts_with(".planwork-")) << e.path();
}

TEST(PlanPair, ImportWritesThePlanAndItsFinancialPlan) {
  TempDir dir;
  write_file(dir / "P.TXT", read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.TXT"));
  write_file(dir / "P.FIN", read_file(fs::path(PLANWORK_BUILD_DIR) / "SAMPLE.FIN"));
  RunResult json = run_planwork_command({"export", "P.TXT"}, dir.path);
  ASSERT_EQ(json.status, 0);
  write_file(dir / "p.json", json.out);
  for (const char *name : {"NEW.TXT", "P.TXT"}) {  // a new pair, and one over itself
    RunResult r = run_planwork_command({"import", "p.json", name}, dir.path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run_planwork_command({"export", name}, dir.path).out, json.out);
  }
  for (const auto &e : fs::directory_iterator(dir.path))
    EXPECT_FALSE(e.path().filename().string().starts_with(".planwork-")) << e.path();
}

}  // namespace
