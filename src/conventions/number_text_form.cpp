#include "conventions/number_text_form.hpp"

#include <bit>
#include <cstdint>

#include "conventions/number_text_layout.hpp"
#include "conventions/text_lines.hpp"
#include "conventions/wide_float.hpp"

namespace tornevix {

namespace {

// log10(2) bounded by two whole numbers over 10^15: low < 10^15 * log10(2) < low + 1.
constexpr std::int64_t log10_of_two_low = 301029995663981;
constexpr std::int64_t log10_of_two_unit = 1000000000000000;

constexpr std::int64_t floor_divide(std::int64_t a, std::int64_t b) {
  const std::int64_t quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

// round(b * log10(2)) computed with log10(2) replaced by a rational bound `scaled / unit`.
constexpr std::int32_t nearest_decimal_exponent_with(std::int32_t b, std::int64_t scaled) {
  return static_cast<std::int32_t>(floor_divide(b * scaled + log10_of_two_unit / 2, log10_of_two_unit));
}

// Binary exponents of the values the tool writes (subnormal to largest single), with room.
constexpr std::int32_t lowest_binary_exponent = -1100;
constexpr std::int32_t highest_binary_exponent = 1100;

// The true b * log10(2) lies strictly between the two bounds; where both bounds round to the
// same whole number, so does the true value. Checked for every exponent we may meet.
constexpr bool decimal_exponent_bounds_agree() {
  for (std::int32_t b = lowest_binary_exponent; b <= highest_binary_exponent; ++b)
    if (nearest_decimal_exponent_with(b, log10_of_two_low) !=
        nearest_decimal_exponent_with(b, log10_of_two_low + 1))
      return false;
  return true;
}
static_assert(decimal_exponent_bounds_agree(), "log10(2) bound too coarse for the decimal exponent");

// d = round(b * log10(2)), exactly, without floating point.
constexpr std::int32_t nearest_decimal_exponent(std::int32_t b) {
  return nearest_decimal_exponent_with(b, log10_of_two_low);
}

// A single-precision magnitude lies in [2^-149, 2^128), so d is in -45..38 and k = 15 - d in
// -23..60. The powers of ten outside the table cost a series each; they are formed once.
constexpr std::int32_t lowest_scaling_power = 15 - nearest_decimal_exponent(127);
constexpr std::int32_t highest_scaling_power = 15 - nearest_decimal_exponent(-149);
static_assert(lowest_scaling_power == -23 && highest_scaling_power == 60);

struct scaling_powers {
  power_of_ten_form by_power[highest_scaling_power - lowest_scaling_power + 1];
};

const power_of_ten_form& scaling_power(std::int32_t k) {
  static const scaling_powers formed = [] {
    scaling_powers powers{};
    for (std::int32_t i = lowest_scaling_power; i <= highest_scaling_power; ++i)
      powers.by_power[i - lowest_scaling_power] = power_of_ten(i);
    return powers;
  }();
  return formed.by_power[k - lowest_scaling_power];
}

// The 16 digits of a finite value and their scale.
number_digits digits_of(float value) {
  wide_float a = wide_from_single(value);
  const bool negative = a.negative;
  a.negative = false;
  if (a.significand == 0) return {};

  const std::int32_t b = a.exponent + 63;  // a = s * 2^b, 1 <= s < 2
  const std::int32_t d = nearest_decimal_exponent(b);
  if (d >= 0 && d <= 15 && wide_is_integer(a)) return {negative, wide_integer_magnitude(a), 0};

  const std::int32_t k = 15 - d;
  const power_of_ten_form& p = scaling_power(k);
  wide_float v = wide_scale(wide_multiply(a, p.m), p.whole);
  std::int32_t scale = -k;
  if (wide_compare(v, exact_power_of_ten(15)) < 0) {  // one step into the window, never more
    v = wide_multiply(v, exact_power_of_ten(1));
    scale -= 1;
  }
  return {negative, wide_integer_magnitude(wide_round_to_integer(v)), scale};
}

bool is_finite(float value) {
  return (std::bit_cast<std::uint32_t>(value) & 0x7f800000u) != 0x7f800000u;
}

// Appends the run of fraction digits after a point, its trailing zeros trimmed; no point at all
// when nothing is left.
char* put_fraction(char* out, const char* digits, int count) {
  while (count > 0 && digits[count - 1] == '0') --count;
  if (count == 0) return out;
  *out++ = '.';
  for (int i = 0; i < count; ++i) *out++ = digits[i];
  return out;
}

}  // namespace

number_text_chars lay_out_number_text(number_digits value) {
  char digits[20];
  int count = 0;
  {
    char reversed[20];
    std::uint64_t rest = value.digits;
    do {
      reversed[count++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
  }

  // Room for the widest text before its trim (sign, 17 digits, point, exponent part, blank).
  char text[32];
  char* out = text;
  *out++ = value.negative ? '-' : ' ';
  const std::int32_t scale = value.scale;
  if (scale == 0) {
    for (int i = 0; i < count; ++i) *out++ = digits[i];
  } else if (scale > 0 || scale < -16) {
    *out++ = digits[0];
    out = put_fraction(out, digits + 1, count - 1);
    const std::int32_t power = scale > 0 ? count + scale - 1 : -scale - count + 1;
    *out++ = 'E';
    *out++ = scale > 0 ? '+' : '-';
    *out++ = static_cast<char>('0' + power / 100);
    *out++ = static_cast<char>('0' + power / 10 % 10);
    *out++ = static_cast<char>('0' + power % 10);
  } else {
    const int after_point = -scale;
    if (after_point <= count) {
      for (int i = 0; i < count - after_point; ++i) *out++ = digits[i];
      out = put_fraction(out, digits + count - after_point, after_point);
    } else {  // fewer digits than places: zeros stand between the point and the digits
      char fraction[20];
      const int zeros = after_point - count;
      for (int i = 0; i < zeros; ++i) fraction[i] = '0';
      for (int i = 0; i < count; ++i) fraction[zeros + i] = digits[i];
      out = put_fraction(out, fraction, after_point);
    }
  }
  *out++ = ' ';

  number_text_chars result{};
  result.length = static_cast<std::uint8_t>(out - text);
  for (std::uint8_t i = 0; i < result.length; ++i) result.chars[i] = text[i];
  return result;
}

number_text_chars number_text(float value, failure_place where) {
  if (!is_finite(value)) fail_run(failure_number::overflow, where);
  return lay_out_number_text(digits_of(value));
}

void write_number_item(run_files& files, int file_number, float value, failure_place where) {
  const number_text_chars text = number_text(value, where);
  write_text(files, file_number, text.view(), where);
}

}  // namespace tornevix
