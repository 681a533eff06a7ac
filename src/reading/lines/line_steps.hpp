// The steps both layouts' readers are made of: a line read at a step of the reading, and what it
// means when none comes.
#pragma once

#include <optional>
#include <string_view>

#include "numbers/decoding.hpp"
#include "reading/lines/line_fields.hpp"
#include "reading/lines/line_reader.hpp"
#include "reading/record/case_record.hpp"
#include "reading/record/failure.hpp"
#include "reading/record/os_failures.hpp"

namespace tornevix {

// What stopped a reading of bytes, as the failure of step `where`: a stop signal, or the system's
// failure `error`; nullopt when neither did (the bytes went on, or the data ended).
inline std::optional<read_failure> stop_failure(line_stop stop, platform::os_error error, failure_place where) {
  if (stop == line_stop::interrupted) return stopped_by_signal();
  if (stop == line_stop::os_failure) return failure_at(failure_number_for(error, file_use::reading), where);
  return std::nullopt;
}

// Why `lines` gave no line, as the failure of step `where`, on the line read last: the data ended
// (62), the system failed, or a stop signal cut the reading short.
inline read_failure no_line(const line_reader& lines, failure_place where) {
  if (lines.stop() == line_stop::interrupted) return stopped_by_signal();
  read_failure failure =
      stop_failure(lines.stop(), lines.error(), where).value_or(failure_at(failure_number::read_past_end, where));
  failure.line = lines.line_number();
  return failure;
}

// `failure` met on the line read last.
inline read_failure on_last_line(const line_reader& lines, read_failure failure) {
  failure.line = lines.line_number();
  return failure;
}

// A line's bytes, or the failure of reading it.
struct line_read {
  std::string_view bytes;
  std::optional<read_failure> failure;
};

inline line_read read_line_at(line_reader& lines, failure_place where) {
  const std::string_view bytes = lines.next_or_none();
  if (bytes.data() != nullptr) return {bytes, std::nullopt};
  return {{}, no_line(lines, where)};
}

// How a layout's fields are read: its decimal marks, and how a field of 19 digits or more is read
// (numbers/decoding.hpp).
struct field_rules {
  accepted_decimal_marks marks = accepted_decimal_marks::point;
  long_mantissas long_ones = long_mantissas::read_as_zero;
};

// The number from `column` of `line` (the line read last); 6, naming the field, when it lies
// beyond single precision.
inline std::optional<read_failure> decode_from(const line_reader& lines, std::string_view line,
                                               std::size_t column, field_rules marks, float& into,
                                               failure_place where) {
  const std::string_view field = from_column(line, column);
  const decoded_number decoded = decode_number_checked(field, marks.marks, marks.long_ones);
  if (decoded.overflow) return on_last_line(lines, failure_on_field(failure_number::overflow, where, field));
  into = decoded.value;
  return std::nullopt;
}

// Both layouts' density line: the LB/CU-IN value from column 27, the GM/CC value from column 47.
struct density_places {
  failure_place lb_per_cu_in, g_per_cc;
};
inline std::optional<read_failure> decode_densities(const line_reader& lines, std::string_view line,
                                                    field_rules marks, case_record& record,
                                                    density_places places) {
  constexpr std::size_t lb_per_cu_in_column = 27;
  constexpr std::size_t g_per_cc_column = 47;
  if (auto failed =
          decode_from(lines, line, lb_per_cu_in_column, marks, record.density_lb_per_cu_in, places.lb_per_cu_in))
    return failed;
  return decode_from(lines, line, g_per_cc_column, marks, record.density_g_per_cc, places.g_per_cc);
}

}  // namespace tornevix
