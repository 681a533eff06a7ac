// Number text form: the 16-significant-digit text in which every value of a case row is written
// into the results file: a sign position (blank or '-'), plain or exponent notation, one blank.
#pragma once

#include <cstdint>
#include <string_view>

#include "classic/failure_report.hpp"

namespace tornevix {

struct run_files;

// A finished number text, 3 to 24 characters, held without allocation.
struct number_text_chars {
  char chars[24];
  std::uint8_t length;
  std::string_view view() const { return {chars, length}; }
};

// The number text of `value`, and whether it has none (infinity or NaN; the text is then empty),
// as std::to_chars answers: the caller raises the failure at its own place.
struct checked_number_text {
  number_text_chars text;
  bool overflow;
};
checked_number_text number_text_checked(float value);
// The same, with infinity or NaN stopping the run with failure 6 at `where`.
number_text_chars number_text(float value, failure_place where);

// Writes number_text(value) to the output file `file_number` as one text item. The conversion
// comes first, so failure 6 wins over any fault of the file.
// With `comma` the text has a comma where it would have a point, for spreadsheets under comma
// locales; nothing else changes.
enum class decimal_mark : char { point = '.', comma = ',' };
void write_number_item(run_files& files, int file_number, float value, failure_place where,
                       decimal_mark mark = decimal_mark::point);

}  // namespace tornevix
