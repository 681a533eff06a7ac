#include "numbers/decoding.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
decoded_number decode_long_mantissa(bool negative, const mantissa_digits& mantissa, const char*& at,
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

// `at` moves past what the number took; a plain decimal's digits go into `field` (has_digits).
inline decoded_number decode_decimal(const char*& at, const char* const end, accepted_decimal_marks marks,
                                     long_mantissas long_ones, decoded_field& field) {
  const bool negative = number_grammar::take_sign(at, end);
  const mantissa_digits mantissa = number_grammar::take_mantissa(at, end, marks);
  if (mantissa.count == 0) return {0.0f, false};
  if (mantissa.count > most_exact_mantissa_digits) {
    if (long_ones == long_mantissas::read_as_zero) return {0.0f, false};
    return decode_long_mantissa(negative, mantissa, at, end);
  }

  int n = -static_cast<int>(mantissa.fraction_count);
  if (at == end || !is_exponent_letter(*at)) {
    field.has_digits = true;
    field.digits = {negative, mantissa.value, n};
  } else {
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

// --- short decimals eight characters at a time ----------------------------------------------
// Most fields are a sign, fewer than eight digits, a mark and fewer than eight digits more: their
// digits are found and read a word of eight characters at a time, with no branch on each
// character (a loop's end, mispredicted at every field, costs more than the rest of the reading).
// What takes this way reads as decode_decimal reads it; anything else goes that way.

// Eight characters from `at` as a word, the first in its lowest byte, whatever the machine's byte
// order; past `end`, zero bytes (no digit).
std::uint64_t word_at(const char* at, const char* const end) {
  std::uint64_t word = 0;
  if (end - at >= 8) {
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
      std::uint64_t reversed = 0;
      for (int i = 0; i < 8; ++i) reversed |= ((word >> (8 * i)) & 0xffu) << (8 * (7 - i));
      word = reversed;
    }
    return word;
  }
  for (int i = 0; at + i != end; ++i) word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  return word;
}

// How many of the word's characters, from the first, are digits (0 to 8); `values` the word with
// '0'..'9' made 0..9.
int leading_digits(std::uint64_t word, std::uint64_t& values) {
  constexpr std::uint64_t zeros = 0x3030303030303030u, high_bits = 0x8080808080808080u;
  values = word ^ zeros;
  // A byte above 9, or with its high bit set, is no digit: adding 0x76 to its low seven bits sets
  // the high bit exactly for those above 9, and no byte carries into the next.
  const std::uint64_t not_digits = (((values & 0x7f7f7f7f7f7f7f7fu) + 0x7676767676767676u) | values) & high_bits;
  return not_digits == 0 ? 8 : std::countr_zero(not_digits) / 8;
}

constexpr std::uint64_t powers_of_ten_below_eight_digits[9] = {1,      10,      100,      1000,     10000,
                                                               100000, 1000000, 10000000, 100000000};

// The whole number of the first `count` digit values of `values` (count from 0 to 7), the first the
// most significant: the digits moved to the word's top, leading zeros below, read in three steps
// of pairs, fours and eights.
std::uint64_t number_of_digits(std::uint64_t values, int count) {
  if (count == 0) return 0;
  std::uint64_t digits = values << (8 * (8 - count));
  digits = (digits * 10 + (digits >> 8)) & 0x00ff00ff00ff00ffu;
  digits = (digits * 100 + (digits >> 16)) & 0x0000ffff0000ffffu;
  return (digits * 10000 + (digits >> 32)) & 0xffffffffu;
}

// An exponent part of a sign and one to three digits after its letter at `after`, added to `n`,
// which must stay within the table powers; `after` moves past it. False for any other (the long
// way reads it).
bool take_short_exponent(const char*& after, const char* const end, int& n) {
  const char* digits = after + 1;
  const bool negative_power = digits != end && *digits == '-';
  if (digits != end && (*digits == '-' || *digits == '+')) ++digits;
  std::uint64_t power_values = 0;
  const int power_count = leading_digits(word_at(digits, end), power_values);
  if (power_count == 0 || power_count > 3) return false;
  const auto power = static_cast<int>(number_of_digits(power_values, power_count));
  const int scaled = n + (negative_power ? -power : power);
  if (scaled < -table_power_limit || scaled > table_power_limit) return false;
  n = scaled;
  after = digits + power_count;
  return true;
}

// The short form, or false when the field is another (the long way reads it then).
bool decode_short_decimal(const char* const first, const char* const end, accepted_decimal_marks marks,
                          decoded_field& read, std::size_t at) {
  const char* p = first;
  const bool negative = *p == '-';
  if (negative || *p == '+') ++p;
  std::uint64_t whole_values = 0;
  const int whole_count = leading_digits(word_at(p, end), whole_values);
  if (whole_count == 8) return false;
  const char* after = p + whole_count;
  int fraction_count = 0;
  std::uint64_t fraction_values = 0;
  if (after != end && number_grammar::is_decimal_mark(*after, marks)) {
    fraction_count = leading_digits(word_at(after + 1, end), fraction_values);
    if (fraction_count == 8) return false;
    after += 1 + fraction_count;
  }
  if (whole_count + fraction_count == 0) return false;
  int n = -fraction_count;
  const bool exponent_part = after != end && is_exponent_letter(*after);
  if (exponent_part && !take_short_exponent(after, end, n)) return false;
  const std::uint64_t mantissa =
      number_of_digits(whole_values, whole_count) * powers_of_ten_below_eight_digits[fraction_count] +
      number_of_digits(fraction_values, fraction_count);
  read.end = at + static_cast<std::size_t>(after - first);
  if (!exponent_part) {
    read.has_digits = true;
    read.digits = {negative, mantissa, n};
  }
  if (mantissa == 0) read.number = {negative ? -0.0f : 0.0f, false};
  else read.number = {scale_by_table_power(negative, mantissa, n), false};
  return true;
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
  if (decode_short_decimal(field.data() + at, field.data() + field.size(), marks, read, at)) return read;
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

// The value alone, character by character: where the same fields come again and again, as in one
// print-out's case blocks, the branches of each character are foreseen, and this way is the faster.
decoded_number decode_number_checked(std::string_view field, accepted_decimal_marks marks,
                                     long_mantissas long_ones) {
  std::size_t at = 0;
  while (at < field.size() && (field[at] == ' ' || field[at] == '\t' || field[at] == '\n')) ++at;
  if (at == field.size()) return {0.0f, false};
  if (field[at] == '&') {
    std::size_t taken = 0;
    return {decode_radix(field.substr(at + 1), taken), false};
  }
  const char* after = field.data() + at;
  decoded_field unused;
  return decode_decimal(after, field.data() + field.size(), marks, long_ones, unused);
}

}  // namespace tornevix
