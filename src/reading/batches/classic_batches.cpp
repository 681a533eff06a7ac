// The guess of where a classic case begins in a batch.
#include "reading/batches/classic_batches.hpp"

namespace tornevix::classic_batches {

std::optional<std::size_t> guessed_case_start(std::string_view own, std::string_view after) {
  // After a "THE MOL" line: the 7th line read after it, when the 6th (the shifting line, if it is
  // the case's second) ended in a line end. It is the guess once a "***" line (the next case's
  // chamber section) comes before any other "THE MOL" line.
  constexpr std::uint64_t lines_to_next_case = 7;
  line_reader lines(own, file_mode_lines(line_rules::classic), batches::block_in_memory, after);
  std::optional<std::uint64_t> since_weight_line;  // lines read since the last "THE MOL" line
  std::optional<std::size_t> candidate;
  for (;;) {
    const bool previous_ended = lines.line_number() == lines.line_ends_taken();
    const std::string_view line = lines.next_or_none();
    if (line.data() == nullptr) return std::nullopt;
    const auto offset = static_cast<std::size_t>(lines.last_line_offset());
    if (since_weight_line) {
      ++*since_weight_line;
      if (*since_weight_line == lines_to_next_case && previous_ended) candidate = offset;
    }
    if (begins_with(line, molecular_weight_marker)) {
      since_weight_line = 0;
      candidate.reset();
      if (offset >= own.size()) return std::nullopt;
    } else if (begins_with(line, chamber_marker) && candidate) {
      if (*candidate < own.size()) return candidate;
      return std::nullopt;
    }
  }
}

}  // namespace tornevix::classic_batches
