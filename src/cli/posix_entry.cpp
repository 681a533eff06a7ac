// The system's entry point on POSIX systems: arguments are bytes, taken as they are, and the
// standard descriptors are there (platform::set_up_process opens those the process lacks).
#include <new>
#include <string_view>
#include <vector>

#include "cli/tool_main.hpp"
#include "platform/process_start.hpp"

int main(int argc, char** argv) {
  tornevix::platform::set_up_process();
  try {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tornevix::tool_main(arguments);
  } catch (const std::bad_alloc&) {
    return tornevix::tell_out_of_memory();
  }
}
