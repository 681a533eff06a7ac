#include "numbers/wide_number_text.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numbers/number_text_layout.hpp"
#include "numbers/power_of_ten_table.hpp"
#include "numbers/power_of_two_method.hpp"
#include "numbers/u128_arithmetic.hpp"
#include "numbers/wide_float.hpp"
#include "numbers/wide_float_inline.hpp"
#include "platform/precondition.hpp"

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

// The same for every b a single gives (a = s * 2^b, 1 <= s < 2: b from -149 to 127), looked up.
constexpr std::int32_t lowest_single_b = -149;
constexpr std::int32_t highest_single_b = 127;
struct decimal_exponents {
  std::int8_t by_b[highest_single_b - lowest_single_b + 1];
};
constexpr decimal_exponents decimal_exponent_table = [] {
  decimal_exponents table{};
  for (std::int32_t b = lowest_single_b; b <= highest_single_b; ++b)
    table.by_b[b - lowest_single_b] = static_cast<std::int8_t>(nearest_decimal_exponent(b));
  return table;
}();

using wide_detail::table_powers;

// The power of ten that scales a value of each binade into the window, 10^(15 - d), as one wide
// value: m with the power of two 2^whole in its exponent (the power_of_ten_form of 15 - d,
// formed by the compiler).
struct binade_powers {
  wide_float by_b[highest_single_b - lowest_single_b + 1];
};
constexpr binade_powers binade_power_table = [] {
  binade_powers powers{};
  for (std::int32_t b = lowest_single_b; b <= highest_single_b; ++b) {
    const std::int32_t k = 15 - decimal_exponent_table.by_b[b - lowest_single_b];
    const power_of_ten_form power = k >= 0 && k <= 18 ? power_of_ten_form{table_powers.by_power[k].value, 0}
                                                      : wide_detail::power_of_ten_by_method(k);
    powers.by_b[b - lowest_single_b] = {false, power.m.exponent + power.whole, power.m.significand};
  }
  return powers;
}();

// The 16 digits of a finite value and their scale: a whole number below 10^16 is its own digits;
// any other value is scaled into the window from 10^15 to 10^16 by one power of ten (one
// rounding), one step more if it fell short (another rounding), and rounded to a whole number.
number_digits digits_of(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xffu;
  const std::uint32_t fraction = bits & 0x7fffffu;
  if (biased == 0 && fraction == 0) return {};

  // a = wide_from_single(value), positive: the significand normalised, its exponent. A normal
  // single has 40 zeros above its 24 bits.
  const std::uint64_t integer = biased == 0 ? fraction : (fraction | 0x800000u);
  const int shift = biased == 0 ? std::countl_zero(integer) : 40;
  const wide_float a{false, (biased == 0 ? -149 : static_cast<std::int32_t>(biased) - 150) - shift,
                     integer << shift};

  // a = s * 2^b, 1 <= s < 2; every single's b lies in the table (the clamp only tells the compiler).
  const std::int32_t b = std::clamp(a.exponent + 63, lowest_single_b, highest_single_b);
  const std::int32_t d = decimal_exponent_table.by_b[b - lowest_single_b];
  // Below 10^16 and at least 0.5, so the exponent lies from -64 to -11; at -64 (below 1) it is not
  // a whole number.
  if (d >= 0 && d <= 15 && a.exponent > -64) {
    const int fraction_bits = -a.exponent;
    if ((a.significand & ((std::uint64_t{1} << fraction_bits) - 1)) == 0)
      return {negative, a.significand >> fraction_bits, 0};
  }

  // v = (a * m, rounded) * 2^whole: the power of two only moves the exponent.
  const std::int32_t k = 15 - d;
  wide_float v = wide_detail::multiply_nonzero(a, binade_power_table.by_b[b - lowest_single_b]);
  std::int32_t scale = -k;
  const wide_float window_start = table_powers.by_power[15].value;
  if (v.exponent < window_start.exponent ||
      (v.exponent == window_start.exponent && v.significand < window_start.significand)) {
    v = wide_detail::multiply_nonzero(v, table_powers.by_power[1].value);  // one step in, never more
    scale -= 1;
  }
  // v lies below 2^54: round off its fraction bits, ties to even (wide_round_to_integer).
  const int fraction_bits = -v.exponent;
  const std::uint64_t whole = v.significand >> fraction_bits;
  const std::uint64_t below = v.significand & ((std::uint64_t{1} << fraction_bits) - 1);
  const std::uint64_t half = std::uint64_t{1} << (fraction_bits - 1);
  const bool up = below > half || (below == half && (whole & 1u) != 0);
  return {negative, whole + (up ? 1u : 0u), scale};
}

