#include "reading/value_list_scan.hpp"

#include "numbers/decoding.hpp"

namespace tornevix {

namespace {
constexpr std::string_view blank = " ";
}

// Takes the blanks off in one cut rather than one at a time: the same text, without a copy per
// blank.
std::string_view trim_leading_blanks(std::string_view t) {
  std::size_t blanks = 0;
  while (blanks < t.size() && t[blanks] == blank[0]) ++blanks;
  return t.substr(blanks);
}

std::string_view trim_blanks(std::string_view t) {
  t = trim_leading_blanks(t);
  return t.substr(0, t.find_last_not_of(blank[0]) + 1);
}

text trim_leading_blanks(text t) {
  const std::size_t blanks = t.length() - trim_leading_blanks(t.view()).size();
  if (blanks == 0) return t;
  if (blanks == t.length()) return text{};
  return tail_from(t, static_cast<std::int16_t>(blanks + 1), failure_place::trim_blank);
}

// The line is taken apart in place; only what is left of it at the end becomes a text again.
void scan_value_list(text& line, std::span<float> values, accepted_decimal_marks marks, failure_detail which) {
  std::string_view rest = line.view();
  values[0] = decode_number(rest, failure_place::scan_first_value, marks);
  rest = trim_leading_blanks(rest);
  // The position is held as a number, as every position of the tool is.
  float position = position_of(rest, blank);
  for (std::size_t j = 1; j < values.size(); ++j) {
    // The tail starts with the blank that ended the previous value; the trim takes it away.
    const std::int16_t p = to_text_position(position, failure_place::scan_position);
    // No blank after the last value: the line holds j values only.
    if (p < 1)
      fail_run_counting(failure_number::bad_argument, failure_place::scan_next_tail, which, static_cast<int>(j));
    rest = trim_leading_blanks(tail_from_view(rest, p, failure_place::scan_next_tail));
    values[j] = decode_number(rest, failure_place::scan_next_value, marks);
    if (j + 1 < values.size()) position = position_of(rest, blank);
  }
  if (rest.size() != line.length()) line = text(*line.store(), rest, failure_place::scan_next_tail);
}

}  // namespace tornevix
