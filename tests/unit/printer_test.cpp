// Printer access: the lines-per-page question, the printer-ready question,
// the not-on-line dialog and the destinations "PRN" leads to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "entry/field_editor.h"
#include "output/printer.h"
#include "output/pdf_printer.h"
#include "output/printer_device.h"
#include "platform/files.h"
#include "support.h"

namespace {

// Points "PRN" at a destination for one test.
struct Destination {
  // This initialiser runs before the constructor body, so it holds the old destination by the time
  // the body overwrites it.
  std::string saved = printer_destination;
  explicit Destination(const std::string &dest) { printer_destination = dest; }
  ~Destination() {
    printer_destination = saved;
  }
};

// Turns the harness's stored dumps into snapshots, in the order they were taken. Each dump must
// parse to at least one page, or at(0) throws and the test fails.
std::vector<Snapshot> snapshots(const ScriptHarness &h) {
  std::vector<Snapshot> out;
  for (const std::string &s : h.sp->snapshots()) out.push_back(parse_dump(s).at(0));
  return out;
}

}  // namespace

// The expected page_lines is the number read from the answer plus 2: "66" gives 68, an empty
// answer counts as 0 and gives 2, and "-9" gives -7. "5x" stops at the letter and gives 5 + 2.
// "123" gives 14 because just its first two characters count, 12 + 2.
TEST(Printer, LinesPerPageAnswer) {
  struct Case {
    const char *keys;
    int page_lines;
  } cases[] = {{"66", 68}, {"5x", 7}, {"", 2}, {" 7", 9}, {"-9", -7}, {"123", 14}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    Destination d((dir / "out.txt").string());
    // The keys have to be queued before printer_open, which asks its question and reads the answer
    // within the call. {Snap} comes first so that the picture shows the question with nothing
    // typed yet.
    ScriptHarness h(std::string("{Snap}") + c.keys + "{Enter}");
    PrintJob job;
    ASSERT_TRUE(printer_open(job));
    EXPECT_EQ(job.page_lines, c.page_lines);
    // Read after printer_open has returned, so these check the modes the question leaves behind,
    // not those in force while it is asked.
    EXPECT_EQ(line_mode, LineMode::block);
    EXPECT_EQ(hint_mode, HintMode::standard);
    Snapshot asked = snapshots(h).at(0);
    EXPECT_EQ(asked.text(11, 12, 58), "Enter number of lines per page your printer is setup for: ");
    // The question fills columns 11 to 68, so the cursor at 70 leaves column 69 blank.
    EXPECT_EQ(asked.cursor_col, 70);
    EXPECT_EQ(asked.cursor_row, 12);
    // Unlike the stored snapshot, this is the screen as it stands after the open, when the
    // question must be gone.
    Snapshot printing = current_page();
    EXPECT_EQ(printing.text(36, 12, 8), "PRINTING");
    EXPECT_FALSE(printing.contains("Enter number"));
    print_put(job, "job\n");
    printer_close(job);
    EXPECT_EQ(job.printer_stream, nullptr);
    // Read after printer_close, since text may sit in the stream's buffer until then. The exact
    // match also shows that the open and close add nothing of their own to the job.
    EXPECT_EQ(read_file(dir / "out.txt"), "job\n");
  }
}

TEST(Printer, EscAtTheQuestionGivesUp) {
  TempDir dir;
  Destination d((dir / "out.txt").string());
  // A digit is typed before Esc to show that a half-given answer does not count as one.
  ScriptHarness h("6{Esc}");
  PrintJob job;
  EXPECT_FALSE(printer_open(job));
  EXPECT_EQ(job.printer_stream, nullptr);
  EXPECT_EQ(read_file(dir / "out.txt"), "");
}