bool is_finite(float value) { return (std::bit_cast<std::uint32_t>(value) & 0x7f800000u) != 0x7f800000u; }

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
    const std::size_t pair = std::size_t{rest % 100} * 2;
    rest /= 100;
    at -= 2;
    space[at] = digit_pairs[pair];
    space[at + 1] = digit_pairs[pair + 1];
  }
  if (rest >= 10) {
    at -= 2;
    space[at] = digit_pairs[std::size_t{rest} * 2];
    space[at + 1] = digit_pairs[std::size_t{rest} * 2 + 1];
  } else {
    space[--at] = static_cast<char>('0' + rest);
  }
  return at;
}

// The writers below put a text at `text` (room for number_text_room characters; those past the
// text's end may be written over) with `point` as its decimal mark, and return its length.

// The layout of any digit string, digit by digit: for the shapes the number text of a single never
// has (fewer than 16 digits with a scale, or 17 digits).
std::size_t lay_out_digit_by_digit(char* const text, number_digits value, char point) {
  char digit_space[20];
  const int first = put_decimal_digits(digit_space, value.digits);
  const char* const digits = digit_space + first;
  const int count = 20 - first;
  // Digits after a point never end in a zero: the trim is decided on the digit string itself.
  int kept = count;
  while (kept > 1 && digits[kept - 1] == '0') --kept;

  // The text's length, sign and final blank included, must fit its room (number_text_layout.hpp).
  [[maybe_unused]] constexpr int room = number_text_room;
  char* out = text;
  *out++ = value.negative ? '-' : ' ';
  const std::int32_t scale = value.scale;
  if (scale == 0) {
    TORNEVIX_ASSERT(count + 2 <= room);
    out = copy_chars(out, digits, count);
  } else if (scale > 0 || scale < -16) {
    TORNEVIX_ASSERT((kept > 1 ? kept + 1 : 1) + 7 <= room);
    *out++ = digits[0];
    if (kept > 1) {
      *out++ = point;
      out = copy_chars(out, digits + 1, kept - 1);
    }
    const std::int32_t power = scale > 0 ? count + scale - 1 : -scale - count + 1;
    TORNEVIX_ASSERT(power >= 0 && power < 1000);
    *out++ = 'E';
    *out++ = scale > 0 ? '+' : '-';
    *out++ = static_cast<char>('0' + power / 100);
    *out++ = static_cast<char>('0' + power / 10 % 10);
    *out++ = static_cast<char>('0' + power % 10);
  } else if (-scale <= count) {
    const int before_point = count + scale;
    TORNEVIX_ASSERT((kept > before_point ? kept + 1 : before_point) + 2 <= room);
    out = copy_chars(out, digits, before_point);
    if (kept > before_point) {
      *out++ = point;
      out = copy_chars(out, digits + before_point, kept - before_point);
    }
  } else {  // fewer digits than places: zeros stand between the point and the digits
    TORNEVIX_ASSERT(-scale - count + kept + 3 <= room);
    *out++ = point;
    for (int i = count; i < -scale; ++i) *out++ = '0';
    out = copy_chars(out, digits, kept);
  }
  *out++ = ' ';
  return static_cast<std::size_t>(out - text);
}

