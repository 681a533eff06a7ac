// A decimal text read as the nearest double: the values a user gives on the command line (the
// densities of --density, the coefficients of --burn-rate) and the numbers the tool writes and
// reads back (the motor file's). One form for all of them: an optional '-', digits with one
// decimal point at most, and an optional exponent of 'e' or 'E', an optional sign and digits
// (numbers/number_grammar.hpp), from the text's first character; no blank, '+', "inf" or "nan".
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tornevix {

// The value and how many characters of the text its number takes (the rest is the caller's).
struct decimal_double {
  double value = 0.0;
  std::size_t length = 0;
};

// nullopt when no number begins the text, or its value lies beyond the double range.
std::optional<decimal_double> read_decimal_double(std::string_view text);

}  // namespace tornevix
