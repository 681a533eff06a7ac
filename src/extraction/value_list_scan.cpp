#include "extraction/value_list_scan.hpp"

#include "conventions/numeric_decoding.hpp"

namespace tornevix {

namespace {
constexpr std::string_view blank = " ";
}

// Takes the blanks off in one cut rather than one at a time: the same text, without a copy per
// blank.
text trim_leading_blanks(text t) {
  const std::size_t blanks = t.view().find_first_not_of(blank);
  if (blanks == 0) return t;
  if (blanks == std::string_view::npos) return text{};
  return tail_from(t, static_cast<std::int16_t>(blanks + 1), failure_place::trim_blank);
}

void scan_value_list(text& line, std::span<float> values) {
  values[0] = decode_number(line.view(), failure_place::scan_first_value);
  line = trim_leading_blanks(line);
  // The position is held as a number, as every position of the tool is.
  float position = position_of(line, blank);
  for (std::size_t j = 1; j < values.size(); ++j) {
    // The tail starts with the blank that ended the previous value; the trim takes it away.
    const std::int16_t p = to_text_position(position, failure_place::scan_position);
    line = trim_leading_blanks(tail_from(line, p, failure_place::scan_next_tail));
    values[j] = decode_number(line.view(), failure_place::scan_next_value);
    if (j + 1 < values.size()) position = position_of(line, blank);
  }
}

}  // namespace tornevix