// --- the shapes of nearly every text, eight characters at a time ------------------------------
// A word holds eight characters in the order they are written: the first in its lowest byte. It
// goes to memory as one store, in that order on either byte order of the machine; nothing is read
// back from memory, so no load waits for these stores.

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "words of characters are stored in one of the two byte orders");

constexpr std::uint64_t reversed_bytes(std::uint64_t word) {
  std::uint64_t reversed = 0;
  for (int i = 0; i < 8; ++i) reversed |= ((word >> (8 * i)) & 0xffu) << (8 * (7 - i));
  return reversed;
}
static_assert(reversed_bytes(0x0102030405060708u) == 0x0807060504030201u);

void put_word(char* out, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = reversed_bytes(word);
  std::memcpy(out, &word, sizeof word);
}

// The 8 decimal digits of `value` (below 10^8), leading zeros included, as values 0..9 one a
// byte, the first digit in the lowest byte. Split in halves of four digits, then pairs, then
// digits, each lane at once; the quotients by 100 and 10 are multiplications, exact for the lane
// values met (below 10^4 and 10^2).
std::uint64_t eight_digit_values(std::uint32_t value) {
  const std::uint64_t halves = (value / 10000) | (static_cast<std::uint64_t>(value % 10000) << 32);
  const std::uint64_t high_pairs = ((halves * 10486) >> 20) & 0x0000007f0000007fu;
  const std::uint64_t pairs = high_pairs | ((halves - high_pairs * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000f000f000f000fu;
  return tens | ((pairs - tens * 10) << 8);
}

constexpr std::uint64_t ascii_zeros = 0x3030303030303030u;

// The digit string of 0 <= digits < 10^16, sixteen places with leading zeros: `first` the first
// eight, `second` the last eight, as digit values.
struct sixteen_digits {
  std::uint64_t first;
  std::uint64_t second;
};

sixteen_digits sixteen_digit_values(std::uint64_t digits) {
  return {eight_digit_values(static_cast<std::uint32_t>(digits / 100000000)),
          eight_digit_values(static_cast<std::uint32_t>(digits % 100000000))};
}

constexpr std::uint64_t sixteen_digit_limit = 10000000000000000u;
constexpr std::uint64_t fifteen_digit_limit = 1000000000000000u;

constexpr std::uint32_t eight_digit_limit = 100000000u;

// A whole number below 10^16 (scale 0): its digits without the leading zeros, which are counted
// on the digit values: the first digit is the lowest byte.
std::size_t lay_out_whole(char* const text, bool negative, std::uint64_t digits) {
  text[0] = negative ? '-' : ' ';
  int count;
  if (digits < eight_digit_limit) {  // one word: the eight places moved down by the leading zeros
    const std::uint64_t places = eight_digit_values(static_cast<std::uint32_t>(digits));
    count = 8 - std::countr_zero(places | (std::uint64_t{1} << 56)) / 8;  // 0 keeps its last digit
    put_word(text + 1, (places | ascii_zeros) >> (8 * (8 - count)));
  } else {  // the first eight places hold a digit that is not 0
    const sixteen_digits places = sixteen_digit_values(digits);
    count = 16 - std::countr_zero(places.first) / 8;
    // The sixteen places moved down by the leading zeros, as one 128-bit value.
    const wide_detail::u128 moved =
        wide_detail::shift_right({places.second | ascii_zeros, places.first | ascii_zeros}, 8 * (16 - count));
    put_word(text + 1, moved.low);
    put_word(text + 9, moved.high);
  }
  text[1 + count] = ' ';
  return static_cast<std::size_t>(count) + 2;
}

// Sixteen digits, 10^15 <= digits < 10^16, with a scale: a point after `before_point` of them
// (0..15), either in plain notation or after the first digit of an exponent part.
inline std::size_t lay_out_sixteen(char* const text, bool negative, std::uint64_t digits, std::int32_t scale,
                                   char point) {
  const sixteen_digits places = sixteen_digit_values(digits);
  // Trailing zeros, counted on the digit values: the last digit is the highest byte.
  const int trailing_zeros =
      places.second != 0 ? std::countl_zero(places.second) / 8 : 8 + std::countl_zero(places.first) / 8;
  const int kept = 16 - trailing_zeros;  // the first digit is not 0
  const bool exponent_part = scale > 0 || scale < -16;
  const int before_point = exponent_part ? 1 : 16 + scale;

  // The seventeen characters: the digits with a point inserted after before_point of them.
  const auto mark = static_cast<std::uint64_t>(static_cast<unsigned char>(point));
  std::uint64_t first = places.first | ascii_zeros, second = places.second | ascii_zeros;
  const auto last = static_cast<char>(second >> 56);
  if (before_point < 8) {
    const std::uint64_t keep = (std::uint64_t{1} << (8 * before_point)) - 1;
    second = (second << 8) | (first >> 56);
    first = (first & keep) | ((first & ~keep) << 8) | (mark << (8 * before_point));
  } else {
    const std::uint64_t keep = (std::uint64_t{1} << (8 * (before_point - 8))) - 1;
    second = (second & keep) | ((second & ~keep) << 8) | (mark << (8 * (before_point - 8)));
  }
  text[0] = negative ? '-' : ' ';
  put_word(text + 1, first);
  put_word(text + 9, second);
  text[17] = last;
  // The text ends after the last kept digit, or before the point when no digit after it is kept.
  int end = kept > before_point ? kept + 2 : before_point + 1;
  if (exponent_part) {
    const std::int32_t power = scale > 0 ? scale + 15 : -scale - 15;
    TORNEVIX_ASSERT(power < 1000);
    char* out = text + end;
    out[0] = 'E';
    out[1] = scale > 0 ? '+' : '-';
    out[2] = static_cast<char>('0' + power / 100);
    std::memcpy(out + 3, digit_pairs + static_cast<std::size_t>(power % 100) * 2, 2);
    end += 5;
  }
  text[end] = ' ';
  return static_cast<std::size_t>(end) + 1;
}

std::size_t lay_out(char* const text, bool negative, std::uint64_t digits, std::int32_t scale, char point) {
  if (scale == 0 && digits < sixteen_digit_limit) return lay_out_whole(text, negative, digits);
  if (digits >= fifteen_digit_limit && digits < sixteen_digit_limit)
    return lay_out_sixteen(text, negative, digits, scale, point);
  return lay_out_digit_by_digit(text, {negative, digits, scale}, point);
}

number_text_chars chars_of(bool negative, std::uint64_t digits, std::int32_t scale) {
  number_text_chars result;
  result.length = static_cast<std::uint8_t>(lay_out(result.chars, negative, digits, scale, '.'));
  return result;
}

}  // namespace

number_text_chars lay_out_number_text(number_digits value) {
  TORNEVIX_ASSERT(value.digits < 100000000000000000u);
  TORNEVIX_ASSERT(value.digits != 0 || value.scale == 0);
  return chars_of(value.negative, value.digits, value.scale);
}

checked_number_text number_text_checked(float value) {
  if (!is_finite(value)) return {{{}, 0}, true};
  const number_digits digits = digits_of(value);
  return {chars_of(digits.negative, digits.digits, digits.scale), false};
}

std::size_t put_number_text(char* text, float value, decimal_mark mark) {
  TORNEVIX_ASSERT(is_finite(value));
  const number_digits digits = digits_of(value);
  // Nearly every text has sixteen digits: that layout inline, the others through lay_out.
  if (digits.digits >= fifteen_digit_limit && digits.digits < sixteen_digit_limit && digits.scale != 0)
    return lay_out_sixteen(text, digits.negative, digits.digits, digits.scale, static_cast<char>(mark));
  return lay_out(text, digits.negative, digits.digits, digits.scale, static_cast<char>(mark));
}

std::string_view without_blanks(const number_text_chars& text) {
  std::string_view shown = text.view();
  while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
  while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
  return shown;
}

}  // namespace tornevix
