#include "conventions/numeric_decoding.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "conventions/wide_float.hpp"

namespace tornevix {

namespace {

constexpr int most_mantissa_digits = 18;      // so that M < 10^18 is held exactly
constexpr int exponent_digits_limit = 324;    // beyond this the exponent spoils the number
constexpr int decimal_exponent_limit = 306;   // |n| above this gives +0
constexpr std::int32_t table_power_limit = 18;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int digit_value(char c) { return c - '0'; }

// The scale M * 10^n (one rounding), then the rounding to single. M > 0, |n| <= 306.
wide_float scale_by_power_of_ten(std::uint64_t digits, int n) {
  const wide_float mantissa = wide_from_integer(digits);
  const std::int32_t k = n < 0 ? -n : n;
  if (k <= table_power_limit) {
    const wide_float power = exact_power_of_ten(k);
    return n >= 0 ? wide_multiply(mantissa, power) : wide_divide(mantissa, power);
  }
  // 10^k = m * 2^whole: the division or multiplication by m is the one rounding; the power of
  // two is exact.
  const power_of_ten_form power = power_of_ten(k);
  return n > 0 ? wide_scale(wide_multiply(mantissa, power.m), power.whole)
               : wide_scale(wide_divide(mantissa, power.m), -power.whole);
}

// Sign, mantissa and exponent, from the first character after the white space.
float decode_decimal(std::string_view text, failure_place where, accepted_decimal_marks marks) {
  const bool comma_is_point = marks == accepted_decimal_marks::point_or_comma;
  std::size_t at = 0;
  const auto next_is = [&](auto test) { return at < text.size() && test(text[at]); };

  bool negative = false;
  if (next_is([](char c) { return c == '+' || c == '-'; })) negative = text[at++] == '-';

  int digit_count = 0, fraction_digits = 0;
  std::uint64_t digits = 0;
  const auto take_digits = [&](bool after_point) {
    while (next_is(is_digit)) {
      if (digit_count < most_mantissa_digits) digits = digits * 10 + static_cast<std::uint64_t>(digit_value(text[at]));
      ++digit_count;
      if (after_point) ++fraction_digits;
      ++at;
    }
  };
  take_digits(false);
  if (next_is([&](char c) { return c == '.' || (comma_is_point && c == ','); })) {
    ++at;
    take_digits(true);
  }
  if (digit_count == 0 || digit_count > most_mantissa_digits) return 0.0f;

  int n = -fraction_digits;
  if (next_is([](char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; })) {
    ++at;
    bool exponent_negative = false;
    if (next_is([](char c) { return c == '+' || c == '-'; })) exponent_negative = text[at++] == '-';
    if (!next_is(is_digit)) return 0.0f;  // a letter without digits spoils the number
    int exponent = 0;
    while (next_is(is_digit)) {
      exponent = exponent * 10 + digit_value(text[at++]);
      if (exponent > exponent_digits_limit) return 0.0f;
    }
    n += exponent_negative ? -exponent : exponent;
    if (n < -decimal_exponent_limit || n > decimal_exponent_limit) return 0.0f;
  }

  if (digits == 0) return negative ? -0.0f : 0.0f;
  wide_float value = scale_by_power_of_ten(digits, n);
  value.negative = negative;
  const single_rounding single = wide_to_single(value);
  if (single.overflow) fail_run(failure_number::overflow, where);
  return single.value;
}

// Value 0..35 of a radix digit ('0'-'9', then letters of either case), or 36 for anything else.
unsigned radix_digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 10;
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a') + 10;
  return 36;
}

// The text after "&": an optional base letter and digits, read into 16 bits as a signed number.
float decode_radix(std::string_view text) {
  std::size_t at = 0;
  unsigned base = 8;
  if (at < text.size()) {
    switch (text[at]) {
      case 'H': case 'h': base = 16; ++at; break;
      case 'O': case 'o': case 'Q': case 'q': base = 8; ++at; break;
      case 'B': case 'b': base = 2; ++at; break;
      default: break;  // no letter: base 8, and this character is the first digit
    }
  }
  std::uint32_t accumulator = 0;
  bool any_digit = false;
  for (; at < text.size() && radix_digit_value(text[at]) < base; ++at) {
    accumulator = accumulator * base + radix_digit_value(text[at]);
    if (accumulator > 0xffffu) return 0.0f;
    any_digit = true;
  }
  if (!any_digit) return 0.0f;
  const int as_signed = accumulator >= 0x8000u ? static_cast<int>(accumulator) - 0x10000 : static_cast<int>(accumulator);
  return static_cast<float>(as_signed);
}

}  // namespace

float decode_number(std::string_view field, failure_place where, accepted_decimal_marks marks) {
  std::size_t at = 0;
  while (at < field.size() && (field[at] == ' ' || field[at] == '\t' || field[at] == '\n')) ++at;
  if (at == field.size()) return 0.0f;
  if (field[at] == '&') return decode_radix(field.substr(at + 1));
  return decode_decimal(field.substr(at), where, marks);
}

std::int16_t to_text_position(float value, failure_place where) {
  // Positions and counters are whole numbers nearly always: those need no rounding.
  if (value >= -32768.0f && value <= 32767.0f) {
    const auto whole = static_cast<std::int16_t>(value);
    if (static_cast<float>(whole) == value) return whole;
  }
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  if ((bits & 0x7f800000u) == 0x7f800000u) fail_run(failure_number::overflow, where);
  const wide_float whole = wide_round_to_integer(wide_from_single(value));
  if (wide_compare(whole, wide_from_integer(32767)) > 0 ||
      wide_compare(whole, wide_from_integer(32768, true)) < 0)
    fail_run(failure_number::overflow, where);
  const auto magnitude = static_cast<std::int32_t>(wide_integer_magnitude(whole));
  return static_cast<std::int16_t>(whole.negative ? -magnitude : magnitude);
}

}  // namespace tornevix
