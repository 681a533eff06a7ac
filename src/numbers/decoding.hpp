// Numeric field decoding: how a text field of the print-out becomes the single-precision number
// the tool stores.
#pragma once

#include <cstdint>
#include <string_view>

#include "numbers/number_grammar.hpp"

namespace tornevix {

// Reads the longest leading piece of `field` that has the form of a number (after blanks, tabs and
// line feeds) and gives its value rounded to single precision. Text that holds no number, or a
// form that is not accepted, gives +0. A value beyond the single-precision range is told as an
// overflow: the caller fails at its own step.
// The decimal marks accepted are those of numbers/number_grammar.hpp.

// A mantissa of 19 digits or more (the digits before and after the decimal mark, leading zeros
// counting): the classic rules read such a field as +0, whatever it holds; the file mode reads it
// as the number it is, the exact decimal value rounded once to single (the digits beyond the 18th
// count, leading zeros do not), beyond the single-precision range an overflow as any other field.
// The exponent part keeps its form: a letter without digits, or digits beyond 324, give +0.
enum class long_mantissas : std::uint8_t { read_as_zero, read_as_their_value };

// The value, and whether it lay beyond the single-precision range (the value is then +0).
struct decoded_number {
  float value;
  bool overflow;
};
decoded_number decode_number_checked(std::string_view field,
                                     accepted_decimal_marks marks = accepted_decimal_marks::point,
                                     long_mantissas long_ones = long_mantissas::read_as_zero);

}  // namespace tornevix
