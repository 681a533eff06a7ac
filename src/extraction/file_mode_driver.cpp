#include "extraction/file_mode_driver.hpp"

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "conventions/os_failures.hpp"
#include "extraction/comparison_table.hpp"
#include "extraction/html_report.hpp"
#include "extraction/print_out_reading.hpp"
#include "extraction/table_destination.hpp"
#include "extraction/table_formats.hpp"
#include "platform/named_files.hpp"

namespace tornevix {

namespace {

void tell(std::string_view line) { platform::error_show("tornevix: " + std::string(line) + "\n"); }

std::string failure_line(const comparison_table& table, const source_failure& failure) {
  std::string line = table.sources[failure.source] + ":";
  if (failure.line != 0) line += std::to_string(failure.line) + ":";
  return line + " " + failure.words + " (failure " + std::to_string(failure.number) + ")";
}

// Names of files to be written that would destroy what the run reads or itself: refused before
// any file is touched.
std::string refused_output(const file_mode_settings& file_mode) {
  const auto check = [&](const std::string& name, std::string_view option) -> std::string {
    if (name.empty()) return {};
    if (platform::is_directory(name)) return std::string(option) + " names a directory: " + name;
    for (const std::string& input : file_mode.inputs) {
      if (input == "-") continue;
      if (input == name || platform::same_file(input, name).value_or(false))
        return std::string(option) + " names a print-out that the run reads: " + name;
    }
    return {};
  };
  std::string refused = check(file_mode.output, "-o");
  if (refused.empty()) refused = check(file_mode.report, "--report");
  if (refused.empty() && !file_mode.output.empty() &&
      (file_mode.output == file_mode.report ||
       platform::same_file(file_mode.output, file_mode.report).value_or(false)))
    refused = "-o and --report name the same file: " + file_mode.output;
  return refused;
}

// Every print-out read, `jobs` at a time; the results stand in argument order.
std::vector<print_out_result> read_all(const file_mode_settings& file_mode, print_out_layout layout,
                                       unsigned jobs, batch_workers* batch_readers) {
  std::vector<print_out_result> results(file_mode.inputs.size());
  progress_counts progress;
  progress.files_total = results.size();
  const progress_display display(progress);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t at = next++; at < results.size(); at = next++)
      results[at] =
          read_print_out(static_cast<std::uint32_t>(at), file_mode.inputs[at], layout, batch_readers, &progress);
  };
  const std::size_t threads = std::min<std::size_t>(jobs, results.size());
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  return results;
}

// The columns of all print-outs in order of first appearance; each row's columns renumbered.
comparison_table merge(const file_mode_settings& file_mode, std::vector<print_out_result>& results) {
  comparison_table table;
  table.sources = file_mode.inputs;
  std::map<std::pair<std::string, std::uint32_t>, std::uint32_t> by_name;
  std::size_t row_count = 0;
  for (const print_out_result& result : results) row_count += result.rows.size();
  for (print_out_result& result : results) {
    std::vector<std::uint32_t> global(result.columns.size());
    for (std::size_t c = 0; c < result.columns.size(); ++c) {
      const ingredient_column& column = result.columns[c];
      const auto [found, added] = by_name.try_emplace(
          {column.name, column.occurrence}, static_cast<std::uint32_t>(table.ingredient_columns.size()));
      if (added) table.ingredient_columns.push_back(column.name);
      global[c] = found->second;
    }
    for (case_row& row : result.rows)
      for (std::size_t i = 0; i < row.ingredient_count; ++i) row.columns[i] = global[row.columns[i]];
    if (result.rows.size() == row_count) {
      table.rows = std::move(result.rows);  // the rows of one print-out are not copied
    } else {
      table.rows.reserve(row_count);
      table.rows.insert(table.rows.end(), result.rows.begin(), result.rows.end());
    }
    result.rows = {};
    if (result.failure) table.failures.push_back(*result.failure);
  }
  return table;
}

// Writes the table; false when the destination failed (told on standard error).
// The rows from `first`, up to `count` of them, as the format writes them.
std::string formatted_rows(const comparison_table& table, const table_style& style, std::size_t first,
                           std::size_t count) {
  std::string out;
  const std::size_t end = std::min(table.rows.size(), first + count);
  for (std::size_t at = first; at < end; ++at) append_table_row(out, table, table.rows[at], style);
  return out;
}

