// Tornevix: turns the print-out "PRINT.TXT" of the current directory into the results table
// "TORNEVIX.TXT". With no arguments it runs the classic rules and asks nothing.
#include <string_view>
#include <vector>

#include "extraction/command_line.hpp"
#include "extraction/run_driver.hpp"
#include "platform/platform.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const tornevix::command command = tornevix::parse_command_line(arguments);
  switch (command.kind) {
    case tornevix::command_kind::show_help:
      tornevix::platform::console_show(tornevix::help_text());
      return 0;
    case tornevix::command_kind::show_version:
      tornevix::platform::console_show(tornevix::version_text());
      return 0;
    case tornevix::command_kind::refuse:
      tornevix::platform::error_show(tornevix::refusal_text(command.refused_argument));
      return tornevix::refused_arguments_status;
    case tornevix::command_kind::run:
      break;
  }
  const tornevix::run_outcome outcome = tornevix::run_tool(command.settings);
  if (outcome.interrupted) tornevix::platform::end_process_by_break();
  return outcome.exit_status;
}
