// The nearest single to a decimal number of any length: how the file mode reads a numeric field
// whose mantissa has 19 digits or more, which the classic rules read as +0. Every digit counts, so
// the result is the exact decimal value rounded once to single precision (nearest, ties to even).
#pragma once

#include <string_view>

#include "numbers/wide_float.hpp"

namespace tornevix {

// The value (-1)^negative * W.F * 10^exponent, where `whole_digits` W and `fraction_digits` F are
// the digits before and after the decimal mark (either may be empty, neither holds anything but
// '0' to '9'), rounded to single. `overflow` when it rounds beyond the largest single (at or above
// 2^128 - 2^103, as wide_to_single has it); a value that rounds to zero keeps its sign.
single_rounding nearest_single_to_decimal(bool negative, std::string_view whole_digits,
                                          std::string_view fraction_digits, int exponent);

}  // namespace tornevix
