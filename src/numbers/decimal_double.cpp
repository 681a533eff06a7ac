#include "numbers/decimal_double.hpp"

#include <charconv>
#include <system_error>

#include "numbers/number_grammar.hpp"

namespace tornevix {

std::optional<decimal_double> read_decimal_double(std::string_view text) {
  const number_text number = number_text_at(text, accepted_decimal_marks::point, exponent_letters::e_only);
  // The number's characters (none where no number begins the text), rounded once to the nearest
  // double, correctly whatever their count; a '+' is refused there.
  double value = 0.0;
  if (std::from_chars(text.data(), text.data() + number.length, value).ec != std::errc{}) return std::nullopt;
  return decimal_double{value, number.length};
}

}  // namespace tornevix
