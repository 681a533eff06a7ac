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

#include "numbers/wide_number_text.hpp"
#include "numbers/decoding.hpp"
#include "cli/classic_run.hpp"
#include "file_mode_checks.hpp"

namespace {

using namespace tornevix;

constexpr int print_out = 1;
constexpr int results_file = 2;

bool in_failure_table(int number) {
  namespace n = failure_number;
  for (int known : {n::bad_argument,     n::overflow,        n::out_of_memory,     n::index_out_of_range,
                    n::division_by_zero, n::text_store_full, n::text_too_long,     n::other_file_failure,
                    n::file_not_found,   n::file_not_open,   n::file_already_open, n::device_failure,
                    n::disk_full,        n::read_past_end,   n::empty_file_name,   n::too_many_files,
                    n::write_protected,  n::drive_not_ready, n::medium_fault,      n::access_denied,
                    n::path_not_found})
    if (number == known) return true;
  return false;
}

bool is_failure_place(int location) {
#define TORNEVIX_PLACE_CASE(name, number) \
  if (location == (number)) return true;
  TORNEVIX_FAILURE_PLACES(TORNEVIX_PLACE_CASE)
#undef TORNEVIX_PLACE_CASE
  return false;
}

void check_round_trip(float value) {
  const auto text = number_text(value, failure_place::write_value_item);
  const float back = decode_number(text.view(), failure_place::write_value_item);
  if (std::bit_cast<std::uint32_t>(back) != std::bit_cast<std::uint32_t>(value) && !(value == 0 && back == 0))
    std::abort();
}

void check_values(const case_record& record) {
  for (float i = 1; i <= record.ingredient_count; i = i + 1)
    check_round_trip(record.ingredient_amounts[static_cast<std::size_t>(i)]);
  for (float v : {record.density_lb_per_cu_in, record.density_g_per_cc, record.chamber_molecular_weight,
                  record.exhaust_molecular_weight})
    check_round_trip(v);
  for (float v : record.chamber_values) check_round_trip(v);
  for (float v : record.exhaust_values) check_round_trip(v);
  for (float v : record.frozen_values) check_round_trip(v);
  for (float v : record.shifting_values) check_round_trip(v);
}

// The run's own case passes between its two open files, under `settings`.
void extract(run_files& files, std::string_view bytes, std::size_t chunk, const run_settings& settings) {
  case_record record;
  text line;
  open_input_memory(files, bytes, chunk, print_out, failure_place::open_print_out);
  open_output_file(files, "TORNEVIX.TXT", results_file, failure_place::open_results_file);
  try {
    write_results_table(files, line, record, settings);
  } catch (const run_failure&) {
    check_values(record);  // what the last block left in the record, however far it got
    throw;
  }
  check_values(record);
  close_all_files(files, failure_place::close_files_at_end);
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
    const run_settings settings{layout, size % 2 == 1};
    text_store store;
    run_files files(store);
    try {
      extract(files, bytes, 1 + size % 7, settings);
    } catch (const run_failure& failure) {
      if (!in_failure_table(failure.number) || !is_failure_place(failure.location)) std::abort();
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
