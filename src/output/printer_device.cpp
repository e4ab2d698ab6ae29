// The printer device: its destination, and each job opened to a file, a command or a PDF and closed again.
#include "output/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "output/pdf_printer.h"

std::string printer_destination = "printout.txt";
int command_write_wait_ms = 5000;
int command_finish_wait_ms = 3000;

namespace {

enum class Job { none, file, command, pdf };
// The kind of the open job.
Job job = Job::none;
// The command a piped job runs in, while its stream is open.
pid_t command_pid = -1;
// SIGPIPE is ignored while a job writes to a command, so a command that
// ends early makes the writes fail instead of ending the program.
struct sigaction saved_sigpipe;

// Where a file or piped job's bytes go. A pipe is written without blocking:
// a write waits for the command to take more for at most
// command_write_wait_ms, and once the command has stalled or a write
// failed, every later write fails at once. The first error is kept for the
// end of the job.
struct JobOutput {
  int fd = -1;
  bool stalled = false;
  int error = 0;  // the first write or close error
};
JobOutput output;

ssize_t output_write(void *cookie, const char *bytes, size_t n) {
  auto *o = static_cast<JobOutput *>(cookie);
  size_t done = 0;
  while (done < n && !o->stalled && o->error == 0) {
    ssize_t w = ::write(o->fd, bytes + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (w < 0 && errno == EAGAIN) {
      pollfd ready = {o->fd, POLLOUT, 0};
      int r = ::poll(&ready, 1, command_write_wait_ms);
      if (r == 0) o->stalled = true;
      else if (r < 0 && errno != EINTR) o->error = errno;
    } else if (w == 0) {
      o->error = EIO;
    } else if (errno != EINTR) {
      o->error = errno;
    }
  }
  return static_cast<ssize_t>(done);  // short of n: the stream reports an error
}

int output_close(void *cookie) {
  auto *o = static_cast<JobOutput *>(cookie);
  int r = ::close(o->fd);
  if (r != 0 && o->error == 0) o->error = errno;
  o->fd = -1;
  return r;
}

// A stream on fd for one job; nullptr (fd closed) when none can be made.
std::FILE *output_stream(int fd) {
  output = {fd, false, 0};
  std::FILE *stream = fopencookie(&output, "w", {nullptr, output_write, nullptr, output_close});
  if (!stream) ::close(fd);
  return stream;
}

void close_fd(int fd) {
  if (fd >= 0) ::close(fd);
}

// Starts /bin/sh -c COMMAND with its standard input on a pipe and its output
// and error messages thrown away. The command runs in a session of its own,
// so it cannot reach the terminal. nullptr when it cannot be started.
std::FILE *open_command(const std::string &command) {
  int data[2], report[2];
  if (pipe2(data, O_CLOEXEC) != 0) return nullptr;
  if (pipe2(report, O_CLOEXEC) != 0) {
    close_fd(data[0]);
    close_fd(data[1]);
    return nullptr;
  }
  pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {data[0], data[1], report[0], report[1]}) close_fd(fd);
    return nullptr;
  }
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    setsid();
    int null = open("/dev/null", O_RDWR);
    if (dup2(data[0], 0) < 0 || null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(127);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
    int err = errno;  // the exec failed: tell the parent through the report pipe
    ssize_t w = write(report[1], &err, sizeof err);
    (void)w;
    _exit(127);
  }
  close_fd(data[0]);
  close_fd(report[1]);
  int err = 0;
  ssize_t n;
  do n = read(report[0], &err, sizeof err);  // end of file: the exec succeeded
  while (n < 0 && errno == EINTR);
  close_fd(report[0]);
  std::FILE *stream = nullptr;
  if (n <= 0 && fcntl(data[1], F_SETFL, fcntl(data[1], F_GETFL) | O_NONBLOCK) == 0) stream = output_stream(data[1]);
  else close_fd(data[1]);
  if (!stream) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
  }
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &saved_sigpipe);
  command_pid = pid;
  return stream;
}

// A printer file, opened for appending without waiting (a FIFO with no
// reader fails, one with a reader is refused below): a regular file or a
// character device such as a printer port or /dev/null.
std::FILE *open_file(const std::string &path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  bool printer = fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode));
  if (printer && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) return output_stream(fd);
  ::close(fd);
  return nullptr;
}

// A write error in a few words.
std::string reason(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return "Disk Full";
    case EFBIG:
      return "File Too Large";
    case EROFS:
      return "Disk Is Read-Only";
    default:
      return "Write Error";
  }
}

// Waits for a command left running, so that it never stays a zombie. The
// waiting thread takes no signal: the program's handlers run where they
// always have.
void reap_later(pid_t pid) {
  sigset_t all, was;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &was);
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  pthread_sigmask(SIG_SETMASK, &was, nullptr);
}

// The command's status when it ends within `wait_ms`; false while it runs on.
bool wait_for_command(pid_t pid, int wait_ms, int &status) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) {  // not ours to wait for any more
      status = 0;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string close_command(std::FILE *stream) {
  if (stream) std::fclose(stream);
  JobOutput pipe = output;
  pid_t pid = command_pid;
  command_pid = -1;
  sigaction(SIGPIPE, &saved_sigpipe, nullptr);
  if (pid <= 0) return {};
  int status = 0;
  // A command that took nothing for so long is not waited for again.
  if (!wait_for_command(pid, pipe.stalled ? 0 : command_finish_wait_ms, status)) {
    reap_later(pid);
    return pipe.stalled ? "Print Command Is Not Taking The Printout" : "Print Command Still Running, Left To Finish";
  }
  if (pipe.stalled) return "Print Command Is Not Taking The Printout";
  if (WIFSIGNALED(status)) return "Print Command Ended By Signal " + std::to_string(WTERMSIG(status));
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
  if (code == 127) return "Print Command Not Found";
  if (code == 126) return "Print Command Could Not Be Run";
  if (code != 0) return "Print Command Failed, Exit Status " + std::to_string(code);
  // A command that ended well without reading all of the job (head, true)
  // is the command's own choice; any other write error is not.
  if (pipe.error != 0 && pipe.error != EPIPE) return "Print Command Lost The Printout (" + reason(pipe.error) + ")";
  return {};
}

std::string close_file(std::FILE *stream) {
  if (stream) std::fclose(stream);
  return output.error == 0 ? std::string() : "Cannot Write The Printer File (" + reason(output.error) + ")";
}

}  // namespace

std::FILE *device_open(const std::string &destination) {
  std::FILE *stream = nullptr;
  Job kind = Job::file;
  if (!destination.empty() && destination[0] == '|') {
    kind = Job::command;
    stream = open_command(destination.substr(1));
  } else if (is_pdf_destination(destination)) {
    kind = Job::pdf;
    stream = pdf_job_open(destination);
  } else {
    stream = open_file(destination);
  }
  job = stream ? kind : Job::none;
  return stream;
}

void device_abandon(std::FILE *stream) {
  if (job != Job::pdf) {
    device_close(stream);
    return;
  }
  job = Job::none;
  pdf_job_drop(stream);
}

std::string device_close(std::FILE *stream, int lines_per_page) {
  Job kind = job;
  job = Job::none;
  switch (kind) {
    case Job::command:
      return close_command(stream);
    case Job::pdf: {
      errno = 0;
      if (pdf_job_close(stream, lines_per_page, PdfNaming::next_free)) return {};
      return errno ? "Cannot Make The PDF (" + reason(errno) + ")" : "Cannot Make The PDF";
    }
    case Job::file:
      return close_file(stream);
    case Job::none:
      break;
  }
  if (stream) std::fclose(stream);
  return {};
}
