#include "cli/classic_run.hpp"

#include <new>
#include <optional>

#include "classic/console.hpp"
#include "classic/fixed_texts.hpp"
#include "classic/numbered_files.hpp"
#include "classic/results_table.hpp"
#include "classic/text_store_keeper.hpp"
#include "cli/progress_display.hpp"
#include "platform/platform.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/record/case_headings.hpp"
#include "reading/record/case_record.hpp"
#include "reading/record/os_failures.hpp"

namespace tornevix {

namespace {

constexpr int print_out = 1;
constexpr int results_file = 2;

// What the run needs beyond its code: the text store, the two file buffers and some slack.
constexpr std::size_t run_memory =
    text_store_capacity + input_block_size + output_buffer_size + std::size_t{64} * 1024;

// The tool's fixed texts take their room in the text store for the whole run.
constexpr std::size_t fixed_text_room() {
  std::size_t room = 0;
  for (std::string_view fixed : texts_kept_for_the_run) room += fixed.size();
  for (std::string_view heading : fixed_headings) room += heading.size();
  return room;
}

// Everything a run owns, for the whole run. The text store comes first so that it outlives every
// record of the texts it holds.
struct classic_run {
  explicit classic_run(const run_settings& given) : settings(given) {}
  run_settings settings;
  text_store store;
  run_files files{store};
  text_store_keeper keeper{store};
  console_state console;
  case_record record;
  std::optional<line_reader> lines;
};

bool show_line_then_empty_lines(console_state& console, std::string_view message) {
  if (!console_write(console, message)) return false;
  for (int i = 0; i < 3; ++i) console_line_end(console);
  return true;
}

std::optional<run_failure> extract(classic_run& run) {
  if (auto full = take_room(run.store, fixed_text_room())) return failure_at(*full, run_place::run_memory);
  clear_console(run.console);
  if (!show_line_then_empty_lines(run.console, credit_line) ||
      !show_line_then_empty_lines(run.console, extracting_message))
    return stopped_run();
  // The print-out is opened first, and its first block read: when it cannot be, the results file
  // is left untouched.
  if (auto failed = open_input_file(run.files, print_out_name, print_out, run_place::open_print_out))
    return failed;
  const bool modern = run.settings.layout == print_out_layout::modern;
  line_reader& lines = run.lines.emplace(input_handle(run.files, print_out),
                                         classic_run_lines(modern ? line_rules::modern : line_rules::classic),
                                         line_reader::block_filling::one_read);
  if (lines.opening_stop() == line_stop::interrupted) return stopped_run();
  if (lines.opening_stop() == line_stop::os_failure)
    return failure_at(failure_number_for(lines.error(), file_use::reading), run_place::open_print_out);
  if (auto failed =
          open_output_file(run.files, results_file_name_as_spelt, results_file, run_place::open_results_file))
    return failed;
  {
    // On standard error, when it is a terminal; erased before the run's last console text.
    progress_counts progress;
    progress.bytes_total = lines.file_size().value_or(0);
    lines.count_bytes_into(&progress.bytes_read);
    const progress_display display(progress);
    const decimal_mark mark = run.settings.decimal_comma ? decimal_mark::comma : decimal_mark::point;
    if (auto failed = write_results_table(run.files, lines, run.record, run.keeper, run.settings.layout, mark))
      return failed;
  }
  if (auto failed = close_all_files(run.files, run_place::close_files_at_end)) return failed;
  if (!console_write(run.console, done_message)) return stopped_run();
  console_line_end(run.console);
  return std::nullopt;
}

run_outcome interrupted(classic_run& run) {
  close_all_files_quietly(run.files);
  platform::discard_pending_keystrokes();
  return {0, true};
}

// The failure stop: every byte written so far goes into the results file, then the report. When
// those bytes cannot all be written, that write failure came first in the run's order (the rows
// were written before the failure was met) and is the one reported.
run_outcome stop_with_report(classic_run& run, run_failure failure) {
  const bool hint = run.settings.layout == print_out_layout::classic && run.lines &&
                    opening_looks_modern(run.lines->opening_lines());
  if (auto write_failure = put_all_waiting_bytes(run.files)) failure = *write_failure;
  if (failure.interrupted) return interrupted(run);
  close_all_files_quietly(run.files);
  console_line_end(run.console);
  if (!console_write(run.console, failure_report_text(failure.number, failure.location))) return interrupted(run);
  if (hint) platform::error_show(modern_layout_hint);
  if (failure.number == failure_number::file_not_found &&
      failure.location == location_number(run_place::open_print_out))
    platform::error_show(no_print_out_here);
  return {number_of(failure.number), false};
}

}  // namespace

run_outcome run_tool(const run_settings& settings) {
  if (!platform::platform_version_supported()) {
    platform::console_show("Requires DOS #2.XX/3.XX");
    return {1, false};
  }
  if (!platform::run_memory_available(run_memory)) {
    platform::console_show("Program too big to fit in memory");
    return {1, false};
  }
  platform::watch_break_key();

  classic_run run(settings);
  std::optional<run_failure> failure;
  try {
    failure = extract(run);
  } catch (const std::bad_alloc&) {
    failure = failure_at(failure_number::out_of_memory, run_place::run_memory);
  }
  if (!failure) return {0, false};
  if (failure->interrupted) return interrupted(run);
  return stop_with_report(run, *failure);
}

}  // namespace tornevix
