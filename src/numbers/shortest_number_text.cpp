#include "numbers/shortest_number_text.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <system_error>

namespace tornevix {

namespace {

// The shortest digits of a value, as its exponent form gives them: "1.234e-05" is the digits
// 1234 and the power -5 of its first digit.
struct shortest_digits {
  char digits[12];
  int count = 0;
  int power = 0;
};

shortest_digits digits_of_exponent_form(const char* first, const char* last) {
  shortest_digits parts;
  const char* at = first;
  for (; at != last && *at != 'e'; ++at)
    if (*at != '.') parts.digits[parts.count++] = *at;
  assert(at != last);
  const char* power_at = at + 1;
  if (*power_at == '+') ++power_at;  // from_chars takes a '-' but not a '+'
  const auto [end, error] = std::from_chars(power_at, last, parts.power);
  assert(error == std::errc{} && end == last);
  (void)end;
  (void)error;
  return parts;
}

// The plain decimal of the digits: zeros after the last digit where its place is left of the
// point, zeros after the point where the first digit's place is right of it.
std::size_t lay_out_plain(const shortest_digits& parts, char* out) {
  char* at = out;
  if (parts.power < 0) {
    *at++ = '0';
    *at++ = '.';
    for (int zeros = -parts.power - 1; zeros > 0; --zeros) *at++ = '0';
    std::memcpy(at, parts.digits, static_cast<std::size_t>(parts.count));
    at += parts.count;
  } else {
    const int whole_places = parts.power + 1;
    for (int place = 0; place < whole_places; ++place) *at++ = place < parts.count ? parts.digits[place] : '0';
    if (parts.count > whole_places) {
      *at++ = '.';
      const int fraction_count = parts.count - whole_places;
      std::memcpy(at, parts.digits + whole_places, static_cast<std::size_t>(fraction_count));
      at += fraction_count;
    }
  }
  return static_cast<std::size_t>(at - out);
}

}  // namespace

shortest_number_chars shortest_number_text(float value) {
  assert(std::isfinite(value));
  shortest_number_chars text{};
  char* const first = text.chars;
  char* const last = text.chars + sizeof text.chars;
  if (value == 0) {  // 0 or -0, as the exponent form would not write them
    const auto [end, error] = std::to_chars(first, last, value);
    assert(error == std::errc{});
    (void)error;
    text.length = static_cast<std::uint8_t>(end - first);
    return text;
  }
  char* digits_first = first;
  if (std::signbit(value)) *digits_first++ = '-';
  const auto [end, error] = std::to_chars(digits_first, last, std::fabs(value), std::chars_format::scientific);
  // Room enough for every finite single: nine digits, a point and e-45 at the most.
  assert(error == std::errc{});
  (void)error;
  const shortest_digits parts = digits_of_exponent_form(digits_first, end);
  if (parts.power < lowest_plain_decimal_power || parts.power > highest_plain_decimal_power) {
    text.length = static_cast<std::uint8_t>(end - first);
    return text;
  }
  text.length = static_cast<std::uint8_t>(digits_first - first +
                                          static_cast<std::ptrdiff_t>(lay_out_plain(parts, digits_first)));
  return text;
}

}  // namespace tornevix
