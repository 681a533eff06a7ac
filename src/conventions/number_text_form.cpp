#include "conventions/number_text_form.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
  const power_of_ten_form p = power_of_ten(k);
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

char* copy_chars(char* out, const char* from, int count) {
  std::memcpy(out, from, static_cast<std::size_t>(count));
  return out + count;
}

// "00" to "99".
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of `value` (at least one) at the end of `space`; gives the index of the
// first. Two digits per step, in 32 bits where the value allows.
int put_decimal_digits(char (&space)[20], std::uint64_t value) {
  int at = 20;
  while (value > 0xffffffffu) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    at -= 2;
    space[at] = digit_pairs[pair];
    space[at + 1] = digit_pairs[pair + 1];
  }
  auto rest = static_cast<std::uint32_t>(value);
  while (rest >= 100) {
    const std::size_t pair = (rest % 100) * 2;
    rest /= 100;
    at -= 2;
    space[at] = digit_pairs[pair];
    space[at + 1] = digit_pairs[pair + 1];
  }
  if (rest >= 10) {
    at -= 2;
    space[at] = digit_pairs[rest * 2];
    space[at + 1] = digit_pairs[rest * 2 + 1];
  } else {
    space[--at] = static_cast<char>('0' + rest);
  }
  return at;
}

}  // namespace

number_text_chars lay_out_number_text(number_digits value) {
  char digit_space[20];
  const int first = put_decimal_digits(digit_space, value.digits);
  const char* const digits = digit_space + first;
  const int count = 20 - first;
  // Digits after a point never end in a zero: the trim is decided on the digit string itself.
  int kept = count;
  while (kept > 1 && digits[kept - 1] == '0') --kept;

  number_text_chars result;
  char* out = result.chars;
  *out++ = value.negative ? '-' : ' ';
  const std::int32_t scale = value.scale;
  if (scale == 0) {
    out = copy_chars(out, digits, count);
  } else if (scale > 0 || scale < -16) {
    *out++ = digits[0];
    if (kept > 1) {
      *out++ = '.';
      out = copy_chars(out, digits + 1, kept - 1);
    }
    const std::int32_t power = scale > 0 ? count + scale - 1 : -scale - count + 1;
    *out++ = 'E';
    *out++ = scale > 0 ? '+' : '-';
    *out++ = static_cast<char>('0' + power / 100);
    *out++ = static_cast<char>('0' + power / 10 % 10);
    *out++ = static_cast<char>('0' + power % 10);
  } else if (-scale <= count) {
    const int before_point = count + scale;
    out = copy_chars(out, digits, before_point);
    if (kept > before_point) {
      *out++ = '.';
      out = copy_chars(out, digits + before_point, kept - before_point);
    }
  } else {  // fewer digits than places: zeros stand between the point and the digits
    *out++ = '.';
    for (int i = count; i < -scale; ++i) *out++ = '0';
    out = copy_chars(out, digits, kept);
  }
  *out++ = ' ';
  result.length = static_cast<std::uint8_t>(out - result.chars);
  return result;
}

number_text_chars number_text(float value, failure_place where) {
  if (!is_finite(value)) fail_run(failure_number::overflow, where);
  return lay_out_number_text(digits_of(value));
}

void write_number_item(run_files& files, int file_number, float value, failure_place where,
                       decimal_mark mark) {
  number_text_chars text = number_text(value, where);
  if (mark != decimal_mark::point)
    for (std::size_t i = 0; i < text.length; ++i)
      if (text.chars[i] == '.') text.chars[i] = static_cast<char>(mark);
  write_text(files, file_number, text.view(), where);
}

}  // namespace tornevix
