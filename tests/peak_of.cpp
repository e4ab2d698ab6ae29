// peak_of FILE PROGRAM ARGS...: runs PROGRAM and writes its peak resident
// memory in kB to FILE; exits with PROGRAM's status (128 + the signal that
// ended it). The tests measure a run through it because a process keeps the
// high-water mark it had before an exec, and one forked straight from a test
// process starts with all of that process's memory: forked from this small
// program, the figure is the program's own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_of FILE PROGRAM [ARGS...]\n");
    return 2;
  }
  pid_t pid = fork();
  if (pid < 0) return 126;
  if (pid == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) != pid) return 126;
  if (std::FILE *f = std::fopen(argv[1], "w")) {
    std::fprintf(f, "%ld\n", usage.ru_maxrss);
    std::fclose(f);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
