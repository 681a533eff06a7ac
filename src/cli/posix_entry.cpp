// The system's entry point on POSIX systems: arguments are bytes, taken as they are, and the
// standard descriptors are there.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/tool_main.hpp"

namespace {

// A standard descriptor the process was started without (0, 1 or 2 closed, as `<&-` does) gets
// /dev/null, as the system's own tools do: else the first file the run opens would take its
// number, and the messages meant for standard error would go into that file.
void open_missing_standard_descriptors() {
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

int main(int argc, char** argv) {
  open_missing_standard_descriptors();
#if defined(__GLIBC__)
  // GNU libc gives every thread that allocates a memory arena of its own, which keeps what it
  // freed; with many workers (-j 64) that alone would grow the run's memory. Eight arenas keep
  // the workers' speed and the memory flat in the number of threads.
  mallopt(M_ARENA_MAX, 8);
#endif
  try {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tornevix::tool_main(arguments);
  } catch (const std::bad_alloc&) {
    return tornevix::tell_out_of_memory();
  }
}
