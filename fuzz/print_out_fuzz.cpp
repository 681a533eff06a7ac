// Fuzz target: any bytes as a classic print-out, through the run's own case passes: the first
// line discarded, every case block read and its row written (the heading row after the first).
// Every input must end either normally or with a failure number of the tool's table at one of its
// failure places; anything else aborts. The values the record holds at the end must also come
// back unchanged from their number text. Then the same bytes as a named print-out of the file
// mode, its table written in every format (file_mode_checks.cpp).
//
// The print-out is served from memory in small, varying blocks, so that lines cross block edges;
// the results go to TORNEVIX.TXT in a scratch directory of this process (see below).
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "classic/numbered_files.hpp"
#include "classic/results_table.hpp"
#include "classic/text_store_keeper.hpp"
#include "file_mode_checks.hpp"
#include "numbers/decoding.hpp"
#include "numbers/wide_number_text.hpp"
#include "support/failure_locations.hpp"

namespace {

using namespace tornevix;

constexpr int results_file = 2;

bool in_failure_table(failure_number number) {
  for (const failure_number known : all_failure_numbers)
    if (number == known) return true;
  return false;
}

void check_round_trip(float value) {
  const checked_number_text text = number_text_checked(value);
  if (text.overflow) std::abort();  // the readers never keep a value without a text
  const decoded_number back = decode_number_checked(text.text.view());
  if (back.overflow) std::abort();
  if (std::bit_cast<std::uint32_t>(back.value) != std::bit_cast<std::uint32_t>(value) &&
      !(value == 0 && back.value == 0))
    std::abort();
}

void check_values(const case_record& record) {
  for (std::size_t i = 1; i <= record.ingredient_count; ++i) check_round_trip(record.ingredient_amounts[i]);
  for (const float v : values_in_column_order(record)) check_round_trip(v);
}

// The run's own case passes, from the bytes to the results file, under `layout`.
std::optional<run_failure> extract(run_files& files, std::string_view bytes, std::size_t chunk,
                                   print_out_layout layout, decimal_mark mark) {
  case_record record;
  text_store_keeper room(*files.store);
  line_reader lines(
      bytes, classic_run_lines(layout == print_out_layout::modern ? line_rules::modern : line_rules::classic),
      chunk);
  if (auto failed = open_output_file(files, "TORNEVIX.TXT", results_file, run_place::open_results_file))
    std::abort();
  std::optional<run_failure> failure = write_results_table(files, lines, record, room, layout, mark);
  check_values(record);  // what the last block left in the record, however far it got
  if (!failure) failure = close_all_files(files, run_place::close_files_at_end);
  return failure;
}

}  // namespace

// The results file is made in a scratch directory of this process, which is the current one only
// while an input runs: the fuzzer's own relative paths (corpus, new inputs) keep their meaning.
// An input that crashes the run is written while the scratch directory is current, so give
// -artifact_prefix an absolute path (scripts/fuzz.sh does).
namespace {
std::filesystem::path start_directory;
std::filesystem::path scratch_directory;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  start_directory = std::filesystem::current_path();
  scratch_directory =
      std::filesystem::temp_directory_path() / ("tornevix-fuzz-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(scratch_directory);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_directory, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::filesystem::current_path(scratch_directory);
  // Every input is read under both layouts; the decimal mark of the results alternates.
  for (const print_out_layout layout : {print_out_layout::classic, print_out_layout::modern}) {
    const decimal_mark mark = size % 2 == 1 ? decimal_mark::comma : decimal_mark::point;
    text_store store;
    run_files files(store);
    if (const std::optional<run_failure> failure = extract(files, bytes, 1 + size % 7, layout, mark)) {
      if (failure->interrupted || !in_failure_table(failure->number) ||
          !testing::is_failure_location(failure->location))
        std::abort();
    }
    close_all_files_quietly(files);
    if (store.used != 0) std::abort();  // every text and file record gave its room back
    // A new file for every input: emptying the old one would make the file system write it out.
    std::error_code ignored;
    std::filesystem::remove("TORNEVIX.TXT", ignored);
  }
  std::filesystem::current_path(start_directory);
  fuzzing::check_file_mode(bytes);
  return 0;
}
