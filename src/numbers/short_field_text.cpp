#include "numbers/short_field_text.hpp"

#include <cstddef>
#include <cstdint>

namespace tornevix {

namespace {

constexpr std::uint64_t eighteen_digit_limit = 1000000000000000000u;
constexpr std::uint32_t short_limit = 1000000u;  // six digits

// The decimal digits of 1 <= n < 10^6, the first at digits[0]; their count.
int digits_of(std::uint32_t n, char (&digits)[short_field_digits_limit]) {
  char reversed[short_field_digits_limit] = {};
  int count = 0;
  for (; n != 0; n /= 10) reversed[count++] = static_cast<char>('0' + n % 10);
  for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
  return count;
}

// d.ddde-05, de+15: the exponent form, at least two digits of the exponent.
char* put_exponent_form(char* out, const char* digits, int count, int leading) {
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    for (int i = 1; i < count; ++i) *out++ = digits[i];
  }
  *out++ = 'e';
  *out++ = leading < 0 ? '-' : '+';
  const int magnitude = leading < 0 ? -leading : leading;
  if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
  *out++ = static_cast<char>('0' + magnitude / 10 % 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

// The plain form: 0.000ddd below 1, the digits and then zeros or a point and the rest above.
char* put_plain_form(char* out, const char* digits, int count, int leading) {
  if (leading < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int zeros = -leading - 1; zeros > 0; --zeros) *out++ = '0';
    for (int i = 0; i < count; ++i) *out++ = digits[i];
    return out;
  }
  const int whole = leading + 1;
  for (int place = 0; place < whole; ++place) *out++ = place < count ? digits[place] : '0';
  if (count > whole) {
    *out++ = '.';
    for (int i = whole; i < count; ++i) *out++ = digits[i];
  }
  return out;
}

}  // namespace

bool shortest_text_of_short_field(const field_decimal& field, shortest_number_chars& text) noexcept {
  if (field.mantissa >= eighteen_digit_limit) return false;
  std::uint64_t mantissa = field.mantissa;
  int power = field.power;
  while (mantissa != 0 && mantissa % 10 == 0) {
    mantissa /= 10;
    ++power;
  }
  if (mantissa >= short_limit) return false;
  char* out = text.chars;
  if (field.negative) *out++ = '-';
  if (mantissa == 0) {  // 0, or -0 as the decoding reads a negative zero
    *out++ = '0';
    text.length = static_cast<std::uint8_t>(out - text.chars);
    return true;
  }
  char digits[short_field_digits_limit] = {};
  const int count = digits_of(static_cast<std::uint32_t>(mantissa), digits);
  const int leading = power + count - 1;  // the power of ten of the first digit
  const bool plain = leading >= lowest_plain_decimal_power && leading <= highest_plain_decimal_power;
  out = plain ? put_plain_form(out, digits, count, leading) : put_exponent_form(out, digits, count, leading);
  text.length = static_cast<std::uint8_t>(out - text.chars);
  return true;
}

}  // namespace tornevix
