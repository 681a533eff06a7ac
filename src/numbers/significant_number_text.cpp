/*
 * Formats a finite double with one std::to_chars call straight into the returned buffer, checking
 * the arguments before it and the outcome after.
 */
#include "numbers/significant_number_text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/precondition.hpp"

namespace tornevix {

significant_number_chars significant_number_text(double value, int digits) {
  TORNEVIX_ASSERT(std::isfinite(value));
  TORNEVIX_ASSERT(digits >= 1 && digits <= 17);
  // Both zeros compare equal, so -0 enters here too; to_chars would keep its sign.
  if (value == 0.0) value = 0.0;  // -0 becomes +0
  significant_number_chars text{};
  const auto [end, error] =
      std::to_chars(text.chars, text.chars + sizeof text.chars, value, std::chars_format::general, digits);
  // Room enough for every finite double at 17 digits.
  TORNEVIX_ASSERT(error == std::errc{});
  static_cast<void>(error);
  // to_chars adds no terminator, so its end pointer gives the length: 6 for 39.857.
  text.length = static_cast<std::uint8_t>(end - text.chars);
  return text;
}

}  // namespace tornevix
