#include "cli/file_mode_run.hpp"

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <system_error>

#include "cli/motor_file_run.hpp"
#include "cli/print_out_list.hpp"
#include "cli/progress_display.hpp"
#include "cli/reading_messages.hpp"
#include "cli/shown_names.hpp"
#include "cli/tool_main.hpp"
#include "platform/folders.hpp"
#include "platform/named_files.hpp"
#include "platform/output_files.hpp"
#include "platform/work_pool.hpp"
#include "reading/record/failure_words.hpp"
#include "reading/record/os_failures.hpp"
#include "report/page.hpp"
#include "report/page_bounds.hpp"
#include "report/x_ingredient.hpp"
#include "table/comparison_table.hpp"
#include "table/destination.hpp"
#include "table/formats.hpp"
#include "table/motor_warnings.hpp"
#include "table/print_out_rows.hpp"
#include "table/table_merge.hpp"

namespace tornevix {

namespace {

// An output the run writes by name, with the option that names it (an empty name: not asked).
struct named_output {
  std::string_view option;
  const std::string& name;
};

// Every output the run writes by name, in the order they are checked: each check of the outputs
// goes through this list.
std::vector<named_output> named_outputs(const file_mode_settings& file_mode) {
  return {{"-o", file_mode.output}, {"--report", file_mode.report}, {"--openmotor", file_mode.openmotor}};
}

// What is wrong with an output's name by itself and against the named inputs; empty: nothing.
std::string refused_name(const named_output& output, const std::vector<std::string>& inputs) {
  const std::string& name = output.name;
  const std::string option(output.option);
  if (name.empty()) return {};
  if (platform::is_directory(name)) return option + " names a directory: " + shown_name(name);
  if (!platform::folder_of_name_exists(name))
    return option + " names a file in a folder that does not exist: " + shown_name(name);
  for (const std::string& input : inputs) {
    if (input == "-") continue;
    if (input == name || platform::same_file(input, name).value_or(false))
      return option + " names a print-out that the run reads: " + shown_name(name);
  }
  return {};
}

// Names of files to be written that would destroy what the run reads or itself: refused before
// any file is touched.
std::string refused_output(const file_mode_settings& file_mode) {
  const std::vector<named_output> outputs = named_outputs(file_mode);
  for (const named_output& output : outputs)
    if (std::string refused = refused_name(output, file_mode.inputs); !refused.empty()) return refused;
  // One file in two spellings, whether it exists yet or not (x.tsv and ./x.tsv).
  for (std::size_t first = 0; first < outputs.size(); ++first) {
    for (std::size_t second = first + 1; second < outputs.size(); ++second) {
      const std::string& a = outputs[first].name;
      const std::string& b = outputs[second].name;
      if (a.empty() || b.empty()) continue;
      if (a == b || platform::same_output(a, b).value_or(false))
        return std::string(outputs[first].option) + " and " + std::string(outputs[second].option) +
               " name the same file: " + shown_name(a);
    }
  }
  return {};
}

run_outcome stopped() { return {0, true}; }

// Whether a file begins as the tables and the report page of this tool do: a heading row whose
// first fields are SOURCE and CASE (or their keys), in TSV or CSV, a JSON Lines row, or the page.
// Such a file is an old output, whatever its rows name (a folder called "Code" gives rows whose
// lines begin as an ingredient heading line does).
bool opens_as_an_output(std::string_view first_block) {
  for (const std::string_view opening : {"SOURCE\tCASE", "SOURCE,CASE", "SOURCE;CASE", "source\tcase",
                                         "source,case", "source;case", "{\"source\":", "<!DOCTYPE html>\n"})
    if (first_block.substr(0, opening.size()) == opening) return true;
  return false;
}

// An output the walk found and left out as the run's own is refused when it holds a print-out
// (a file of the walk that the writing would replace): what ends the run then. An old table or
// page, or any other file that holds none, is replaced as ever.
std::optional<run_outcome> refused_found_output(const print_out_listing& listing,
                                                const std::vector<named_output>& outputs) {
  for (const output_found& found : listing.outputs_found) {
    const print_out_presence presence = presence_of_print_out(found.path, opens_as_an_output);
    if (presence == print_out_presence::interrupted) return stopped();
    if (presence != print_out_presence::print_out) continue;
    const named_output& output = outputs[found.output];
    tell(std::string(output.option) + " names a print-out that the run reads: " + shown_name(output.name));
    return run_outcome{refused_arguments_status, false};
  }
  return std::nullopt;
}

// Waits, when the caller leaves, for the tasks whose results it did not take (a failure or a stop
// ended its work early, or memory ran out) and that refer to what it is about to give up.
template <class Result>
class settled_on_leaving {
 public:
  settled_on_leaving(work_pool& pool, std::deque<std::future<Result>>& futures, bool take_files)
      : pool_(pool), futures_(futures), take_files_(take_files) {}
  settled_on_leaving(const settled_on_leaving&) = delete;
  settled_on_leaving& operator=(const settled_on_leaving&) = delete;
  ~settled_on_leaving() {
    for (std::future<Result>& future : futures_) pool_.settle(future, take_files_);
  }

