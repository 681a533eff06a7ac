// The steps both layouts' readers are made of: a line read at a step of the reading, and what it
// means when none comes.
#pragma once

#include <optional>
#include <string_view>

#include "reading/failure.hpp"
#include "reading/line_reader.hpp"
#include "reading/os_failures.hpp"

namespace tornevix {

// Why `lines` gave no line, as the failure of step `where`, on the line read last: the data ended
// (62), the system failed, or a stop signal cut the reading short.
inline read_failure no_line(const line_reader& lines, failure_place where) {
  if (lines.stop() == line_stop::interrupted) return stopped_by_signal();
  read_failure failure = lines.stop() == line_stop::os_failure
                             ? failure_at(failure_number_for(lines.error(), file_use::reading), where)
                             : failure_at(failure_number::read_past_end, where);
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

}  // namespace tornevix
