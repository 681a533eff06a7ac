// Tornevix: with FILE arguments, the named print-outs to one table on standard output; without
// them, the print-out "PRINT.TXT" of the current directory to the results table "TORNEVIX.TXT"
// by the classic rules, asking nothing.
#include "cli/tool_main.hpp"

#include <cstddef>
#include <new>
#include <optional>

#include "cli/classic_run.hpp"
#include "cli/command_line.hpp"
#include "cli/file_mode_run.hpp"
#include "platform/platform.hpp"
#include "table/row_store.hpp"

namespace tornevix {

namespace {

// How many rows the file mode keeps in memory before the scratch file takes the others. A build of
// the tool made for the tests alone (tests/CMakeLists.txt) keeps only a few, so that its checks of
// the scratch file need no print-outs of thousands of cases; nothing else differs.
#if defined(TORNEVIX_TEST_ROWS_IN_MEMORY)
constexpr std::size_t rows_in_memory = TORNEVIX_TEST_ROWS_IN_MEMORY;
#else
constexpr std::size_t rows_in_memory = row_spill::default_budget;
#endif

}  // namespace

int tool_main(std::span<const std::string_view> arguments) {
  std::optional<command> read;
  try {
    read.emplace(parse_command_line(arguments));
  } catch (const std::bad_alloc&) {
    return tell_out_of_memory();  // no memory even to read the command line
  }
  const command& command = *read;
  switch (command.kind) {
    case command_kind::show_help: platform::console_show(help_text()); return 0;
    case command_kind::show_version: platform::console_show(version_text()); return 0;
    case command_kind::refuse: platform::error_show(command.refusal); return refused_arguments_status;
    case command_kind::run_file_mode: {
      const run_outcome outcome = run_file_mode(command.settings, command.file_mode, rows_in_memory);
      if (outcome.interrupted) platform::end_process_by_break();
      return outcome.exit_status;
    }
    case command_kind::run_classic: break;
  }
  const run_outcome outcome = run_tool(command.settings);
  if (outcome.interrupted) platform::end_process_by_break();
  return outcome.exit_status;
}

}  // namespace tornevix
