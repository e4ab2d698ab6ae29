#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

int sys_open(const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr FileOps kSystemCalls = {sys_open, ::read, ::write, ::fsync, ::close, ::rename, ::unlink};

}  // namespace

const FileOps system_file_ops = kSystemCalls;
constinit FileOps file_ops = kSystemCalls;
