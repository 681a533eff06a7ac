// Fuzz target: any bytes as a print-out. Every case block read must leave the run either stopped
// by a failure report or holding values whose number text decodes back to the same value.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "conventions/number_text_form.hpp"
#include "conventions/numeric_decoding.hpp"
#include "extraction/case_block_reader.hpp"
#include "extraction/results_table_writer.hpp"

namespace {

void check_round_trip(float value) {
  const auto text = tornevix::number_text(value, tornevix::failure_place::write_value_item);
  const float back = tornevix::decode_number(text.view(), tornevix::failure_place::write_value_item);
  if (std::bit_cast<std::uint32_t>(back) != std::bit_cast<std::uint32_t>(value) && !(value == 0 && back == 0))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tornevix;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  text_store store;
  run_files files(store);
  case_record record;
  text line;
  try {
    open_input_memory(files, bytes, 1 + size % 7, 1, failure_place::open_print_out);
    line = read_line(files, 1, failure_place::discard_first_line);
    while (!at_end_of_file(files, 1, failure_place::case_pass_test)) {
      read_case_block(files, line, record);
      for (float v : record.chamber_values) check_round_trip(v);
      for (float v : record.shifting_values) check_round_trip(v);
      check_round_trip(record.density_a);
      check_round_trip(record.exhaust_molecular_weight);
    }
  } catch (const run_failure& failure) {
    if (failure.number < 1 || failure.number > 255 || failure.location < 0) std::abort();
  }
  close_all_files_quietly(files);
  return 0;
}
