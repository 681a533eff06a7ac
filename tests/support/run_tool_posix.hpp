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

// A wrapper (run_options::wrapper) that starts the tool under strace with its faults injected
// (`inject=...` rules: a system call made to fail or to wait), following every thread; empty
// where strace cannot trace here, or the tool runs under an emulator.
std::vector<std::string> with_faults(const std::vector<std::string>& rules);

// A wrapper that starts the tool in a mount namespace of its own (unshare -m), after `setup`, a
// shell command run there first in the run's directory (mounts that only the tool sees), and
// then `afterwards` (a look at those mounts before they go); the exit status is the tool's (128 +
// N when signal N ended it). Empty where no such namespace can be had (not root, or no unshare).
std::vector<std::string> in_private_mounts(const std::string& setup, const std::string& afterwards = "true");

// The one child of process `parent` (the tool under a wrapper), once it has one; -1 if none comes
// within 10 s.
pid_t child_of(pid_t parent);

// The console bytes of a run whose standard output is a terminal `columns` wide.
// (Standard input and error are the same terminal.)
std::string terminal_console_of_run(const scratch_directory& where, int columns,
                                    const std::vector<std::string>& arguments = {});

}  // namespace tornevix::testing
