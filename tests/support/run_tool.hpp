// Runs the built tool the way a user does: in a directory of its own, with no arguments unless a
// test gives some, its console and standard error captured (neither a terminal), and tells how it
// ended.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_directory.hpp"

namespace tornevix::testing {

struct tool_run {
  std::string console;  // standard output
  std::string errors;   // standard error
  int exit_status = -1;  // when it exited
  int signal = 0;        // when a signal ended it
  std::optional<std::string> results;  // TORNEVIX.TXT after the run, if it is a plain file
};

struct run_options {
  bool unprivileged = false;          // as user nobody, when the tests run as root
  bool break_pending_at_start = false;  // a keyboard break already waiting when the tool starts
  int open_file_limit = 0;              // when not 0, the most files the tool may have open
  long data_limit = 0;                  // when not 0, the most bytes of data memory it may have
  long file_size_limit = 0;             // when not 0, the largest file it may write
  std::vector<std::string> arguments{};  // after the program name
};

// A started tool whose console is still being read.
struct started_tool {
  pid_t pid = -1;
  int console_pipe = -1;
  int error_pipe = -1;
};

started_tool start_tool(const scratch_directory& where, run_options options = {});
tool_run finish_tool(started_tool started, const scratch_directory& where);

tool_run run_tool_in(const scratch_directory& where, run_options options = {});
// A fresh directory holding `print_out` as PRINT.TXT.
tool_run run_tool_on(std::string_view print_out, run_options options = {});

// The console bytes of a run whose standard output is a terminal `columns` wide.
std::string terminal_console_of_run(const scratch_directory& where, int columns);

// Lets user nobody into the directory (for runs that must not be root's).
void open_to_everyone(const scratch_directory& where);

}  // namespace tornevix::testing
