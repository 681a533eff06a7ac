// The system's entry point on POSIX systems: arguments are bytes, taken as they are.
#include <string_view>
#include <vector>

#include "tool_main.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return tornevix::tool_main(arguments);
}
