// The shortest number text of a single: print-outs' values (magnitudes from 2^-19 to 2^24) by a
// short exact search in integers, every other value laid out from what std::to_chars writes. The
// search gives the same text for every single it takes: tests/crosscheck/shortest_text_search_check.cpp
// compares the two over all of them.
#include "numbers/shortest_number_text.hpp"

#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

constexpr int most_fraction_digits = 15;
constexpr std::uint64_t powers_of_five[] = {1,         5,          25,         125,        625,     3125,
                                            15625,     78125,      390625,     1953125,    9765625, 48828125,
                                            244140625, 1220703125, 6103515625, 30517578125};
constexpr std::uint64_t powers_of_ten[] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};

// The number of decimal digits of `n` (from 1 to 10^9 - 1): from its bit length, which
// gives the count or one more (1233 / 4096 is just above log10(2)).
int digit_count(std::uint32_t n) {
  const int bits = 32 - std::countl_zero(n | 1);
  const int guess = (bits * 1233) >> 12;
  return guess + (n >= powers_of_ten[guess] ? 1 : 0);
}

constexpr char two_digit_texts[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the last `count` decimal digits of `n` ending at `end` (leading zeros where `n` has
// fewer), two at a time; returns what is left of `n`.
std::uint32_t write_last_digits(char* end, std::uint32_t n, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    const std::size_t two = n % 100;
    end[0] = two_digit_texts[2 * two];
    end[1] = two_digit_texts[2 * two + 1];
    n /= 100;
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return n;
}

// The writers below put a text at `out` (room for a shortest_number_chars' characters) and
// return its length; the text is built where it goes, never copied after.

// The digits of `n` (no trailing zero), `count` of them, the first at place `leading_place`, with
// an exponent of two digits as to_chars writes it: 1.4e-05, 1e+05.
std::size_t write_with_exponent(char* const out, bool negative, std::uint32_t n, int count, int leading_place) {
  char* at = out;
  if (negative) *at++ = '-';
  const int point = count > 1 ? 1 : 0;
  write_last_digits(at + point + count, n, count - 1);
  at[0] = static_cast<char>('0' + n / static_cast<std::uint32_t>(powers_of_ten[count - 1]));
  if (point != 0) at[1] = '.';
  at += point + count;
  *at++ = 'e';
  *at++ = leading_place < 0 ? '-' : '+';
  const int magnitude = leading_place < 0 ? -leading_place : leading_place;
  *at++ = static_cast<char>('0' + magnitude / 10);
  *at++ = static_cast<char>('0' + magnitude % 10);
  return static_cast<std::size_t>(at - out);
}

// `n` times 10^-digits (n without trailing zero): plain from 1e-5 on ("3083.78", "0.0642",
// "0.00001"), with an exponent below (9.9e-06).
std::size_t write_with_fraction(char* const out, bool negative, std::uint32_t n, int digits) {
  const int count = digit_count(n);
  const int leading_place = count - 1 - digits;
  if (leading_place < lowest_plain_decimal_power)
    return write_with_exponent(out, negative, n, count, leading_place);
  const int whole_digits = count > digits ? count - digits : 1;
  const int length = (negative ? 1 : 0) + whole_digits + 1 + digits;
  char* const end = out + length;
  const std::uint32_t whole = write_last_digits(end, n, digits);
  end[-digits - 1] = '.';
  write_last_digits(end - digits - 1, whole, whole_digits);
  if (negative) out[0] = '-';
  return static_cast<std::size_t>(length);
}

// A whole number below 2^24, plain: its digits are its shortest ones, with the zeros at its end.
std::size_t write_whole(char* const out, bool negative, std::uint32_t whole) {
  const int count = digit_count(whole);
  const int length = (negative ? 1 : 0) + count;
  write_last_digits(out + length, whole, count);
  if (negative) out[0] = '-';
  return static_cast<std::size_t>(length);
}

// The text of a value with fraction bits and at most 24 whole bits (significand * 2^-fraction_bits,
// its stored fraction `fraction`), which no whole number reads back as (it lies at least one
// single's step from each): its text has digits after the point. In units of 2^(-fraction_bits -
// 2): the value, and the ends of the interval of the texts that read back as it (half-way to the
// singles next to it; the one below lies nearer at a power of two). A text at an end reads back
// as the value when its significand is even. For 1, 2, ... digits after the point, the ends and
// the value times 10^digits, over 2^shift: the first count of digits at which a multiple of
// 10^-digits lies in the interval gives the fewest digits, and the multiple nearest the value is
// the text. 0 when the search would leave 64 bits.
std::size_t write_with_fewest_fraction_digits(char* const out, bool negative, std::uint64_t significand,
                                              std::uint32_t fraction, int fraction_bits) {
  const std::uint64_t end_included = significand % 2 == 0 ? 1 : 0;
  const std::uint64_t centre = 4 * significand;
  // Below 2^-24 the value is below 10^-(fewer), and no multiple of a coarser step than 10^-fewer
  // lies in its interval (within half and twice the value): the search starts there.
  // 1233 / 4096 is just above log10(2).
  const int fewer = fraction_bits > 24 ? std::max(1, ((fraction_bits - 24) * 1233) >> 12) : 1;
  std::uint64_t low = (fraction == 0 ? centre - 1 : centre - 2) * powers_of_five[fewer - 1];
  std::uint64_t high = (centre + 2) * powers_of_five[fewer - 1];
  int shift = fraction_bits + 2 - (fewer - 1);
  for (int digits = fewer; digits <= most_fraction_digits; ++digits) {
    // Times 10 is times 5 and one shift less; 5^15 times a bound below 2^27 stays below 2^63.
    low *= 5;
    high *= 5;
    if (--shift < 1) return 0;
    // The first multiple at or above the low end (above it when the end does not read back), and
    // the last at or below the high end (below it likewise).
    const std::uint64_t first = ((low - end_included) >> shift) + 1;
    const std::uint64_t last = (high - (1 - end_included)) >> shift;
    if (first > last) continue;
    std::uint64_t nearest = first;
    if (first != last) {
      // The multiple nearest the value, a tie to the even one, kept within the interval.
      const std::uint64_t scaled = centre * powers_of_five[digits];
      nearest = scaled >> shift;
      const std::uint64_t rest = scaled - (nearest << shift);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && nearest % 2 == 1)) ++nearest;
      nearest = nearest < first ? first : (nearest > last ? last : nearest);
    }
    if (nearest >= 1000000000) return 0;
    return write_with_fraction(out, negative, static_cast<std::uint32_t>(nearest), digits);
  }
  return 0;
}

