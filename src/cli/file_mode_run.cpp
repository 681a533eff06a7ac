#include "cli/file_mode_run.hpp"

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <system_error>

#include "cli/print_out_list.hpp"
#include "cli/progress_display.hpp"
#include "cli/reading_messages.hpp"
#include "cli/shown_names.hpp"
#include "platform/folders.hpp"
#include "platform/named_files.hpp"
#include "platform/work_pool.hpp"
#include "reading/failure_words.hpp"
#include "reading/os_failures.hpp"
#include "report/page.hpp"
#include "report/x_ingredient.hpp"
#include "table/comparison_table.hpp"
#include "table/destination.hpp"
#include "table/formats.hpp"
#include "table/print_out_rows.hpp"
#include "table/table_merge.hpp"

namespace tornevix {

namespace {

// Names of files to be written that would destroy what the run reads or itself: refused before
// any file is touched.
std::string refused_output(const file_mode_settings& file_mode) {
  const auto check = [&](const std::string& name, std::string_view option) -> std::string {
    if (name.empty()) return {};
    if (platform::is_directory(name)) return std::string(option) + " names a directory: " + shown_name(name);
    if (!platform::folder_of_name_exists(name))
      return std::string(option) + " names a file in a folder that does not exist: " + shown_name(name);
    for (const std::string& input : file_mode.inputs) {
      if (input == "-") continue;
      if (input == name || platform::same_file(input, name).value_or(false))
        return std::string(option) + " names a print-out that the run reads: " + shown_name(name);
    }
    return {};
  };
  std::string refused = check(file_mode.output, "-o");
  if (refused.empty()) refused = check(file_mode.report, "--report");
  if (refused.empty() && !file_mode.output.empty() &&
      (file_mode.output == file_mode.report ||
       platform::same_file(file_mode.output, file_mode.report).value_or(false)))
    refused = "-o and --report name the same file: " + shown_name(file_mode.output);
  return refused;
}

// A folder of the walk that could not be read: its failure, with no file read.
print_out_result unreadable_folder(std::uint32_t source, platform::os_error error) {
  print_out_result result;
  result.failures.push_back(source_failure{source, failure_number_for(error, file_use::reading), 0,
                                           "cannot open: " + std::string(os_error_words(error))});
  return result;
}

// Every print-out listed, read on the pool's threads, this one's included; the results stand in
// the order of the list.
std::vector<print_out_result> read_all(const std::vector<listed_print_out>& listed,
                                       const file_mode_settings& file_mode, print_out_layout layout,
                                       work_pool& pool, row_spill& spill) {
  std::vector<print_out_result> results(listed.size());
  progress_counts progress;
  progress.files_total = results.size();
  const progress_display display(progress);
  print_out_reading how{layout, &pool, &progress, &spill};
  how.details = needs_extras(file_mode.style);
  std::vector<std::optional<std::future<print_out_result>>> reading(results.size());
  for (std::size_t at = 0; at < results.size(); ++at) {
    const auto source = static_cast<std::uint32_t>(at);
    if (listed[at].folder_error != platform::os_error::none) {
      results[at] = unreadable_folder(source, listed[at].folder_error);
      progress.files_done.fetch_add(1, std::memory_order_relaxed);
      continue;
    }
    const std::string& name = listed[at].name;
    reading[at] = pool.submit(
        std::function<print_out_result()>([source, &name, &how] { return read_print_out(source, name, how); }),
        work_pool::task_kind::file);
  }
  for (std::size_t at = 0; at < results.size(); ++at)
    if (reading[at]) results[at] = pool.wait(*reading[at], true);
  return results;
}

// The print-outs of the table: those listed less those skipped, with their names.
struct table_print_outs {
  std::vector<std::string> names;
  std::vector<print_out_result> results;
};

table_print_outs kept_of(const std::vector<listed_print_out>& listed, std::vector<print_out_result>&& results) {
  table_print_outs kept;
  for (std::size_t at = 0; at < results.size(); ++at) {
    if (skipped(listed[at], results[at])) continue;
    kept.names.push_back(listed[at].name);
    kept.results.push_back(std::move(results[at]));
  }
  return kept;
}

// A stretch of the table's rows as the format writes them, or why its rows could not be had.
struct formatted_stretch {
  std::string text;
  platform::os_error error = platform::os_error::none;
};

struct stretch_place {
  std::size_t source;
  std::size_t first;
};
constexpr std::size_t rows_per_stretch = 256;

formatted_stretch format_stretch(const std::vector<print_out_result>& results, const merged_table& merged,
                                 const table_style& style, stretch_place place) {
  formatted_stretch out;
  std::vector<case_row> rows;
  std::vector<case_extras> extras;
  const bool with_extras = needs_extras(style);
  out.error = table_rows(results, merged, place.source, place.first, rows_per_stretch, rows,
                         with_extras ? &extras : nullptr);
  for (std::size_t r = 0; r < rows.size(); ++r)
    append_table_row(out.text, merged.table, rows[r], with_extras ? &extras[r] : nullptr, style);
  return out;
}

// How the writing of the table ended: the destination failed (its error is the destination's),
// or the kept rows could not be read back.
struct table_writing {
  bool destination_failed = false;
  platform::os_error rows_error = platform::os_error::none;
};

// Writes the table, its rows formatted by the workers a stretch at a time and written in order.
table_writing write_table(const std::vector<print_out_result>& results, const merged_table& merged,
                          const table_style& style, table_destination& destination, work_pool& pool) {
  std::string heading;
  append_table_heading(heading, merged.table, style);
  destination.write(heading);
  std::vector<stretch_place> stretches;
  for (std::size_t source = 0; source < results.size(); ++source)
    for (std::size_t first = 0; first < results[source].rows.size(); first += rows_per_stretch)
      stretches.push_back({source, first});
  // Stretches formatted ahead of the one being written: enough to keep the workers busy, and few
  // enough that the memory they take stays small with any number of workers.
  constexpr std::size_t most_ahead = 24;
  const std::size_t ahead = pool.size() > 1 ? std::min(most_ahead, std::size_t{2} * pool.size()) : 0;
  std::deque<std::future<formatted_stretch>> waiting;
  std::size_t next = 0;
  table_writing ending;
  for (std::size_t stretch = 0; stretch < stretches.size() && destination.error() == platform::os_error::none;
       ++stretch) {
    formatted_stretch done;
    if (ahead == 0) {
      done = format_stretch(results, merged, style, stretches[stretch]);
    } else {
      for (; next < stretches.size() && next <= stretch + ahead; ++next) {
        const stretch_place place = stretches[next];
        waiting.push_back(pool.submit(std::function<formatted_stretch()>(
            [&results, &merged, &style, place] { return format_stretch(results, merged, style, place); })));
      }
      done = pool.wait(waiting.front());
      waiting.pop_front();
    }
    if (done.error != platform::os_error::none) {
      ending.rows_error = done.error;
      break;
    }
    destination.write(done.text);
  }
  // The stretches still being formatted refer to the rows: they end before the rows do.
  for (std::future<formatted_stretch>& stretch : waiting) pool.wait(stretch);
  if (ending.rows_error == platform::os_error::none)
    ending.destination_failed = destination.finish() != platform::os_error::none;
  return ending;
}

// Every row of the table, for the report page, which shows them all at once.
platform::os_error gather_rows(const std::vector<print_out_result>& results, merged_table& merged, bool extras) {
  std::vector<case_row> rows;
  std::vector<case_extras> row_extras;
  for (std::size_t source = 0; source < results.size(); ++source) {
    const platform::os_error error =
        table_rows(results, merged, source, 0, results[source].rows.size(), rows, extras ? &row_extras : nullptr);
    if (error != platform::os_error::none) return error;
    merged.table.rows.insert(merged.table.rows.end(), rows.begin(), rows.end());
    merged.table.extras.insert(merged.table.extras.end(), row_extras.begin(), row_extras.end());
  }
  return platform::os_error::none;
}

// The rows kept for the table could not be read back from the scratch file.
run_outcome rows_lost(platform::os_error error) {
  const failure_number number = failure_number_for(error, file_use::reading);
  tell("the scratch file of the table's rows: cannot read: " + std::string(os_error_words(error)) + " (failure " +
       std::to_string(number_of(number)) + ")");
  return {number_of(number), false};
}

// What the user is told when a destination failed, and the status it gives; 0 for a quiet end.
run_outcome destination_failed(const table_destination& destination, std::string_view doing) {
  const platform::os_error error = destination.error();
  if (error == platform::os_error::broken_pipe) return {0, false};  // the reader went away: a quiet end
  if (error == platform::os_error::interrupted) return {0, true};
  const failure_number number = failure_number_for(error, file_use::writing);
  tell(shown_name(destination.shown_name()) + ": cannot " + std::string(doing) + ": " +
       std::string(os_error_words(error)) + " (failure " + std::to_string(number_of(number)) + ")");
  return {number_of(number), false};
}

std::unique_ptr<table_destination> destination_for(const std::string& name) {
  return name.empty() ? std::make_unique<table_destination>() : std::make_unique<table_destination>(name);
}

// The report page, written as the table is: through a temporary file that replaces the old page.
bool write_report(const comparison_table& table, const file_mode_settings& file_mode,
                  const std::string& x_ingredient, table_destination& page) {
  std::string out;
  append_html_report(
      out, table, {x_ingredient, file_mode.style.numbers, file_mode.style.decimal_comma, file_mode.style.groups});
  page.write(out);
  return page.finish() == platform::os_error::none;
}

// The run, once the output names are known to be sound.
run_outcome run_checked(const run_settings& settings, const file_mode_settings& file_mode) {
  const unsigned jobs = settings.jobs != 0 ? settings.jobs : platform::usable_cores();
  // The files, the batches of large print-outs and the stretches of the table's rows share one
  // pool: at most `jobs` threads in all.
  work_pool pool(jobs);
  row_spill spill;
  const std::vector<listed_print_out> listed =
      list_print_outs(file_mode.inputs, {file_mode.output, file_mode.report});
  std::vector<print_out_result> read = read_all(listed, file_mode, settings.layout, pool, spill);
  if (std::any_of(read.begin(), read.end(), [](const print_out_result& r) { return r.interrupted; }))
    return {0, true};
  tell_reading(file_mode.inputs, listed, read, file_mode.verbose);
  const table_print_outs kept = kept_of(listed, std::move(read));
  const std::vector<print_out_result>& results = kept.results;
  merged_table merged = merge_print_outs(kept.names, results);

  // The ingredient --report-x names, known once every column is: a name that names none, or more
  // than one, is told with the names it could be, and nothing is written.
  std::string x_ingredient;
  if (!file_mode.report_x.empty()) {
    const x_ingredient_choice choice = choose_x_ingredient(file_mode.report_x, merged.table.ingredient_columns);
    if (choice.failure != x_ingredient_failure::none) {
      tell("--report-x=" + file_mode.report_x + ": " + x_ingredient_failure_words(choice));
      return {refused_arguments_status, false};
    }
    x_ingredient = merged.table.ingredient_columns[choice.column];
  }

  // Both files are made before either is written, so that a report that cannot be made leaves
  // the table's old file as it was too.
  const auto destination = destination_for(file_mode.output);
  if (destination->error() != platform::os_error::none) return destination_failed(*destination, "create");
  std::unique_ptr<table_destination> page;
  if (!file_mode.report.empty()) {
    page = destination_for(file_mode.report);
    if (page->error() != platform::os_error::none) return destination_failed(*page, "create");
  }
  const table_writing writing = write_table(results, merged, file_mode.style, *destination, pool);
  if (writing.rows_error != platform::os_error::none) return rows_lost(writing.rows_error);
  if (writing.destination_failed) return destination_failed(*destination, "write");
  if (page) {
    if (const platform::os_error error = gather_rows(results, merged, needs_extras(file_mode.style));
        error != platform::os_error::none)
      return rows_lost(error);
    if (!write_report(merged.table, file_mode, x_ingredient, *page)) return destination_failed(*page, "write");
  }
  const std::vector<source_failure>& failures = merged.table.failures;
  return {failures.empty() ? 0 : number_of(failures.front().number), false};
}

}  // namespace

run_outcome run_file_mode(const run_settings& settings, const file_mode_settings& file_mode) {
  if (const std::string refused = refused_output(file_mode); !refused.empty()) {
    tell(refused);
    return {refused_arguments_status, false};
  }
  platform::watch_break_key();
  // Nothing escapes the run: running out of memory anywhere in it, or a thread that cannot be
  // had, ends it with failure 7 in words.
  try {
    return run_checked(settings, file_mode);
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
  }
  tell(std::string(failure_number_words(failure_number::out_of_memory)) + " (failure " +
       std::to_string(number_of(failure_number::out_of_memory)) + ")");
  return {number_of(failure_number::out_of_memory), false};
}

}  // namespace tornevix
