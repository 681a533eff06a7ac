// Number text form: the 16-significant-digit text in which every value of a case row is written
// into the results file: a sign position (blank or '-'), plain or exponent notation, one blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/decimal_mark.hpp"

namespace tornevix {

// The longest number text, and the room a text is written into.
inline constexpr std::size_t number_text_room = 24;

// A finished number text, 3 to 24 characters, held without allocation.
struct number_text_chars {
  char chars[number_text_room];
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
// The number text of a finite `value` written at `text`, with `mark` as its decimal mark; its
// length. The room at `text` is number_text_room characters, which may all be written over: the
// text is built where it goes, in words of eight characters.
std::size_t put_number_text(char* text, float value, decimal_mark mark);
// The text without its sign position's blank and its closing blank, as a table cell holds it.
std::string_view without_blanks(const number_text_chars& text);

}  // namespace tornevix
