#include "numbers/decoding.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "numbers/nearest_single.hpp"
#include "numbers/number_grammar.hpp"
#include "numbers/power_of_ten_table.hpp"
#include "numbers/table_power_scaling.hpp"
#include "numbers/wide_float.hpp"
#include "numbers/wide_float_inline.hpp"

namespace tornevix {

namespace {

constexpr int table_power_limit = 18;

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

// The number's parts, by the grammar of numbers/number_grammar.hpp.
using number_grammar::exponent_part;
using number_grammar::mantissa_digits;

// The exponent part after its letter; nullopt when it spoils the number: it has no digits, or
// they run beyond the limit.
std::optional<int> take_exponent(const char*& at, const char* const end) {
  const exponent_part part = number_grammar::take_exponent(at, end);
  const bool beyond = part.value > largest_exponent_digits_value || part.value < -largest_exponent_digits_value;
  if (part.digits == 0 || beyond) return std::nullopt;
  return part.value;
}

bool is_exponent_letter(char c) { return number_grammar::is_exponent_letter(c, exponent_letters::e_or_d); }

// A mantissa of more than 18 digits read as the number it is, with its exponent part (if any).
decoded_number decode_long_mantissa(bool negative, const mantissa_digits& mantissa, const char* at,
                                    const char* const end) {
  int exponent = 0;
  if (at != end && is_exponent_letter(*at)) {
    ++at;
    const std::optional<int> part = take_exponent(at, end);
    if (!part) return {0.0f, false};
    exponent = *part;
  }
  const auto whole_count = static_cast<std::size_t>(mantissa.count - mantissa.fraction_count);
  const single_rounding single = nearest_single_to_decimal(
      negative, {mantissa.first, whole_count},
      {mantissa.fraction_first, static_cast<std::size_t>(mantissa.fraction_count)}, exponent);
  if (single.overflow) return {0.0f, true};
  return {single.value, false};
}

decoded_number decode_decimal(const char* at, const char* const end, accepted_decimal_marks marks,
                              long_mantissas long_ones) {
  const bool negative = number_grammar::take_sign(at, end);
  const mantissa_digits mantissa = number_grammar::take_mantissa(at, end, marks);
  if (mantissa.count == 0) return {0.0f, false};
  if (mantissa.count > most_exact_mantissa_digits) {
    if (long_ones == long_mantissas::read_as_zero) return {0.0f, false};
    return decode_long_mantissa(negative, mantissa, at, end);
  }

  int n = -static_cast<int>(mantissa.fraction_count);
  if (at != end && is_exponent_letter(*at)) {
    ++at;
    const std::optional<int> exponent = take_exponent(at, end);
    if (!exponent) return {0.0f, false};
    n += *exponent;
    if (n < -largest_decoded_exponent || n > largest_decoded_exponent) return {0.0f, false};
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

// The text after "&": an optional base letter and digits, read into 16 bits as a signed number.
float decode_radix(std::string_view text) {
  std::size_t at = 0;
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
  for (; at < text.size() && radix_digit_value(text[at]) < base; ++at) {
    accumulator = accumulator * base + radix_digit_value(text[at]);
    if (accumulator > 0xffffu) return 0.0f;
    any_digit = true;
  }
  if (!any_digit) return 0.0f;
  const int as_signed =
      accumulator >= 0x8000u ? static_cast<int>(accumulator) - 0x10000 : static_cast<int>(accumulator);
  return static_cast<float>(as_signed);
}

}  // namespace

decoded_number decode_number_checked(std::string_view field, accepted_decimal_marks marks,
                                     long_mantissas long_ones) {
  std::size_t at = 0;
  while (at < field.size() && (field[at] == ' ' || field[at] == '\t' || field[at] == '\n')) ++at;
  if (at == field.size()) return {0.0f, false};
  if (field[at] == '&') return {decode_radix(field.substr(at + 1)), false};
  return decode_decimal(field.data() + at, field.data() + field.size(), marks, long_ones);
}

}  // namespace tornevix