// Just y and Y mean yes. Enter, Esc, a function key and n each settle the question as no with a
// single key.
TEST(Printer, ReadyQuestion) {
  struct Case {
    const char *keys;
    bool ready;
  } cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"{Enter}", false}, {"{Esc}", false}, {"{F1}", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys);
    ScriptHarness h(std::string("{Snap}") + c.keys);
    EXPECT_EQ(printer_ready_prompt(), c.ready);
    Snapshot s = snapshots(h).at(0);
    // The prompt is 35 characters wide from column 21, so it ends at column 55 and the cursor
    // waits right behind it at 56.
    EXPECT_EQ(s.text(21, 12, 35), " Printer On Line and ready ? (Y/N) ");
    EXPECT_EQ(s.cursor_col, 56);
  }
}

TEST(Printer, NotOnLineDialog) {
  TempDir dir;
  // The folder "missing" is not there, so the file cannot be created and each attempt to open it
  // fails.
  Destination d((dir / "missing" / "out.txt").string());
  // After 'c', and after 'q', which the dialog does not offer, the dialog is still up for the next
  // picture. 'X' gives up, and printer_open returns false.
  ScriptHarness h("{Snap}c{Snap}q{Snap}X");
  PrintJob job;
  EXPECT_FALSE(printer_open(job));
  EXPECT_EQ(job.printer_stream, nullptr);
  // With no key left over, it was the final X that ended the dialog and not one of the keys before
  // it.
  EXPECT_EQ(h.sp->keys_left(), 0u);
  std::vector<Snapshot> s = snapshots(h);
  ASSERT_EQ(s.size(), 3u);  // shown again after every retry
  for (const Snapshot &shot : s) {
    EXPECT_EQ(shot.text(18, 12, 45), "Cannot Open Printer - Check To See IF On Line");
    EXPECT_EQ(shot.text(25, 13, 24), "1. Press 'C' To Continue");
    EXPECT_EQ(shot.text(25, 14, 30), "2. Press 'X' To Return To Menu");
    EXPECT_EQ(shot.cursor_col, 40);
    EXPECT_EQ(shot.cursor_row, 16);
  }
  // The lower-case letter gives up as well. The destination still leads to the missing folder,
  // because the guard lives until the test ends.
  ScriptHarness lower("x");
  EXPECT_FALSE(printer_open(job));
}

// A directory cannot be opened for writing, so this ends in the same dialog, which the x answers.
TEST(Printer, DirectoryIsNotAPrinter) {
  TempDir dir;
  Destination d(dir.path.string());
  ScriptHarness h("x");
  PrintJob job;
  EXPECT_FALSE(printer_open(job));
}

TEST(Printer, PrintSpaces) {
  char *buf = nullptr;
  size_t size = 0;
  // The job is built straight on a memory stream, so no question is asked and no destination is
  // opened.
  PrintJob job(open_memstream(&buf, &size), 66);
  print_spaces(job, 3);
  // A count of zero or below writes nothing, so the three spaces before the bar come from the
  // first call alone.
  print_spaces(job, 0);
  print_spaces(job, -4);
  print_char(job, '|');
  // open_memstream brings buf and size up to date on a flush or close, so the stream is closed
  // before they are read. The buffer then belongs to the caller, who frees it.
  std::fclose(job.printer_stream);
  EXPECT_EQ(std::string(buf, size), "   |");
  std::free(buf);
}

// A plain file is added to, not emptied: text from before the first job stays, and each job lands
// after the one before.
TEST(PrinterDevice, FileJobsStackUp) {
  TempDir dir;
  std::string path = (dir / "tray.txt").string();
  write_file(path, "earlier\n");
  for (const char *job : {"one\n", "two\n"}) {
    std::FILE *f = device_open(path);
    ASSERT_NE(f, nullptr);
    std::fputs(job, f);
    device_close(f);
  }
  EXPECT_EQ(read_file(path), "earlier\none\ntwo\n");
}

