#include "cli/classic_run.hpp"

#include <algorithm>
#include <new>

#include "reading/case_passes.hpp"
#include "cli/progress_display.hpp"
#include "classic/results_table_writer.hpp"
#include "platform/platform.hpp"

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

void show_line_then_empty_lines(console_state& console, std::string_view message) {
  console_write(console, message);
  for (int i = 0; i < 3; ++i) console_line_end(console);
}

void extract(run_context& run) {
  take_room(run.store, fixed_text_room(), failure_place::run_memory);
  clear_console(run.console);
  show_line_then_empty_lines(run.console, credit_line);
  show_line_then_empty_lines(run.console, extracting_message);
  // The print-out is opened first: when it cannot be, the results file is left untouched.
  open_input_file(run.files, print_out_name, print_out, failure_place::open_print_out);
  open_output_file(run.files, results_file_name_as_spelt, results_file, failure_place::open_results_file);
  {
    // On standard error, when it is a terminal; erased before the run's last console text.
    progress_counts progress;
    progress.bytes_total = input_file_size(run.files, print_out).value_or(0);
    count_bytes_read(run.files, print_out, &progress.bytes_read);
    const progress_display display(progress);
    write_results_table(run.files, run.current_line, run.record, run.settings);
  }
  close_all_files(run.files, failure_place::close_files_at_end);
  console_write(run.console, done_message);
  console_line_end(run.console);
}

// Whether the print-out's first lines look like today's layout: an ingredient heading line or a
// 'Run 1 of' line among its first 3 lines, split as today's print-outs end their lines (CR LF, CR
// or LF). The lines the run has read are looked at; the print-out is not opened again.
bool print_out_looks_modern(std::string_view opening) {
  for (int line = 0; line < 3 && !opening.empty(); ++line) {
    const std::size_t end = std::min(opening.find_first_of("\r\n"), opening.size());
    const std::string_view bytes = opening.substr(0, end);
    if (is_ingredient_heading(bytes) || is_first_run_line(bytes)) return true;
    opening.remove_prefix(std::min(end + (opening.substr(end, 2) == "\r\n" ? 2 : 1), opening.size()));
  }
  return false;
}

// The failure stop: every byte written so far goes into the results file, then the report. When
// those bytes cannot all be written, that write failure came first in the run's order (the rows
// were written before the failure was met) and is the one reported.
run_outcome stop_with_report(run_context& run, run_failure failure) {
  const bool hint = run.settings.layout == print_out_layout::classic &&
                    print_out_looks_modern(opening_lines(run.files, print_out));
  try {
    put_all_waiting_bytes(run.files);
  } catch (const run_failure& write_failure) {
    failure = write_failure;
  }
  close_all_files_quietly(run.files);
  console_line_end(run.console);
  console_write(run.console, failure_report_text(failure.number, failure.location));
  if (hint) platform::error_show(modern_layout_hint);
  return {failure.number, false};
}

}  // namespace

void write_results_table(run_files& files, text& line, case_record& record, const run_settings& settings) {
  const decimal_mark mark = settings.decimal_comma ? decimal_mark::comma : decimal_mark::point;
  float first_case_counter = 1;  // counted as every counter of the tool is
  read_every_case(files, line, record, settings.layout, [&](const case_record& read) {
    if (first_case_counter == 1) write_heading_row(files, read);
    first_case_counter = first_case_counter + 1;
    write_case_row(files, read, mark);
  });
}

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

  run_context run;
  run.settings = settings;
  try {
    try {
      extract(run);
      return {0, false};
    } catch (const run_failure& failure) {
      return stop_with_report(run, failure);
    } catch (const std::bad_alloc&) {
      return stop_with_report(run, {failure_number::out_of_memory, location_number(failure_place::run_memory)});
    }
  } catch (const run_interrupted&) {
    close_all_files_quietly(run.files);
    return {0, true};
  }
}

}  // namespace tornevix
