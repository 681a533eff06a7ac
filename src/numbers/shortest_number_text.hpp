// The shortest number text: the fewest decimal digits that read back to the same single, as
// std::to_chars writes them (plain or exponent notation, whichever is shorter): 0.0642, 68.02,
// 1.4e-05, -0. The file mode writes its numbers so by default: the digits the print-out showed,
// without the single's binary noise.
#pragma once

#include <cstdint>
#include <string_view>

namespace tornevix {

// A finished shortest text, held without allocation: at most 15 characters, a sign, nine digits,
// a point and an exponent such as e-38.
struct shortest_number_chars {
  char chars[16];
  std::uint8_t length;
  std::string_view view() const { return {chars, length}; }
};

// The shortest text of a finite `value` (never infinity or NaN: the readers stop on overflow).
shortest_number_chars shortest_number_text(float value);

// The same text by the search for print-outs' values, into `text`: false (and nothing written)
// for a value it leaves to the standard library (magnitudes outside 10^-6 to 2^24, and a few
// within). For the checks that hold it to std::to_chars.
bool shortest_number_text_of_print_out_value(float value, shortest_number_chars& text);

}  // namespace tornevix
