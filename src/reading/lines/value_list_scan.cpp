#include "reading/lines/value_list_scan.hpp"

#include "platform/precondition.hpp"
#include "reading/lines/line_fields.hpp"

namespace tornevix {

value_list scan_value_list(std::string_view line, std::span<float> values, accepted_decimal_marks marks,
                           failure_detail which, long_mantissas long_ones) {
  TORNEVIX_ASSERT(values.size() >= 2);
  const decoded_number first = decode_number_checked(line, marks, long_ones);
  if (first.overflow)
    return {line, failure_on_field(failure_number::overflow, failure_place::scan_first_value, line)};
  values[0] = first.value;
  std::string_view rest = trim_leading_blanks(line);
  std::size_t blank = rest.find(' ');
  for (std::size_t j = 1; j < values.size(); ++j) {
    // No blank after the last value: the line holds j values only.
    if (blank == std::string_view::npos)
      return {rest, failure_at(failure_number::bad_argument, failure_place::scan_next_tail, which,
                               static_cast<int>(j))};
    // The tail starts with the blank that ended the previous value; the trim takes it away.
    rest = trim_leading_blanks(rest.substr(blank));
    const decoded_number next = decode_number_checked(rest, marks, long_ones);
    if (next.overflow)
      return {rest, failure_on_field(failure_number::overflow, failure_place::scan_next_value, rest)};
    values[j] = next.value;
    if (j + 1 < values.size()) blank = rest.find(' ');
  }
  return {rest, std::nullopt};
}

}  // namespace tornevix