// Writes the table, its rows formatted by the workers a stretch at a time and written in order;
// false when the destination failed (told on standard error).
bool write_table(const comparison_table& table, const table_style& style, table_destination& destination,
                 batch_workers* workers) {
  constexpr std::size_t rows_per_stretch = 256;
  std::string heading;
  append_table_heading(heading, table, style);
  destination.write(heading);
  const std::size_t stretches = (table.rows.size() + rows_per_stretch - 1) / rows_per_stretch;
  const std::size_t ahead = workers != nullptr ? std::size_t{2} * workers->size() : 0;
  std::deque<std::future<std::string>> waiting;
  std::size_t next = 0;
  for (std::size_t stretch = 0; stretch < stretches && destination.error() == platform::os_error::none;
       ++stretch) {
    if (workers == nullptr) {
      destination.write(formatted_rows(table, style, stretch * rows_per_stretch, rows_per_stretch));
      continue;
    }
    for (; next < stretches && next <= stretch + ahead; ++next) {
      const std::size_t first = next * rows_per_stretch;
      waiting.push_back(workers->submit(std::function<std::string()>(
          [&table, &style, first] { return formatted_rows(table, style, first, rows_per_stretch); })));
    }
    destination.write(waiting.front().get());
    waiting.pop_front();
  }
  // The stretches still being formatted refer to the table: they end before it does.
  for (std::future<std::string>& stretch : waiting) stretch.wait();
  return destination.finish() == platform::os_error::none;
}

// What the user is told when a destination failed, and the status it gives; 0 for a quiet end.
run_outcome destination_failed(const table_destination& destination, std::string_view doing) {
  const platform::os_error error = destination.error();
  if (error == platform::os_error::broken_pipe) return {0, false};  // the reader went away: a quiet end
  if (error == platform::os_error::interrupted) return {0, true};
  const int number = failure_number_for(error, file_use::writing);
  tell(destination.shown_name() + ": cannot " + std::string(doing) + ": " + std::string(os_error_words(error)) +
       " (failure " + std::to_string(number) + ")");
  return {number, false};
}

std::unique_ptr<table_destination> destination_for(const std::string& name) {
  return name.empty() ? std::make_unique<table_destination>() : std::make_unique<table_destination>(name);
}

// The report page, written as the table is: through a temporary file that replaces the old page.
bool write_report(const comparison_table& table, const file_mode_settings& file_mode, table_destination& page) {
  std::string out;
  append_html_report(out, table, {file_mode.report_x, file_mode.style.numbers, file_mode.style.decimal_comma});
  page.write(out);
  return page.finish() == platform::os_error::none;
}

}  // namespace

run_outcome run_file_mode(const run_settings& settings, const file_mode_settings& file_mode) {
  if (const std::string refused = refused_output(file_mode); !refused.empty()) {
    tell(refused);
    return {refused_arguments_status, false};
  }
  platform::watch_break_key();
  const unsigned jobs = settings.jobs != 0 ? settings.jobs : platform::usable_cores();

  // The batches of large print-outs and the stretches of the table's rows go to one pool.
  std::optional<batch_workers> pool;
  if (jobs > 1) pool.emplace(jobs);
  batch_workers* const workers = pool ? &*pool : nullptr;
  std::vector<print_out_result> results = read_all(file_mode, settings.layout, jobs, workers);
  if (std::any_of(results.begin(), results.end(), [](const print_out_result& r) { return r.interrupted; }))
    return {0, true};
  const comparison_table table = merge(file_mode, results);
  for (const source_failure& failure : table.failures) tell(failure_line(table, failure));

  // Both files are made before either is written, so that a report that cannot be made leaves
  // the table's old file as it was too.
  const auto destination = destination_for(file_mode.output);
  if (destination->error() != platform::os_error::none) return destination_failed(*destination, "create");
  std::unique_ptr<table_destination> page;
  if (!file_mode.report.empty()) {
    page = destination_for(file_mode.report);
    if (page->error() != platform::os_error::none) return destination_failed(*page, "create");
  }
  if (!write_table(table, file_mode.style, *destination, workers))
    return destination_failed(*destination, "write");
  if (page && !write_report(table, file_mode, *page)) return destination_failed(*page, "write");
  return {table.failures.empty() ? 0 : table.failures.front().number, false};
}

}  // namespace tornevix
