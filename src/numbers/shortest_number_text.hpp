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

}  // namespace tornevix