 private:
  work_pool& pool_;
  std::deque<std::future<Result>>& futures_;
  bool take_files_;
};

// Whether the rows hold what their cases state beyond the 41 values: for the groups that show
// it, and for the motor file. (The report page alone takes what the 41 values tell.)
bool reads_details(const file_mode_settings& file_mode) {
  return needs_extras(file_mode.style) || !file_mode.openmotor.empty();
}

// Files open at once beyond the print-outs being read: the rows' scratch file, and room for what
// the system opens on its own.
constexpr std::size_t files_kept_for_the_run = 4;

// How many print-outs may be open at once. The scratch file's descriptor is kept before the
// print-outs are counted into the limit; when the limit leaves room for one file only, the
// print-outs take it and the rows stay in memory (made when the rows first go to it, the scratch
// file would take that one descriptor, and every print-out after it would fail).
std::size_t print_outs_at_once(row_spill& spill) {
  const std::size_t room = platform::files_that_may_open();
  if (room < 2) spill.do_without_file();
  return room > files_kept_for_the_run + 1 ? room - files_kept_for_the_run : 1;
}

// A folder of the walk that could not be read: its failure, with no file read.
print_out_result unreadable_folder(std::uint32_t source, platform::os_error error) {
  print_out_result result;
  result.failures.push_back(cannot_open(source, error));
  return result;
}

// Every print-out listed, read on the pool's threads, this one's included; the results stand in
// the order of the list. No more print-outs are open at a time than the open-file limit leaves
// room for, so that the limit never changes what a file gives, whatever -j asks.
std::vector<print_out_result> read_all(const std::vector<listed_print_out>& listed,
                                       const file_mode_settings& file_mode, print_out_layout layout,
                                       work_pool& pool, row_spill& spill) {
  std::vector<print_out_result> results(listed.size());
  progress_counts progress;
  progress.files_total = results.size();
  const progress_display display(progress, !file_mode.quiet);
  print_out_reading how{layout, &pool, &progress, &spill};
  how.details = reads_details(file_mode);
  if (file_mode.cases) how.cases = &*file_mode.cases;
  const std::size_t at_once = print_outs_at_once(spill);
  std::deque<std::future<print_out_result>> reading;
  std::deque<std::size_t> reading_at;  // which listed print-out each reading is
  const settled_on_leaving<print_out_result> settled(pool, reading, true);
  std::size_t submitted = 0;
  // The next print-out that needs a reading is submitted; a folder that could not be read has its
  // failure at once.
  const auto submit_next = [&] {
    for (; submitted < results.size(); ++submitted) {
      const std::size_t at = submitted;
      const auto source = static_cast<std::uint32_t>(at);
      if (listed[at].folder_error != platform::os_error::none) {
        results[at] = unreadable_folder(source, listed[at].folder_error);
        progress.files_done.fetch_add(1, std::memory_order_relaxed);
        continue;
      }
      const std::string& name = listed[at].name;
      reading.push_back(pool.submit(
          std::function<print_out_result()>([source, &name, &how] { return read_print_out(source, name, how); }),
          work_pool::task_kind::file));
      reading_at.push_back(at);
      ++submitted;
      return;
    }
  };
  while (submitted < results.size() && reading.size() < at_once) submit_next();
  while (!reading.empty()) {
    print_out_result& result = results[reading_at.front()];
    result = pool.wait(reading.front(), true);
    add_out_of_memory_failure(result, static_cast<std::uint32_t>(reading_at.front()));
    reading.pop_front();
    reading_at.pop_front();
    if (submitted < results.size()) submit_next();
  }
  return results;
}

// Each folder argument in which no print-out was found (it holds no file, or only files that hold
// none) has failure 62 of its own, listed after the files found in it: it is told, and counts in
// argument order, as a named file that holds no case does. (A named file is never skipped: an
// argument of which nothing is kept is a folder.)
void add_folders_without_print_outs(const std::vector<std::string>& arguments,
                                    std::vector<listed_print_out>& listed,
                                    std::vector<print_out_result>& results) {
  std::vector<listed_print_out> all_listed;
  std::vector<print_out_result> all_results;
  std::size_t at = 0;
  for (std::size_t argument = 0; argument < arguments.size(); ++argument) {
    bool print_out_found = false;
    for (; at < listed.size() && listed[at].argument == argument; ++at) {
      print_out_found = print_out_found || !skipped(listed[at], results[at]);
      all_listed.push_back(std::move(listed[at]));
      all_results.push_back(std::move(results[at]));
    }
    if (print_out_found) continue;
    const auto source = static_cast<std::uint32_t>(all_results.size());
    all_listed.push_back({arguments[argument], argument});
    all_results.emplace_back().failures.push_back(
        {source, failure_number::read_past_end, 0, "no print-out found in this folder", ""});
  }
  listed = std::move(all_listed);
  results = std::move(all_results);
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
  std::size_t warned = 0;        // rows with motor warnings, when they are told
  std::size_t placeholders = 0;  // of them, rows with a placeholder density
  std::size_t rows = 0;
};

struct stretch_place {
  std::size_t source;
  std::size_t first;
};
constexpr std::size_t rows_per_stretch = 256;

formatted_stretch format_stretch(const std::vector<print_out_result>& results, const merged_table& merged,
                                 const table_style& style, bool count_warnings, stretch_place place) {
  formatted_stretch out;
  std::vector<case_row> rows;
  std::vector<case_extras> extras;
  const bool with_extras = needs_extras(style) || count_warnings;
  out.error = table_rows(results, merged, place.source, place.first, rows_per_stretch, rows,
                         with_extras ? &extras : nullptr);
  out.rows = rows.size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    append_table_row(out.text, merged.table, rows[r], with_extras ? &extras[r] : nullptr, style);
    if (count_warnings && !motor_warnings(merged.table, rows[r], extras[r]).empty()) {
      ++out.warned;
      if (extras[r].placeholder_density) ++out.placeholders;
    }
  }
  return out;
}

// How the writing of the table ended, beyond what the destination tells of itself: the kept rows
// could not be read back, or a stop signal came.
struct table_writing {
  platform::os_error rows_error = platform::os_error::none;
  bool interrupted = false;
  motor_warning_count warnings;
};

// Writes the table, its rows formatted by the workers a stretch at a time and written in order;
// a stop signal ends the writing between two stretches.
table_writing write_table(const std::vector<print_out_result>& results, const merged_table& merged,
                          const table_style& style, bool count_warnings, table_destination& destination,
                          work_pool& pool) {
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
  // The stretches still being formatted when the writing ends refer to the rows: they end before
  // the rows do.
  const settled_on_leaving<formatted_stretch> settled(pool, waiting, false);
  std::size_t next = 0;
  table_writing ending;
  for (std::size_t stretch = 0; stretch < stretches.size() && destination.error() == platform::os_error::none;
       ++stretch) {
    formatted_stretch done;
    if (ahead == 0) {
      done = format_stretch(results, merged, style, count_warnings, stretches[stretch]);
    } else {
      for (; next < stretches.size() && next <= stretch + ahead; ++next) {
        const stretch_place place = stretches[next];
        waiting.push_back(
            pool.submit(std::function<formatted_stretch()>([&results, &merged, &style, count_warnings, place] {
              return format_stretch(results, merged, style, count_warnings, place);
            })));
      }
      done = pool.wait(waiting.front());
      waiting.pop_front();
    }
    if (done.error != platform::os_error::none) {
      ending.rows_error = done.error;
      break;
    }
    if (platform::break_pending()) {
      ending.interrupted = true;
      break;
    }
    destination.write(done.text);
    ending.warnings.warned += done.warned;
    ending.warnings.rows += done.rows;
    ending.warnings.placeholders += done.placeholders;
  }
  if (destination.error() == platform::os_error::interrupted) ending.interrupted = true;
  return ending;
}

// One stretch of rows read back into `table`: the rows, the note of each, and with `extras` each
// row's motor values and the extras of the first rows (as many as the page's table shows).
void keep_stretch(comparison_table& table, const std::vector<case_row>& rows,
                  std::vector<case_extras>& row_extras, bool extras, bool details) {
  table.rows.insert(table.rows.end(), rows.begin(), rows.end());
  for (std::size_t r = 0; r < rows.size(); ++r)
    table.notes.push_back(report_note(table, rows[r], details ? &row_extras[r] : nullptr));
  if (!extras) return;
  for (case_extras& one : row_extras) {
    table.motor.push_back(one.motor);
    if (table.extras.size() < report_table_rows) table.extras.push_back(std::move(one));
  }
}

// The rows of the table for the report page, read back a stretch at a time: every row (its
// charts and counts read them all), what the page tells of each (from its details where the rows
// hold them, `details`, else from its 41 values), each row's motor design values (its charts draw
// them), and the extras of the first rows only, as many as its table shows. Beyond the rows, their
// notes and their motor values it holds one stretch at a time.
platform::os_error gather_rows(const std::vector<print_out_result>& results, merged_table& merged, bool extras,
                               bool details) {
  comparison_table& table = merged.table;
  std::size_t total = 0;
  for (const print_out_result& result : results) total += result.rows.size();
  table.rows.reserve(total);
  table.notes.reserve(total);
  if (extras) table.motor.reserve(total);
  std::vector<case_row> rows;
  std::vector<case_extras> row_extras;
  for (std::size_t source = 0; source < results.size(); ++source) {
    for (std::size_t first = 0; first < results[source].rows.size(); first += rows_per_stretch) {
      const platform::os_error error = table_rows(results, merged, source, first, rows_per_stretch, rows,
                                                  extras || details ? &row_extras : nullptr);
      if (error != platform::os_error::none) return error;
      keep_stretch(table, rows, row_extras, extras, details);
    }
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

// The report page, written as the table is: through a new file that takes the old page's place
// at the commit.
void write_report(const comparison_table& table, const file_mode_settings& file_mode,
                  const std::string& x_ingredient, const std::vector<std::string>& skipped_files,
                  std::size_t skipped_count, table_destination& page) {
  std::string out;
  report_settings settings{x_ingredient, file_mode.style.numbers, file_mode.style.decimal_comma,
                           file_mode.style.groups};
  settings.skipped_files = &skipped_files;
  settings.skipped_file_count = skipped_count;
  append_html_report(out, table, settings);
  page.write(out);
}

// The run's outputs: the table's destination, and the report page's when one is asked.
struct run_outputs {
  std::unique_ptr<table_destination> table;
  std::unique_ptr<table_destination> page;
  std::unique_ptr<table_destination> motor_file;
};

// Opens the outputs, so that what can be checked before reading is (their folders, a new file
// there and a way to give it its name): a run that cannot write reads nothing. What ends the run
// when one cannot be opened.
std::optional<run_outcome> open_outputs(const file_mode_settings& file_mode, run_outputs& outputs) {
  outputs.table = destination_for(file_mode.output);
  if (outputs.table->error() != platform::os_error::none) return destination_failed(*outputs.table, "create");
  if (!file_mode.report.empty()) {
    outputs.page = destination_for(file_mode.report);
    if (outputs.page->error() != platform::os_error::none) return destination_failed(*outputs.page, "create");
  }
  if (!file_mode.openmotor.empty()) {
    outputs.motor_file = destination_for(file_mode.openmotor);
    if (outputs.motor_file->error() != platform::os_error::none)
      return destination_failed(*outputs.motor_file, "create");
  }
  return std::nullopt;
}

// The ingredient --report-x names, known once every column is: a name that names none, or more
// than one, is told with the names it could be, and ends the run (nullopt) before anything is
// written.
std::optional<std::string> report_x_ingredient(const file_mode_settings& file_mode, const merged_table& merged) {
  if (file_mode.report_x.empty()) return std::string();
  const x_ingredient_choice choice = choose_x_ingredient(file_mode.report_x, merged.table.ingredient_columns);
  if (choice.failure != x_ingredient_failure::none) {
    tell("--report-x=" + shown_name(file_mode.report_x) + ": " + x_ingredient_failure_words(choice, shown_name));
    return std::nullopt;
  }
  return merged.table.ingredient_columns[choice.column];
}

// The ingredient columns --oxidizer names, known once every column is, marked in the table: each
// name is matched as --report-x matches its ingredient (every column of that heading is an
// oxidizer). A name that names none, or more than one, is told with the names it could be, and
// ends the run (false) before anything is written.
bool mark_oxidizers(const file_mode_settings& file_mode, comparison_table& table) {
  if (file_mode.oxidizers.empty()) return true;
  const auto trimmed = [](std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
  };
  table.oxidizer_columns.assign(table.ingredient_columns.size(), false);
  for (const std::string& name : file_mode.oxidizers) {
    const x_ingredient_choice choice = choose_x_ingredient(name, table.ingredient_columns);
    if (choice.failure != x_ingredient_failure::none) {
      tell("--oxidizer=" + shown_name(name) + ": " + x_ingredient_failure_words(choice, shown_name));
      return false;
    }
    const std::string_view chosen = trimmed(table.ingredient_columns[choice.column]);
    for (std::size_t column = 0; column < table.ingredient_columns.size(); ++column)
      if (trimmed(table.ingredient_columns[column]) == chosen) table.oxidizer_columns[column] = true;
  }
  return true;
}

// "tornevix: 4 cases from 2 print-outs, 1 failure, no warnings; 6 files skipped (no print-out)":
// the line that ends a run on a terminal. A print-out counts when it gave a case.
std::string summary_line(const table_print_outs& kept, const comparison_table& table, std::size_t skipped_count) {
  std::size_t cases = 0;
  std::size_t print_outs = 0;
  std::size_t warnings = 0;
  for (const print_out_result& result : kept.results) {
    cases += result.rows.size();
    if (!result.rows.empty()) ++print_outs;
    if (result.not_read) ++warnings;
  }
  const auto counted = [](std::size_t count, std::string_view one, std::string_view many) {
    return (count == 0 ? std::string("no") : std::to_string(count)).append(" ").append(count == 1 ? one : many);
  };
  std::string line = counted(cases, "case", "cases");
  line.append(" from ").append(counted(print_outs, "print-out", "print-outs"));
  line.append(", ").append(counted(table.failures.size(), "failure", "failures"));
  line.append(", ").append(counted(warnings, "warning", "warnings"));
  if (skipped_count != 0)
    line.append("; ").append(counted(skipped_count, "file", "files")).append(" skipped (no print-out)");
  return line;
}

// The report page from every row; what ends the run when it cannot be written.
std::optional<run_outcome> write_page(const std::vector<print_out_result>& results, merged_table& merged,
                                      const file_mode_settings& file_mode, const std::string& x_ingredient,
                                      const std::vector<std::string>& skipped_files, std::size_t skipped_count,
                                      table_destination& page) {
  if (const platform::os_error error =
          gather_rows(results, merged, needs_extras(file_mode.style), reads_details(file_mode));
      error != platform::os_error::none)
    return rows_lost(error);
  if (platform::break_pending()) return stopped();
  write_report(merged.table, file_mode, x_ingredient, skipped_files, skipped_count, page);
  if (page.error() != platform::os_error::none) return destination_failed(page, "write");
  return std::nullopt;
}

// The table and the page take their old files' places together, or neither does; what ends the
// run when they do not.
std::optional<run_outcome> commit_outputs(const file_mode_settings& file_mode, const run_outputs& outputs) {
  std::vector<table_destination*> named;
  if (!file_mode.output.empty()) named.push_back(outputs.table.get());
  if (outputs.page) named.push_back(outputs.page.get());
  if (outputs.motor_file) named.push_back(outputs.motor_file.get());
  const commit_outcome committed = commit_together(named);
  if (committed.interrupted) return stopped();
  if (committed.failed != nullptr) return destination_failed(*committed.failed, "write");
  return std::nullopt;
}

// What the run resolves once every print-out is read, for the motor group and the motor file:
// the numbers of --cases, the ingredients of --density, and the motor file, written to its
// destination. What ends the run when one is refused or the file cannot be written.
std::optional<run_outcome> motor_choices(const std::vector<print_out_result>& results, merged_table& merged,
                                         const file_mode_settings& file_mode, const run_outputs& outputs,
                                         std::optional<motor_file_plan>& motor_file) {
  for (const std::string& refused :
       {refused_case_numbers(file_mode, results), settle_given_densities(file_mode, merged)}) {
    if (refused.empty()) continue;
    tell(refused);
    return run_outcome{refused_arguments_status, false};
  }
  if (!outputs.motor_file) return std::nullopt;
  std::vector<std::string> refusal;
  platform::os_error rows_error = platform::os_error::none;
  motor_file = plan_motor_file(results, merged, file_mode, refusal, rows_error);
  if (rows_error != platform::os_error::none) return rows_lost(rows_error);
  if (!motor_file) {
    for (const std::string& line : refusal) tell(line);
    return run_outcome{refused_arguments_status, false};
  }
  outputs.motor_file->write(motor_file->bytes);
  if (outputs.motor_file->error() != platform::os_error::none)
    return destination_failed(*outputs.motor_file, "write");
  return std::nullopt;
}

// The files the walks skipped, for the page's list of the files read (as many as it lists).
struct skipped_files {
  std::vector<std::string> names;
  std::size_t count = 0;
};

skipped_files skipped_of(const std::vector<listed_print_out>& listed, const std::vector<print_out_result>& read) {
  skipped_files found;
  for (std::size_t at = 0; at < listed.size(); ++at) {
    if (!skipped(listed[at], read[at])) continue;
    if (++found.count <= listed_files) found.names.push_back(listed[at].name);
  }
  return found;
}

// The lines told once the outputs are committed: the motor file's, the count of the cases with
// warnings (`warnings`, where they are counted), and the summary of the run on a terminal.
std::string lines_after_commit(const std::optional<motor_file_plan>& motor_file,
                               const motor_warning_count* warnings, const file_mode_settings& file_mode,
                               const table_print_outs& kept, const comparison_table& table,
                               std::size_t skipped_count) {
  std::string lines;
  const auto add = [&lines](std::string_view line) { lines.append("tornevix: ").append(line).append("\n"); };
  if (motor_file)
    for (const std::string& line : motor_file->lines) add(line);
  if (warnings != nullptr && warnings->warned > 0) add(motor_warnings_line(*warnings, file_mode.style));
  if (!file_mode.quiet && platform::error_is_terminal()) add(summary_line(kept, table, skipped_count));
  return lines;
}

// The run, once the output names are known to be sound.
run_outcome run_checked(const run_settings& settings, const file_mode_settings& file_mode,
                        std::size_t rows_in_memory) {
  // The walk comes before the outputs are made, so that it never meets one of their new files.
  const std::vector<named_output> named = named_outputs(file_mode);
  std::vector<std::string> output_names;
  output_names.reserve(named.size());
  for (const named_output& output : named) output_names.push_back(output.name);
  print_out_listing listing = list_print_outs(file_mode.inputs, output_names);
  if (const std::optional<run_outcome> refused = refused_found_output(listing, named)) return *refused;
  run_outputs outputs;
  if (const std::optional<run_outcome> failed = open_outputs(file_mode, outputs)) return *failed;
  table_destination& table = *outputs.table;

  const unsigned jobs = settings.jobs != 0 ? settings.jobs : platform::usable_cores();
  // The files, the batches of large print-outs and the stretches of the table's rows share one
  // pool: at most `jobs` threads in all.
  work_pool pool(jobs);
  row_spill spill(rows_in_memory);
  std::vector<print_out_result> read = read_all(listing.listed, file_mode, settings.layout, pool, spill);
  // A stop signal ends the run wherever it came before the commit: a reader that met the end of
  // its input at the same moment does not make the run go on.
  if (platform::break_pending() ||
      std::any_of(read.begin(), read.end(), [](const print_out_result& r) { return r.interrupted; }))
    return stopped();
  std::vector<listed_print_out> listed = std::move(listing.listed);
  add_folders_without_print_outs(file_mode.inputs, listed, read);
  tell_reading(file_mode.inputs, listed, read, file_mode.verbose);
  const skipped_files skipped_by_walks = skipped_of(listed, read);
  const std::vector<std::string>& skipped_names = skipped_by_walks.names;
  const std::size_t skipped_count = skipped_by_walks.count;
  const table_print_outs kept = kept_of(listed, std::move(read));
  const std::vector<print_out_result>& results = kept.results;
  merged_table merged = merge_print_outs(kept.names, results);
  const std::optional<std::string> x_ingredient = report_x_ingredient(file_mode, merged);
  if (!x_ingredient || !mark_oxidizers(file_mode, merged.table)) return {refused_arguments_status, false};
  std::optional<motor_file_plan> motor_file;
  if (const std::optional<run_outcome> failed = motor_choices(results, merged, file_mode, outputs, motor_file))
    return *failed;

  // The motor group's warnings are counted on standard error where it or the motor file is asked;
  // the report page shows its own.
  const bool count_warnings = has_group(file_mode.style, column_group::motor) || !file_mode.openmotor.empty();
  const table_writing writing = write_table(results, merged, file_mode.style, count_warnings, table, pool);
  if (writing.interrupted) return stopped();
  if (writing.rows_error != platform::os_error::none) return rows_lost(writing.rows_error);
  // The reader of standard output went away: the table ends there, quietly, and the page is
  // still written.
  const bool reader_gone = table.error() == platform::os_error::broken_pipe;
  if (table.error() != platform::os_error::none && !reader_gone) return destination_failed(table, "write");
  if (outputs.page) {
    if (const std::optional<run_outcome> failed =
            write_page(results, merged, file_mode, *x_ingredient, skipped_names, skipped_count, *outputs.page))
      return *failed;
  }
  // What is told once the outputs are committed is made before: nothing after the commit can run
  // out of memory and tell a failure of outputs that were written.
  const std::string told_after_commit = lines_after_commit(
      motor_file, count_warnings ? &writing.warnings : nullptr, file_mode, kept, merged.table, skipped_count);
  if (const std::optional<run_outcome> failed = commit_outputs(file_mode, outputs)) return *failed;
  if (reader_gone) return {0, false};
  platform::error_show(told_after_commit);
  const std::vector<source_failure>& failures = merged.table.failures;
  return {failures.empty() ? 0 : number_of(failures.front().number), false};
}

}  // namespace

run_outcome run_file_mode(const run_settings& settings, const file_mode_settings& file_mode,
                          std::size_t rows_in_memory) {
  for (const std::string& refused : {refused_output(file_mode), refused_burn_rates(file_mode)}) {
    if (refused.empty()) continue;
    tell(refused);
    return {refused_arguments_status, false};
  }
  platform::watch_break_key();
  // A reader of the table that goes away ends the run quietly, whatever SIGPIPE was set to.
  platform::take_broken_pipes_as_failures();
  // Nothing escapes the run: running out of memory anywhere in it, or a thread that cannot be
  // had, ends it with failure 7 in words, every output left as it was.
  try {
    return run_checked(settings, file_mode, rows_in_memory);
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
  }
  // Memory ran out: a stop signal that came meanwhile still ends the run by that signal.
  if (platform::break_pending()) return {0, true};
  return {tell_out_of_memory(), false};
}

int tell_out_of_memory() noexcept {
  static_assert(number_of(failure_number::out_of_memory) == 7);
  platform::error_show("tornevix: ");
  platform::error_show(failure_number_words(failure_number::out_of_memory));
  platform::error_show(" (failure 7)\n");
  return number_of(failure_number::out_of_memory);
}

}  // namespace tornevix