TEST(PrinterDevice, CommandTakesTheJobOnItsInput) {
  TempDir dir;
  std::string out = (dir / "piped.txt").string();
  // What follows the bar is run by a shell with the job as its input. The redirection covers cat
  // alone, so the two echoes go to the command's own output and error streams and not into the
  // file.
  std::FILE *f = device_open("|cat > '" + out + "'; echo noise; echo more noise >&2");
  ASSERT_NE(f, nullptr);
  std::fputs("line 1\nline 2\n", f);
  device_close(f);  // waits for the command: the file is complete
  EXPECT_EQ(read_file(out), "line 1\nline 2\n");
}

TEST(PrinterDevice, CommandThatEndsEarly) {
  // The command is gone long before the job ends: the writes fail, the
  // program goes on.
  for (const char *dest : {"|exit 3", "|nonexistent-command-of-planwork", "|"}) {
    SCOPED_TRACE(dest);
    std::FILE *f = device_open(dest);
    ASSERT_NE(f, nullptr);
    // One MiB is far more than a pipe normally buffers, so the job cannot slip through unread and
    // the writes do meet a closed pipe.
    std::string page(1 << 20, 'x');
    std::fwrite(page.data(), 1, page.size(), f);
    device_close(f);
  }
  // After the job SIGPIPE is back as it was.
  struct sigaction now = {};
  // A null new action makes sigaction report the current one without changing it. The check relies
  // on the test program having started with the default action.
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

namespace {

// The message device_close gives for a job of `text` sent to `destination`.
std::string job_outcome(const std::string &destination, const std::string &text) {
  std::FILE *f = device_open(destination);
  EXPECT_NE(f, nullptr) << destination;
  // An ASSERT cannot be used in a function that returns a value, so a failed open is recorded
  // above and left here, before the null stream is written to.
  if (!f) return "not opened";
  // The count written is ignored on purpose: a failed write has to show up in the message from
  // device_close, which is empty for a good job.
  std::fwrite(text.data(), 1, text.size(), f);
  return device_close(f);
}

// Shorter waits for the piped-job tests, put back afterwards.
struct CommandWaits {
  // Both old waits are saved here before the constructor body replaces them.
  int write_was = command_write_wait_ms, finish_was = command_finish_wait_ms;
  CommandWaits(int write_ms, int finish_ms) {
    command_write_wait_ms = write_ms;
    command_finish_wait_ms = finish_ms;
  }
  ~CommandWaits() {
    command_write_wait_ms = write_was;
    command_finish_wait_ms = finish_was;
  }
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the place of file_ops.write and fails the way a write to a full disk does, with -1 and
// ENOSPC.
ssize_t disk_full_write(int, const void *, size_t) {
  errno = ENOSPC;
  return -1;
}

}  // namespace

TEST(PrinterDevice, FailedJobsAreToldInAFewWords) {
  struct Case {
    const char *destination, *outcome;
  } cases[] = {
      {"|cat > /dev/null", ""},
      {"|true", ""},  // a command may end well without reading everything
      {"|exit 3", "Print Command Failed, Exit Status 3"},
      {"|nonexistent-command-of-planwork", "Print Command Not Found"},
      {"|kill -TERM $$", "Print Command Ended By Signal 15"},
      {"/dev/null", ""},
      {"/dev/full", "Cannot Write The Printer File (Disk Full)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.destination);
    // In the kill case $$ is the shell's own process id, so the shell itself dies of signal 15.
    // /dev/full refuses writes with ENOSPC, which gives the disk-full message without filling a
    // disk.
    EXPECT_EQ(job_outcome(c.destination, std::string(100000, 'x')), c.outcome);
  }
}

TEST(PrinterDevice, CommandThatNeverReadsCannotHoldTheProgram) {
  CommandWaits waits(200, 200);
  auto start = std::chrono::steady_clock::now();
  // The command leaves its input unread, so the pipe fills and the 200 ms write wait runs out.
  // Finishing in under 2 seconds shows that the 3-second sleep was not waited for.
  EXPECT_EQ(job_outcome("|sleep 3", std::string(1 << 20, 'x')), "Print Command Is Not Taking The Printout");
  EXPECT_LT(seconds_since(start), 2.0);
}

TEST(PrinterDevice, CommandStillRunningIsLeftToFinishAndReaped) {
  CommandWaits waits(200, 100);
  TempDir dir;
  std::string pid_file = (dir / "pid").string();
  auto start = std::chrono::steady_clock::now();
  // Four bytes fit in the pipe at once, so here it is the 100 ms finish wait that runs out,
  // against a sleep of 1 second.
  EXPECT_EQ(job_outcome("|echo $$ > '" + pid_file + "'; sleep 1", "job\n"), "Print Command Still Running, Left To Finish");
  EXPECT_LT(seconds_since(start), 0.9);
  // Once it ends it is waited for: no zombie stays behind.
  std::string pid = read_file(pid_file);
  // With an empty id the path below would be /proc/ itself, which does not go away.
  ASSERT_FALSE(pid.empty());
  std::filesystem::path proc = "/proc/" + pid.substr(0, pid.find('\n'));
  // A process that has ended keeps its /proc entry until its parent waits for it, so the entry's
  // disappearance proves the reaping. The 10-second limit keeps a failure from hanging the test.
  while (std::filesystem::exists(proc) && seconds_since(start) < 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(std::filesystem::exists(proc));
}

TEST(PrinterDevice, SpecialFilesAreNoPrinterFiles) {
  TempDir dir;
  std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(device_open(fifo), nullptr);  // no reader: never waited for
  // O_NONBLOCK lets the reading end open without a writer. From here on an open for writing could
  // succeed, so the refusal below has to come from the kind of file.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(device_open(fifo), nullptr);  // a reader: still not a printer file
  close(reader);
  EXPECT_EQ(device_open(dir.path.string()), nullptr);
}

TEST(PrinterDevice, FailedPdfLeavesNoPartAndKeepsTheEarlierOne) {
  TempDir dir;
  std::string path = (dir / "plan.pdf").string();
  write_file(path, "an earlier PDF");
  // From here until file_ops is put back, writes made through it fail. The PDF is tried both
  // through device_close, for its message, and through pdf_job_close, for its result and errno.
  file_ops.write = disk_full_write;
  std::string outcome = job_outcome(path, "page one\n");
  std::FILE *f = pdf_job_open(path);
  ASSERT_NE(f, nullptr);
  std::fputs("page one\n", f);
  // Cleared so that the ENOSPC checked below can come from the close alone, and copied right after
  // it, before other calls can change errno.
  errno = 0;
  bool replaced = pdf_job_close(f, 66, PdfNaming::replace);
  int err = errno;
  file_ops = system_file_ops;
  EXPECT_EQ(outcome, "Cannot Make The PDF (Disk Full)");
  EXPECT_FALSE(replaced);
  EXPECT_EQ(err, ENOSPC);
  std::vector<std::string> names;
  for (const auto &e : std::filesystem::directory_iterator(dir.path)) names.push_back(e.path().filename());
  // A single name in the folder means that the failed attempts left no partial file beside the
  // earlier PDF.
  EXPECT_EQ(names, std::vector<std::string>{"plan.pdf"});
  EXPECT_EQ(read_file(path), "an earlier PDF");
  // Replaced through a link, the link stays and its file gets the PDF.
  std::filesystem::create_symlink("plan.pdf", dir / "link.pdf");
  // The link's target is relative to its own folder, so it leads to the plan.pdf that the failed
  // jobs left alone.
  f = pdf_job_open((dir / "link.pdf").string());
  std::fputs("page one\n", f);
  EXPECT_TRUE(pdf_job_close(f, 66, PdfNaming::replace));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.pdf"));
  // rfind with position 0 tests whether the text starts with the PDF signature.
  EXPECT_EQ(read_file(path).rfind("%PDF-", 0), 0u);
}
