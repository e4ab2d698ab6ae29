// The printer device: its destination, and each job opened to a file, a command or a PDF and closed again.
#include "output/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "output/pdf_printer.h"

std::string printer_destination = "printout.txt";

namespace {

// The command a piped job runs in, while its stream is open.
pid_t command_pid = -1;
// True while the open job is a PDF printout.
bool pdf_job = false;
// SIGPIPE is ignored while a job writes to a command, so a command that
// ends early makes the writes fail instead of ending the program.
struct sigaction saved_sigpipe;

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
  std::FILE *stream = n > 0 ? nullptr : fdopen(data[1], "w");
  if (!stream) {
    close_fd(data[1]);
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

}  // namespace

std::FILE *device_open(const std::string &destination) {
  if (!destination.empty() && destination[0] == '|') return open_command(destination.substr(1));
  if (is_pdf_destination(destination)) {
    std::FILE *stream = pdf_job_open(destination);
    pdf_job = stream != nullptr;
    return stream;
  }
  return std::fopen(destination.c_str(), "a");
}

void device_close(std::FILE *stream, int lines_per_page) {
  if (pdf_job) {
    pdf_job = false;
    pdf_job_close(stream, lines_per_page, PdfNaming::next_free);
    return;
  }
  if (stream) std::fclose(stream);
  if (command_pid > 0) {
    while (waitpid(command_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    command_pid = -1;
    sigaction(SIGPIPE, &saved_sigpipe, nullptr);
  }
}
