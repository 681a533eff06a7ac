// The layout of a number text from its decimal digits: the one place that decides where the sign,
// the point, the exponent part and the final blank go. The tool's own conversion and the hardware
// cross-check both end here, so their texts cannot drift apart in the layout.
#pragma once

#include <cstdint>

#include "numbers/wide_number_text.hpp"

namespace tornevix {

// The digit string of a value and its scale: magnitude = digits * 10^scale, up to the rounding to
// 16 digits. Zero is digits 0, scale 0, and never negative (negative zero is written as zero).
struct number_digits {
  bool negative = false;
  std::uint64_t digits = 0;
  std::int32_t scale = 0;
};

// The text of `value`: sign position, plain or exponent notation, trailing zeros after a point
// trimmed, one blank. Preconditions: digits has at most 17 digits and is not 0 unless scale is 0;
// the power of an exponent part stays below 1000; the trimmed text fits 24 characters (every
// value a single-precision number gives meets them).
number_text_chars lay_out_number_text(number_digits value);

}  // namespace tornevix
