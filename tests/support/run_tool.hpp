// Runs the built tool the way a user does: in a directory of its own, with no arguments unless a
// test gives some, its console and standard error captured (neither a terminal), and tells how it
// ended. The runner is run_tool.cpp on POSIX systems and run_tool_windows.cpp on Windows, where the
// console's CR LF line ends are read as LF, so that the tests expect the same text on both.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/scratch_directory.hpp"

namespace tornevix::testing {

struct tool_run {
  std::string console;                 // standard output
  std::string errors;                  // standard error
  int exit_status = -1;                // when it exited (on Windows, its exit code)
  int signal = 0;                      // when a signal ended it (POSIX only)
  std::optional<std::string> results;  // TORNEVIX.TXT after the run, if it is a plain file
  // With run_options::send_signal: whether it was sent before the tool ended, and how long the
  // tool took from then to its end.
  bool signal_sent = false;
  std::chrono::duration<double> end_after_signal{};
};

// The tool starts with every signal at its default action and none blocked, as a shell starts a
// command. The signals and the process limits are POSIX's: the Windows runner refuses them.
struct run_options {
  bool unprivileged = false;            // as user nobody, when the tests run as root
  bool break_pending_at_start = false;  // a keyboard break already waiting when the tool starts
  bool breaks_ignored = false;          // SIGINT and SIGQUIT ignored, as a shell starts a background job
  // When not 0, sent to the tool `signal_delay` after its console shows "Extracting data..." (by
  // then it watches for signals); not sent if the tool ends first.
  int send_signal = 0;
  std::chrono::milliseconds signal_delay{0};
  int open_file_limit = 0;       // when not 0, the most files the tool may have open
  long data_limit = 0;           // when not 0, the most bytes of data memory it may have
  long file_size_limit = 0;      // when not 0, the largest file it may write
  long address_space_limit = 0;  // when not 0, the most bytes of memory it may map (ulimit -v)
  long process_limit = 0;        // when not 0, the most processes and threads its user may have
  // Standard descriptors (0, 1, 2) closed when the tool starts, as `<&-` closes them.
  std::vector<int> closed_descriptors{};
  // A command that starts the tool, its arguments before the tool's (as `strace -f ...`), run in
  // the tool's place with the tool's limits (POSIX only).
  std::vector<std::string> wrapper{};
  std::vector<std::string> arguments{};  // after the program name
  std::string standard_input_file{};     // a file of the run's directory as standard input; none: empty
  // That file's bytes given through a pipe, as `cat FILE | tornevix` gives them (POSIX only).
  bool standard_input_piped = false;
  // Variables set in the tool's environment, beyond those the tests run with (POSIX only).
  std::vector<std::pair<std::string, std::string>> environment{};
  // The build of the tool for the tests that keeps only 4 rows in memory, the others waiting in
  // the scratch file (tests/CMakeLists.txt); else the tool as it ships.
  bool few_rows_in_memory = false;
};

tool_run run_tool_in(const scratch_directory& where, run_options options = {});
// The same with just `arguments`.
inline tool_run run_in(const scratch_directory& where, std::vector<std::string> arguments) {
  run_options options;
  options.arguments = std::move(arguments);
  return run_tool_in(where, std::move(options));
}
// A fresh directory holding `print_out` as PRINT.TXT.
tool_run run_tool_on(std::string_view print_out, run_options options = {});

// Lets user nobody into the directory (for runs that must not be root's).
void open_to_everyone(const scratch_directory& where);

// Whether the tool runs through an emulator (a build for another processor, under QEMU), whose
// own process is the one that takes the limits and signals.
bool tool_runs_under_emulator();

}  // namespace tornevix::testing
