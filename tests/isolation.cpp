// Each test starts from the state the test process started in: the
// environment, the present folder and the program's globals are put back
// before it runs, and it has a recovery store of its own (XDG_STATE_HOME),
// so the tests pass in any order (--gtest_shuffle).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "contents/contents.h"
#include "entry/field_editor.h"
#include "entry/interview.h"
#include "entry/narrative_entry.h"
#include "entry/team_profit_funds.h"
#include "entry/text_display.h"
#include "entry/text_format.h"
#include "output/printer_charset.h"
#include "output/printer_device.h"
#include "plan/plan_record.h"
#include "platform/files.h"
#include "screen/keyboard.h"
#include "screen/menu.h"
#include "screen/page.h"
#include "screenfile/screenfile.h"
#include "shell/cli.h"
#include "shell/shell.h"
#include "support.h"
#include "workbook/workbook.h"

// A listener added to googletest before main copies the process's state once, when the test
// program starts, and writes the copy back at the start of each test. Kept and KeptArray pair a
// reference to a global with its saved value, and KeptState gathers one for each global covered. A
// global that tests change needs both a member there and a call in its restore function. Since a
// suite's SetUpTestSuite runs before its first test starts, changes it makes to this state are
// undone before that test.
extern char **environ;

namespace {

// What a global held when the tests began, put back before each test.
template <typename T>
struct Kept {
  // The reference follows the live global, while the value is a copy taken at construction, so the
  // moment of construction decides what is put back.
  T &global;
  T value;
  explicit Kept(T &g) : global(g), value(g) {}
  void restore() { global = value; }
};

template <typename T, size_t N>
struct KeptArray {
  // An array cannot be assigned as a whole, so its elements are kept in a vector and copied back
  // one by one. N comes from the array itself, so the copy cannot run past it.
  T (&global)[N];
  std::vector<T> value;
  explicit KeptArray(T (&g)[N]) : global(g), value(g, g + N) {}
  void restore() { std::copy(value.begin(), value.end(), global); }
};

class Isolation : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest &) override {
    for (char **e = environ; *e; ++e) environment_.emplace_back(*e);
    folder_ = std::filesystem::current_path();
    // Made here and not with the listener, which is built during static initialization, when
    // globals of other source files may not be constructed yet.
    kept_ = std::make_unique<KeptState>();
  }
  void OnTestStart(const ::testing::TestInfo &) override {
    // Setting the old variables again would not remove those a test added, so the environment is
    // emptied first.
    clearenv();
    for (const std::string &e : environment_) {
      // Split at the first equals sign, so a value may contain more of them: "A=b=c" sets A to
      // "b=c".
      size_t eq = e.find('=');
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    std::error_code ec;
    // The error code form does not throw, so a starting folder that has gone does not end the test
    // run here.
    std::filesystem::current_path(folder_, ec);
    kept_->restore();
    keyboard_restart();
    state_home_ = std::make_unique<TempDir>();
    // Has to come after the environment is rebuilt, which would otherwise wipe it or bring back
    // the inherited value.
    setenv("XDG_STATE_HOME", state_home_->path.c_str(), 1);
  }
  // Runs after the test's fixture is destroyed, so a fixture's destructor can still use the store.
  void OnTestEnd(const ::testing::TestInfo &) override { state_home_.reset(); }

 private:
  struct KeptState {
    // The underscore is needed: a member called plan would hide the global within its own
    // initializer and refer to itself. The same goes for options_.
    Kept<PlanRecord> plan_{plan};
    Kept<Options> options_{options};
    Kept<std::string> destination{printer_destination}, dir{program_dir}, workbook_plan{workbook_plan_file},
        workbook_companion{workbook_companion_file};
    Kept<PrinterCharset> charset{printer_charset};
    Kept<ScreenFile> screens{screen_file};
    Kept<FileOps> files{file_ops};
    Kept<LineMode> line{line_mode};
    Kept<HintMode> hint{hint_mode};
    Kept<bool> quiet{quiet_mode}, unsaved{workbook_unsaved};
    Kept<int16_t> list_key{plan_list_key}, row{text_row}, col{text_col}, start_row{rewrite_start_row},
        start_col{rewrite_start_col}, rewriting{rewrite_mode}, keep{keep_screen}, entry{entry_screen},
        help{help_screen}, funds{funds_started}, step{interview_step}, ask_all{ask_all_subjects},
        wait_list{wait_after_list}, fg{screen_fg}, bg{screen_bg}, choice{menu_choice};
    Kept<uint16_t> exit_key{menu_exit_key};
    Kept<int> write_wait{command_write_wait_ms}, finish_wait{command_finish_wait_ms};
    Kept<Assumptions> assumptions{workbook_assumptions};
    // The sizes must equal those of the global arrays; a different size does not compile, because
    // the reference is to an array of exactly that length.
    KeptArray<char, 700> work{work_text}, old{old_text}, entry_text{entry_buffer};
    KeptArray<char, 10> amount{amount_text};
    KeptArray<char, 8> formatted{formatted_amount};
    void restore() {
      // Each member is named by hand, so one left out of this list would be saved but not put
      // back.
      plan_.restore(), options_.restore(), destination.restore(), dir.restore(), workbook_plan.restore(),
          workbook_companion.restore(), charset.restore(), screens.restore(), files.restore(), line.restore(),
          hint.restore(), quiet.restore(), unsaved.restore(), list_key.restore(), row.restore(), col.restore(),
          start_row.restore(), start_col.restore(), rewriting.restore(), keep.restore(), entry.restore(),
          help.restore(), funds.restore(), step.restore(), ask_all.restore(), wait_list.restore(), fg.restore(),
          bg.restore(), choice.restore(), exit_key.restore(), write_wait.restore(), finish_wait.restore(),
          assumptions.restore(), work.restore(), old.restore(), entry_text.restore(),
          amount.restore(), formatted.restore();
    }
  };
  std::vector<std::string> environment_;
  std::filesystem::path folder_;
  std::unique_ptr<KeptState> kept_;
  std::unique_ptr<TempDir> state_home_;
};

// Appended before main runs; gtest_main's RUN_ALL_TESTS then calls it.
const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
  // The value has no use of its own; it gives the constant an initializer to run. The listener
  // list owns the new object and deletes it.
  return true;
}();

}  // namespace
