#include "reading/print_out/layout_finding.hpp"

#include <string_view>

#include "platform/file_position.hpp"
#include "platform/named_files.hpp"
#include "reading/lines/line_end_bits.hpp"
#include "reading/print_out/cases_and_failures.hpp"

namespace tornevix {

namespace {

// The reader of the print-out after a search past its first block found its layout.
line_reader reader_after_search(const layout_search_result& found, const unread_input& input,
                                const byte_origin& origin) {
  // A classic print-out read again from its first byte: its bytes were counted as the search read them.
  if (found.layout == print_out_layout::classic && found.rewound)
    return line_reader(origin.file, print_out_start_lines(line_rules::classic), line_reader::block_filling::whole,
                       input_block_size, input.bound);
  unread_input rest;
  rest.block = found.kept;
  rest.memory = found.memory_left;
  rest.file = origin.file;
  rest.utf16 = origin.utf16;
  rest.ended = found.ended;
  rest.bytes_read_counter = input.bytes_read_counter;
  rest.bound = input.bound;
  if (found.layout == print_out_layout::modern) {
    rest.line_ends_before = found.line_ends_before;
    rest.before = found.before;
    rest.before_from_start = found.before_from_start;
  }
  return line_reader(
      rest, file_mode_lines(found.layout == print_out_layout::modern ? line_rules::modern : line_rules::classic));
}

// The failure of UTF-16 text that is no UTF-16, met on line `line`.
read_failure not_utf16(utf16_fault fault, std::uint64_t line) {
  read_failure failure =
      failure_at(failure_number::bad_argument, failure_place::search_case_heading,
                 fault == utf16_fault::odd_byte_count ? failure_detail::utf16_odd_byte_count
                                                      : failure_detail::utf16_unpaired_surrogate);
  failure.line = line;
  return failure;
}

}  // namespace

std::optional<bytes_after_end_mark> bytes_after_the_mark(const data_end_mark& mark, std::uint64_t line_ends,
                                                         const byte_origin& origin, const file_bound& bound) {
  if (!mark.met) return std::nullopt;
  std::uint64_t left = mark.bytes_after_taken;
  if (origin.utf16 != nullptr) {
    left += origin.utf16->bytes_left();
  } else if (origin.file != platform::no_file) {
    const std::uint64_t within = bytes_left_within(origin.file, bound);
    left += within != unbounded_file ? within : platform::bytes_left_to_read(origin.file);
  }
  if (left == 0) return std::nullopt;
  return bytes_after_end_mark{line_ends + 1, left};
}

std::optional<read_failure> fault_met(const byte_origin& origin, std::optional<std::uint64_t> line_ends) {
  if (origin.utf16 == nullptr || origin.utf16->fault() == utf16_fault::none || !line_ends) return std::nullopt;
  return not_utf16(origin.utf16->fault(), *line_ends + 1);
}

bool find_layout(layout_reading& reading, line_reader& lines, print_out_layout layout, std::uint32_t source,
                 const byte_origin& origin, reading_outcome& outcome) {
  const platform::file_handle file = origin.file;
  reading.lines = &lines;
  reading.layout = layout;
  if (layout != print_out_layout::automatic) return true;
  const std::string_view first = lines.first_block();
  if (const std::optional<print_out_layout> found = layout_found(first)) {
    reading.layout = *found;
    return true;
  }
  layout_search_result& kept = reading.searched;
  // Neither marker in the first block, and no NUL byte (a binary file): the search reads on.
  if (first.find('\0') == std::string_view::npos && !lines.unread().ended) {
    kept = search_layout(lines.unread(), file != platform::no_file && platform::regular_file_size(file));
    if (kept.stop == line_stop::interrupted) {
      outcome.interrupted = true;
      return false;
    }
    if (kept.stop == line_stop::os_failure) {
      outcome.failures.push_back(cannot_read(source, kept.error));
      return false;
    }
    if (kept.layout) {
      reading.layout = *kept.layout;
      reading.again.emplace(reader_after_search(kept, lines.unread(), origin));
      reading.lines = &*reading.again;
      reading.searched_mark = kept.end_mark;
      return true;
    }
  }
  // A 1Ah byte may have cut the print-out short before its first case; or a fault of its text.
  const std::uint64_t line_ends = kept.searched ? kept.line_ends_searched : line_ends_in(first);
  outcome.not_read = bytes_after_the_mark(lines.end_mark(), line_ends, origin, lines.unread().bound);
  if (const std::optional<read_failure> fault = fault_met(origin, line_ends)) {
    outcome.failures.push_back(failure_in_words(source, *fault, 1));
    return false;
  }
  outcome.failures.push_back(no_case_found(source));
  outcome.holds_no_case = true;
  return false;
}

}  // namespace tornevix
