#include "numbers/decoding.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numbers/nearest_single.hpp"
#include "numbers/power_of_ten_table.hpp"
#include "numbers/table_power_scaling.hpp"
#include "numbers/wide_float.hpp"
#include "numbers/wide_float_inline.hpp"

namespace tornevix {

namespace {

constexpr std::ptrdiff_t most_mantissa_digits = 18;  // so that M < 10^18 is held exactly
constexpr int exponent_digits_limit = 324;           // beyond this the exponent spoils the number
constexpr int decimal_exponent_limit = 306;          // |n| above this gives +0
constexpr int table_power_limit = 18;

bool is_digit(char c) { return static_cast<unsigned>(c - '0') < 10u; }

std::uint64_t digit_value(char c) { return static_cast<std::uint64_t>(c - '0'); }

// Beyond the table, 19 <= |n| <= 306: 10^k = m * 2^whole, the division or multiplication by m is
// the one rounding; the power of two is exact. The result may leave the single range either way.
decoded_number scale_beyond_table(bool negative, std::uint64_t digits, int n) {
  const wide_float mantissa = wide_from_integer(digits);
  const power_of_ten_divisor& power = kept_power_of_ten(n < 0 ? -n : n);
  wide_float value =
      n > 0 ? wide_scale(wide_detail::multiply_nonzero(mantissa, power.power.m), power.power.whole)
            : wide_scale(wide_detail::divide_nonzero_by_reciprocal(mantissa, power.power.m, power.reciprocal),
                         -power.power.whole);
  value.negative = negative;
  const single_rounding single = wide_to_single(value);
  if (single.overflow) return {0.0f, true};
  return {single.value, false};
}

// The grammar of a decimal number: [sign] digits [mark digits] [letter [sign] digits], read from
// the first character after the white space, each part by a function of its own that moves `at`
// past what it takes.

// An optional '+' or '-': whether it was '-'.
bool take_sign(const char*& at, const char* const end) {
  if (at == end || (*at != '+' && *at != '-')) return false;
  return *at++ == '-';
}

// The mantissa: every digit goes into M, those after a decimal mark counted as fraction digits.
// With more than 18, M has wrapped and is not used: the number is +0, or is read from its digits
// (`first` and `fraction_first` are where those before and after the mark begin).
struct mantissa_digits {
  std::uint64_t value = 0;
  std::ptrdiff_t count = 0;
  std::ptrdiff_t fraction_count = 0;
  const char* first = nullptr;
  const char* fraction_first = nullptr;
};

std::ptrdiff_t take_digits(const char*& at, const char* const end, std::uint64_t& value) {
  const char* const first = at;
  while (at != end && is_digit(*at)) value = value * 10 + digit_value(*at++);
  return at - first;
}

bool is_decimal_mark(char c, accepted_decimal_marks marks) {
  return c == '.' || (c == ',' && marks == accepted_decimal_marks::point_or_comma);
}

mantissa_digits take_mantissa(const char*& at, const char* const end, accepted_decimal_marks marks) {
  mantissa_digits mantissa;
  mantissa.first = at;
  mantissa.count = take_digits(at, end, mantissa.value);
  mantissa.fraction_first = at;
  if (at != end && is_decimal_mark(*at, marks)) {
    mantissa.fraction_first = ++at;
    mantissa.fraction_count = take_digits(at, end, mantissa.value);
    mantissa.count += mantissa.fraction_count;
  }
  return mantissa;
}

bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The exponent part after its letter: an optional sign and at least one digit. A part without
// digits, or one whose digits run beyond the limit, spoils the number: `spoiled` is set.
struct exponent_part {
  int value = 0;
  bool spoiled = false;
};

exponent_part take_exponent(const char*& at, const char* const end) {
  const bool negative = take_sign(at, end);
  if (at == end || !is_digit(*at)) return {0, true};
  int exponent = 0;
  while (at != end && is_digit(*at)) {
    exponent = exponent * 10 + static_cast<int>(digit_value(*at++));
    if (exponent > exponent_digits_limit) return {0, true};
  }
  return {negative ? -exponent : exponent, false};
}

// A mantissa of more than 18 digits read as the number it is, with its exponent part (if any).
decoded_number decode_long_mantissa(bool negative, const mantissa_digits& mantissa, const char*& at,
                                    const char* const end) {
  int exponent = 0;
  if (at != end && is_exponent_letter(*at)) {
    ++at;
    const exponent_part part = take_exponent(at, end);
    if (part.spoiled) return {0.0f, false};
    exponent = part.value;
  }
  const auto whole_count = static_cast<std::size_t>(mantissa.count - mantissa.fraction_count);
  const single_rounding single = nearest_single_to_decimal(
      negative, {mantissa.first, whole_count},
      {mantissa.fraction_first, static_cast<std::size_t>(mantissa.fraction_count)}, exponent);
  if (single.overflow) return {0.0f, true};
  return {single.value, false};
}

// `at` moves past what the number took; a plain decimal's digits go into `field` (has_digits).
decoded_number decode_decimal(const char*& at, const char* const end, accepted_decimal_marks marks,
                              long_mantissas long_ones, decoded_field& field) {
  const bool negative = take_sign(at, end);
  const mantissa_digits mantissa = take_mantissa(at, end, marks);
  if (mantissa.count == 0) return {0.0f, false};
  if (mantissa.count > most_mantissa_digits) {
    if (long_ones == long_mantissas::read_as_zero) return {0.0f, false};
    return decode_long_mantissa(negative, mantissa, at, end);
  }

  int n = -static_cast<int>(mantissa.fraction_count);
  if (at == end || !is_exponent_letter(*at)) {
    field.has_digits = true;
    field.digits = {negative, mantissa.value, n};
  } else {
    ++at;
    const exponent_part exponent = take_exponent(at, end);
    if (exponent.spoiled) return {0.0f, false};
    n += exponent.value;
    if (n < -decimal_exponent_limit || n > decimal_exponent_limit) return {0.0f, false};
  }

  if (mantissa.value == 0) return {negative ? -0.0f : 0.0f, false};
  if (n >= -table_power_limit && n <= table_power_limit)
    return {scale_by_table_power(negative, mantissa.value, n), false};
  return scale_beyond_table(negative, mantissa.value, n);
}

// Value 0..35 of a radix digit ('0'-'9', then letters of either case), or 36 for anything else.
unsigned radix_digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A') + 10;
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a') + 10;
  return 36;
}

// The text after "&": an optional base letter and digits, read into 16 bits as a signed number;
// `at` ends after the digits of the base.
float decode_radix(std::string_view text, std::size_t& at) {
  at = 0;
  unsigned base = 8;
  if (at < text.size()) {
    switch (text[at]) {
      case 'H':
      case 'h':
        base = 16;
        ++at;
        break;
      case 'O':
      case 'o':
      case 'Q':
      case 'q':
        base = 8;
        ++at;
        break;
      case 'B':
      case 'b':
        base = 2;
        ++at;
        break;
      default: break;  // no letter: base 8, and this character is the first digit
    }
  }
  std::uint32_t accumulator = 0;
  bool any_digit = false;
  bool too_large = false;
  for (; at < text.size() && radix_digit_value(text[at]) < base; ++at) {
    accumulator = accumulator * base + radix_digit_value(text[at]);
    too_large = too_large || accumulator > 0xffffu;
    accumulator &= 0x1ffffu;  // past 16 bits only whether it went past counts
    any_digit = true;
  }
  if (too_large) return 0.0f;
  if (!any_digit) return 0.0f;
  const int as_signed =
      accumulator >= 0x8000u ? static_cast<int>(accumulator) - 0x10000 : static_cast<int>(accumulator);
  return static_cast<float>(as_signed);
}

}  // namespace

decoded_field decode_field(std::string_view field, accepted_decimal_marks marks,
                           long_mantissas long_ones) noexcept {
  decoded_field read;
  std::size_t at = 0;
  while (at < field.size() && (field[at] == ' ' || field[at] == '\t' || field[at] == '\n')) ++at;
  read.first = at;
  read.end = at;
  if (at == field.size()) return read;
  if (field[at] == '&') {
    std::size_t taken = 0;
    read.number = {decode_radix(field.substr(at + 1), taken), false};
    read.end = at + 1 + taken;
    return read;
  }
  const char* const first = field.data() + at;
  const char* after = first;
  read.number = decode_decimal(after, field.data() + field.size(), marks, long_ones, read);
  read.end = at + static_cast<std::size_t>(after - first);
  return read;
}

decoded_number decode_number_checked(std::string_view field, accepted_decimal_marks marks,
                                     long_mantissas long_ones) {
  return decode_field(field, marks, long_ones).number;
}

}  // namespace tornevix
