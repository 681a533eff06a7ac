// The failure that names the field it could not take.
#include "reading/record/failure.hpp"

#include <algorithm>

namespace tornevix {

read_failure failure_on_field(failure_number number, failure_place where, std::string_view field, int count) {
  read_failure failure = failure_at(number, where, failure_detail::none, count);
  std::size_t start = 0;
  while (start < field.size() && (field[start] == ' ' || field[start] == '\t' || field[start] == '\n')) ++start;
  field.remove_prefix(start);
  // The field ends at the first blank or control byte (a tab, a line end that the line rules let
  // into the line): what is named is one piece of text on one line.
  const auto end = std::find_if(field.begin(), field.end(),
                                [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
  field = field.substr(0, std::min(static_cast<std::size_t>(end - field.begin()), failure.field.chars.size()));
  std::copy(field.begin(), field.end(), failure.field.chars.begin());
  failure.field.length = static_cast<std::uint8_t>(field.size());
  return failure;
}

}  // namespace tornevix