// The text of a print-out's value by the search; 0 for a value left to the library.
std::size_t write_by_search(char* const out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xFF;
  // Magnitudes from 2^-19 (1.9e-06) up to 2^24: value = significand * 2^exponent, exponent from
  // -42 to -1, so the value has fraction bits and at most 24 whole bits.
  if (biased < 108 || biased >= 150) return 0;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const std::uint64_t significand = fraction | 0x800000;
  const int fraction_bits = 150 - static_cast<int>(biased);  // -exponent, from 1 to 42

  // A whole number: below 2^24 the singles next to it lie less than 1 away, so no other whole
  // number reads back as it.
  if (fraction_bits <= 23 && (significand & ((std::uint64_t{1} << fraction_bits) - 1)) == 0)
    return write_whole(out, negative, static_cast<std::uint32_t>(significand >> fraction_bits));
  return write_with_fewest_fraction_digits(out, negative, significand, fraction, fraction_bits);
}

}  // namespace

bool shortest_number_text_of_print_out_value(float value, shortest_number_chars& text) {
  const std::size_t length = write_by_search(text.chars, value);
  text.length = static_cast<std::uint8_t>(length);
  return length != 0;
}

shortest_number_chars shortest_number_text_by_library(float value) {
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

shortest_number_chars shortest_number_text(float value) {
  shortest_number_chars text{};
  if (shortest_number_text_of_print_out_value(value, text)) return text;
  return shortest_number_text_by_library(value);
}

void append_shortest_number_text(std::string& out, float value) {
  // Written in place: the text is not read back from a buffer of its own, which would wait for
  // the bytes just written one by one.
  const std::size_t start = out.size();
  out.resize(start + sizeof(shortest_number_chars::chars));
  std::size_t length = write_by_search(out.data() + start, value);
  if (length == 0) {
    const shortest_number_chars text = shortest_number_text_by_library(value);
    std::memcpy(out.data() + start, text.chars, text.length);
    length = text.length;
  }
  out.resize(start + length);
}

}  // namespace tornevix
