#include "table/print_out_rows.hpp"

#include <algorithm>
#include <new>

#include "reading/failure_words.hpp"
#include "reading/os_failures.hpp"
#include "reading/modern_batches.hpp"
#include "reading/case_failure_words.hpp"
#include "reading/case_passes.hpp"
#include "table/case_rows.hpp"
#include "platform/named_files.hpp"

namespace tornevix {

namespace {

constexpr int print_out = 1;

// The failure of the case after `rows_read` complete ones, with the line it was met on.
source_failure failure_in_case(std::uint32_t source, const run_failure& failure, const run_files& files,
                               const case_record& record, std::uint64_t case_start_line, std::size_t rows_read) {
  if (rows_read == 0 && failure.number == failure_number::read_past_end &&
      (static_cast<failure_place>(failure.location) == failure_place::discard_first_line ||
       static_cast<failure_place>(failure.location) == failure_place::search_case_heading))
    return no_case_found(source);
  std::uint64_t line = last_line_number(files, print_out);
  // The classic rules decode the amounts after the whole list: the line is the ingredient's own.
  if (static_cast<failure_place>(failure.location) == failure_place::decode_ingredient_amount &&
      failure.count > 0)
    line = record.ingredient_line_numbers[static_cast<std::size_t>(failure.count)];
  const std::uint64_t cut = last_cut_line_number(files, print_out);
  const case_failure_context context{rows_read + 1, cut >= case_start_line ? cut : 0};
  return {source, failure.number, line, case_failure_words(failure, context)};
}

}  // namespace

namespace {

// Whether a line of these bytes (split at CR or LF) passes `test`.
template <class Test>
bool any_line(std::string_view bytes, Test&& test) {
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    if (test(bytes.substr(0, end))) return true;
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  return false;
}

// The layout `automatic` finds in the first bytes, or nullopt when they are no print-out's: no
// ingredient heading line and no "THE MOL" line of the classic layout, or a NUL byte (binary).
std::optional<print_out_layout> layout_found(std::string_view first_bytes) {
  if (looks_like_todays_layout(first_bytes)) return print_out_layout::modern;
  if (first_bytes.find('\0') != std::string_view::npos) return std::nullopt;
  if (any_line(first_bytes, [](std::string_view line) { return begins_with(line, "THE MOL"); }))
    return print_out_layout::classic;
  return std::nullopt;
}

}  // namespace

bool looks_like_todays_layout(std::string_view first_bytes) {
  return any_line(first_bytes, [](std::string_view line) { return is_ingredient_heading(line); });
}

namespace {

// Runs `read` as read_guarded does, the failure being that of the case after the rows read so
// far, with the line it was met on.
template <class Read>
void guarded(print_out_result& result, std::uint32_t source, const run_files& files, const case_record& record,
             const std::uint64_t& case_start_line, Read&& read) {
  read_guarded(result, source, read, [&](const run_failure& failure) {
    return failure_in_case(source, failure, files, record, case_start_line, result.rows.size());
  });
}

}  // namespace

print_out_result read_cases(run_files& files, std::uint32_t source, print_out_layout layout,
                            batch_workers* workers, row_spill* spill) {
  if (layout == print_out_layout::automatic) {
    const std::optional<print_out_layout> found = layout_found(first_block(files, print_out));
    if (!found) {
      print_out_result result;
      result.failure = no_case_found(source);
      return result;
    }
    layout = *found;
  }
  // Today's print-outs are read in batches, spread over the workers. With no workers too: one
  // pass from the start could differ where the text store runs out (it keeps the earlier cases'
  // texts), and -j 1 must give what any -j gives.
  if (layout == print_out_layout::modern) return read_modern_in_batches(files, source, workers, spill);
  print_out_result result;
  result.rows = row_sequence(spill);
  text line;
  case_record record;
  column_keeper keeper{result.columns};
  std::uint64_t case_start_line = 1;
  guarded(result, source, files, record, case_start_line, [&] {
    read_every_case(files, line, record, layout, [&](const case_record& read) {
      case_row& row = result.rows.emplace_back();
      row.source = source;
      row.case_number = static_cast<std::uint32_t>(result.rows.size());
      keeper.place(read, row);
      fill_values(read, row);
      case_start_line = last_line_number(files, print_out) + 1;
    });
    if (result.rows.empty()) result.failure = no_case_found(source);
  });
  result.rows.seal();
  return result;
}

namespace {
print_out_result read_named(std::uint32_t source, const std::string& name, print_out_layout layout,
                            batch_workers* workers, progress_counts* progress, row_spill* spill);
}  // namespace

print_out_result read_print_out(std::uint32_t source, const std::string& name, print_out_layout layout,
                                batch_workers* workers, progress_counts* progress, row_spill* spill) {
  print_out_result result = read_named(source, name, layout, workers, progress, spill);
  if (progress != nullptr) progress->files_done.fetch_add(1, std::memory_order_relaxed);
  return result;
}

namespace {

print_out_result read_named(std::uint32_t source, const std::string& name, print_out_layout layout,
                            batch_workers* workers, progress_counts* progress, row_spill* spill) {
  print_out_result result;
  platform::open_result opened{platform::standard_input(), platform::os_error::none};
  if (name != "-") opened = platform::open_named_for_reading(name);
  if (opened.error != platform::os_error::none) {
    result.failure = source_failure{source, failure_number_for(opened.error, file_use::reading), 0,
                                    "cannot open: " + std::string(os_error_words(opened.error))};
    return result;
  }
  text_store store;
  run_files files(store);
  guarded(result, source, files, case_record{}, 1, [&] {
    open_input_handle(files, opened.handle, name != "-", print_out, failure_place::open_print_out);
    if (progress != nullptr) {
      progress->bytes_total.fetch_add(input_file_size(files, print_out).value_or(0), std::memory_order_relaxed);
      count_bytes_read(files, print_out, &progress->bytes_read);
    }
  });
  if (!result.failure && !result.interrupted) result = read_cases(files, source, layout, workers, spill);
  close_all_files_quietly(files);
  return result;
}

}  // namespace

}  // namespace tornevix
