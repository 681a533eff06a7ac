// Number text form: the 16-significant-digit text in which every value of a case row is written
// into the results file: a sign position (blank or '-'), plain or exponent notation, one blank.
#pragma once

#include <cstdint>
#include <string_view>

namespace tornevix {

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
// The text without its sign position's blank and its closing blank, as a table cell holds it.
std::string_view without_blanks(const number_text_chars& text);

}  // namespace tornevix
