// The process's own settings on POSIX systems (platform/process_start.hpp).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/process_start.hpp"

namespace tornevix::platform {

namespace {

void open_missing_standard_descriptors() noexcept {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace

void set_up_process() noexcept {
  open_missing_standard_descriptors();
#if defined(__GLIBC__)
  // GNU libc gives every thread that allocates a memory arena of its own, which keeps what it
  // freed; with many workers (-j 64) that alone would grow the run's memory. Eight arenas keep
  // the workers' speed and the memory flat in the number of threads.
  ::mallopt(M_ARENA_MAX, 8);
#endif
}

}  // namespace tornevix::platform
