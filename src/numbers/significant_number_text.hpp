// The text of a derived number, a value the tool works out from a case's numbers (the table's
// `motor` columns), to a given count of significant digits, five by default since the inputs
// carry four to seven: 39.857, 0.43612, 1603, 1.2346e+05, 4.5e-06. It is std::to_chars's general
// form at that precision (printf's %.5g in the "C" locale): plain where the decimal exponent is
// from -4 to one less than the digits, exponent notation elsewhere, trailing zeros dropped. The
// digits come from the exact value of the double, rounded to nearest with ties to even (1234.25
// gives 1234.2, 12345.5 gives 12346), so one double gives the same bytes on every system: no
// locale, no long double and no host printf take part. Negative zero is written 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace tornevix {

inline constexpr int derived_significant_digits = 5;

// A finished text, held without allocation: at most a sign, 17 digits, a point and e-308.
struct significant_number_chars {
  char chars[32];
  std::uint8_t length;
  std::string_view view() const { return {chars, length}; }
};

// The text of a finite `value` to `digits` significant digits (1 to 17).
significant_number_chars significant_number_text(double value, int digits = derived_significant_digits);

}  // namespace tornevix
