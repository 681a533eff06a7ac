#include "numbers/shortest_number_text.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <system_error>

namespace tornevix {

namespace {

// Whole numbers from 2^24 on have binary digits to spare: their plain text by std::to_chars is
// the value itself (123456792), not its shortest digits (123456790).
constexpr float first_whole_with_spare_digits = 16777216.0f;

// The shortest digits of a value as its exponent form gives them: "1.234e-05" is the digits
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
  assert(at != last && last - at >= 4);  // e-05, e+38: a sign and two or three digits
  int power = 0;
  for (const char* digit = at + 2; digit != last; ++digit) power = power * 10 + (*digit - '0');
  parts.power = at[1] == '-' ? -power : power;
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
  // std::to_chars writes the shortest digits plainly or in the exponent form, whichever text is
  // the shorter: plainly only inside the plain range (0.00011, 68.02), never outside it. So its
  // text stands, except in the exponent form inside the range (1e-04, 1.2345679e+14), which is
  // laid out again, and plainly for whole numbers with digits to spare, which are laid out from
  // their exponent form.
  const auto [end, error] = std::to_chars(first, last, value);
  assert(error == std::errc{});  // room enough for every finite single
  (void)error;
  text.length = static_cast<std::uint8_t>(end - first);
  const std::string_view written(first, text.length);
  const bool exponent_form = written.find('e') != std::string_view::npos;
  if (!exponent_form && std::fabs(value) < first_whole_with_spare_digits) return text;

  char* const digits_first = first + (std::signbit(value) ? 1 : 0);
  char* exponent_end = end;
  if (!exponent_form) {
    const auto [scientific_end, scientific_error] =
        std::to_chars(digits_first, last, std::fabs(value), std::chars_format::scientific);
    assert(scientific_error == std::errc{});
    (void)scientific_error;
    exponent_end = scientific_end;
  }
  const shortest_digits parts = digits_of_exponent_form(digits_first, exponent_end);
  if (parts.power < lowest_plain_decimal_power || parts.power > highest_plain_decimal_power) {
    text.length = static_cast<std::uint8_t>(exponent_end - first);
    return text;
  }
  text.length = static_cast<std::uint8_t>(digits_first - first +
                                          static_cast<std::ptrdiff_t>(lay_out_plain(parts, digits_first)));
  return text;
}

}  // namespace tornevix
