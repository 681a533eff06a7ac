// The entry point of the WebAssembly build (WASI): arguments are bytes, taken as they are; the
// standard descriptors are the host's. This build can catch no exception, so memory that runs
// out is told where it runs out: the new-handler says so in words (failure 7) and ends the
// process with that status, as the other builds' runs end after catching it.
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "cli/tool_main.hpp"

namespace {

[[noreturn]] void end_out_of_memory() { std::_Exit(tornevix::tell_out_of_memory()); }

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(end_out_of_memory);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return tornevix::tool_main(arguments);
}
