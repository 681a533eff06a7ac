// The system's entry point on POSIX systems: arguments are bytes, taken as they are.
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/tool_main.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // GNU libc gives every thread that allocates a memory arena of its own, which keeps what it
  // freed; with many workers (-j 64) that alone would grow the run's memory. Eight arenas keep
  // the workers' speed and the memory flat in the number of threads.
  mallopt(M_ARENA_MAX, 8);
#endif
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return tornevix::tool_main(arguments);
}
