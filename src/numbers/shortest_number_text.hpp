// The shortest number text: the fewest decimal digits that read back to the same single, as the
// file mode writes its numbers by default: the digits the print-out showed, without the single's
// binary noise. Between 1e-5 and 1e15 the text is a plain decimal (0.00001, 0.0003, 0.0642, 68.02,
// 123456790, 999999900000000); below and above, the exponent form (9.9e-06, 1e+15, 1.4e-38);
// zero is 0 or -0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tornevix {

// The smallest and largest power of ten of the first significant digit that is written plainly:
// the plain form holds decimals from 1e-5 up to, not including, 1e15.
inline constexpr int lowest_plain_decimal_power = -5;
inline constexpr int highest_plain_decimal_power = 14;

// A finished shortest text, held without allocation: at most 16 characters, a sign and nine
// digits with a point and four zeros (-0.0000123456789) or fifteen places before the point
// (-999999990000000).
struct shortest_number_chars {
  char chars[24];
  std::uint8_t length;
  std::string_view view() const { return {chars, length}; }
};

// The shortest text of a finite `value` (never infinity or NaN: the readers stop on overflow).
shortest_number_chars shortest_number_text(float value);
// The same text appended to `out`.
void append_shortest_number_text(std::string& out, float value);

// The two ways to it, for the checks that hold the first to the second. The search for
// print-outs' values, into `text`: false (and nothing written) for a value it leaves to the other
// way (magnitudes outside 2^-19 to 2^24, and a few within). The text laid out from what
// std::to_chars writes, for every finite value.
bool shortest_number_text_of_print_out_value(float value, shortest_number_chars& text);
shortest_number_chars shortest_number_text_by_library(float value);

}  // namespace tornevix
