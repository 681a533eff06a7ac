// What only the POSIX runner offers: a started tool the test can signal while it runs, and a run
// whose console is a pseudo-terminal.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/run_tool.hpp"

namespace tornevix::testing {

// A started tool whose console is still being read.
struct started_tool {
  pid_t pid = -1;
  int console_pipe = -1;
  int error_pipe = -1;
};

started_tool start_tool(const scratch_directory& where, run_options options = {});
tool_run finish_tool(started_tool started, const scratch_directory& where);

// The console bytes of a run whose standard output is a terminal `columns` wide.
// (Standard input and error are the same terminal.)
std::string terminal_console_of_run(const scratch_directory& where, int columns,
                                    const std::vector<std::string>& arguments = {});

}  // namespace tornevix::testing
