// The tool's top: the command line read, then the run it asks for. The system's entry point
// (cli/posix_entry.cpp, cli/windows_entry.cpp) hands it the arguments as UTF-8, the program name
// left out.
#pragma once

#include <span>
#include <string_view>

namespace tornevix {

int tool_main(std::span<const std::string_view> arguments);

// Tells that memory ran out ("tornevix: not enough memory (failure 7)") without taking any, and
// gives the exit status, 7.
int tell_out_of_memory() noexcept;

}  // namespace tornevix
