#include "numbers/nearest_single.hpp"

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/precondition.hpp"

namespace tornevix {

namespace {

// Every single and every point halfway between two neighbouring singles is q * 2^e with q below
// 2^25 and e at least -150: for e < 0 that is q * 5^-e / 10^-e, whose significant digits are at
// most those of 2^25 * 5^150, 113 of them; for e >= 0 a whole number below 2^129, of 39 digits.
// So the first 120 significant digits of a value, with one more digit 1 where a digit other than 0
// was dropped, lie on the same side of every such point as the value itself (and are it where the
// value is one): the rounding of the shortened text is the rounding of the value.
constexpr std::size_t kept_digits = 120;

// Beyond these powers of ten of the first significant digit, the value is at least 1e39 (beyond
// the largest single, 3.4e38) or below 1e-46 (below half the smallest one, 2^-150 = 7.0e-46).
constexpr std::int64_t highest_power = 38;
constexpr std::int64_t lowest_power = -46;

single_rounding signed_zero(bool negative) { return {negative ? -0.0f : 0.0f, false}; }

single_rounding overflowed(bool negative) {
  const float infinity = std::numeric_limits<float>::infinity();
  return {negative ? -infinity : infinity, true};
}

// The digits of the mantissa from its first significant one, without the decimal mark.
struct significant_digits {
  std::string_view whole;     // those of them before the mark
  std::string_view fraction;  // those after it
  std::int64_t power = 0;     // of ten, of the first of them, the exponent part not counted
};

significant_digits from_first_significant(std::string_view whole, std::string_view fraction) {
  const std::size_t first_in_whole = whole.find_first_not_of('0');
  if (first_in_whole != std::string_view::npos) {
    const std::string_view kept = whole.substr(first_in_whole);
    return {kept, fraction, static_cast<std::int64_t>(kept.size()) - 1};
  }
  const std::size_t first_in_fraction = fraction.find_first_not_of('0');
  if (first_in_fraction == std::string_view::npos) return {{}, {}, 0};  // zero
  return {{}, fraction.substr(first_in_fraction), -static_cast<std::int64_t>(first_in_fraction) - 1};
}

bool holds_other_than_zeros(std::string_view digits) {
  return digits.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

single_rounding nearest_single_to_decimal(bool negative, std::string_view whole_digits,
                                          std::string_view fraction_digits, int exponent) {
  const significant_digits digits = from_first_significant(whole_digits, fraction_digits);
  if (digits.whole.empty() && digits.fraction.empty()) return signed_zero(negative);
  const std::int64_t power = digits.power + exponent;
  if (power > highest_power) return overflowed(negative);
  if (power < lowest_power) return signed_zero(negative);

  // The shortened text: the digits from the first significant one, "ddd...[1]e<scale>", the
  // sign left out, where scale is the power of ten of the last digit written.
  char text[kept_digits + 8];
  std::size_t length = 0;
  bool dropped_nonzero = false;
  for (const std::string_view part : {digits.whole, digits.fraction}) {
    const std::string_view kept = part.substr(0, kept_digits - length);
    for (const char digit : kept) text[length++] = digit;
    dropped_nonzero = dropped_nonzero || holds_other_than_zeros(part.substr(kept.size()));
  }
  if (dropped_nonzero) text[length++] = '1';
  const auto scale = static_cast<int>(power - static_cast<std::int64_t>(length) + 1);  // above -200
  text[length++] = 'e';
  const auto [scale_end, scale_error] = std::to_chars(text + length, text + sizeof text, scale);
  TORNEVIX_ASSERT(scale_error == std::errc{});
  (void)scale_error;
  length = static_cast<std::size_t>(scale_end - text);

  // std::from_chars rounds correctly whatever the number of digits, independent of the locale.
  float value = 0;
  const auto [end, error] = std::from_chars(text, text + length, value);
  if (error == std::errc::result_out_of_range) return power < 0 ? signed_zero(negative) : overflowed(negative);
  TORNEVIX_ASSERT(error == std::errc{} && end == text + length);
  (void)end;
  if (std::bit_cast<std::uint32_t>(value) == 0x7f800000u) return overflowed(negative);  // infinity
  return {negative ? -value : value, false};
}

}  // namespace tornevix
