// The shortest number text of a single: print-outs' values (magnitudes from 2^-19 to 2^24) by a
// short exact search in integers, every other value by the standard library's std::to_chars. The
// search gives to_chars's text for every single it takes: tests/crosscheck/shortest_text_check.cpp
// compares the two over all of them.
#include "numbers/shortest_number_text.hpp"

#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace tornevix {

namespace {

constexpr int most_fraction_digits = 15;
constexpr std::uint64_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The number of decimal digits of `n` (at least 1).
int digit_count(std::uint32_t n) {
  return 1 + (n >= 10) + (n >= 100) + (n >= 1000) + (n >= 10000) + (n >= 100000) + (n >= 1000000) +
         (n >= 10000000) + (n >= 100000000) + (n >= 1000000000);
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

// The digits of `n` (no trailing zero), `count` of them, the first at place `leading_place`, with
// an exponent of two digits as to_chars writes it: 1.4e-05, 1e+05.
shortest_number_chars written_with_exponent(bool negative, std::uint32_t n, int count, int leading_place) {
  shortest_number_chars text{};
  char* out = text.chars;
  if (negative) *out++ = '-';
  const int point = count > 1 ? 1 : 0;
  write_last_digits(out + point + count, n, count - 1);
  out[0] = static_cast<char>('0' + n / static_cast<std::uint32_t>(powers_of_ten[count - 1]));
  if (point != 0) out[1] = '.';
  out += point + count;
  *out++ = 'e';
  *out++ = leading_place < 0 ? '-' : '+';
  const int magnitude = leading_place < 0 ? -leading_place : leading_place;
  *out++ = static_cast<char>('0' + magnitude / 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  text.length = static_cast<std::uint8_t>(out - text.chars);
  return text;
}

// `n` times 10^-digits (n without trailing zero), plain as to_chars writes it where that is not
// longer than with an exponent: "3083.78", "0.0642" (with an exponent only from three zeros after
// the point on, as 1.4e-05).
shortest_number_chars written_with_fraction(bool negative, std::uint32_t n, int digits) {
  const int count = digit_count(n);
  if (digits - count > 2 + (count > 1 ? 1 : 0))
    return written_with_exponent(negative, n, count, count - 1 - digits);
  const int whole_digits = count > digits ? count - digits : 1;
  const int length = (negative ? 1 : 0) + whole_digits + 1 + digits;
  shortest_number_chars text{};
  char* const end = text.chars + length;
  const std::uint32_t whole = write_last_digits(end, n, digits);
  end[-digits - 1] = '.';
  write_last_digits(end - digits - 1, whole, whole_digits);
  if (negative) text.chars[0] = '-';
  text.length = static_cast<std::uint8_t>(length);
  return text;
}

// A whole number below 2^24, plain unless that is longer than with an exponent (1e+05, 1.2e+07
// but 1200000).
shortest_number_chars written_whole(bool negative, std::uint32_t whole) {
  const int count = digit_count(whole);
  if (whole % 100000 == 0) {
    std::uint32_t digits = whole;
    int zeros = 0;
    while (digits % 10 == 0) {
      digits /= 10;
      ++zeros;
    }
    const int significant = count - zeros;
    if (significant + (significant > 1 ? 1 : 0) + 4 < count)
      return written_with_exponent(negative, digits, significant, count - 1);
  }
  const int length = (negative ? 1 : 0) + count;
  shortest_number_chars text{};
  write_last_digits(text.chars + length, whole, count);
  if (negative) text.chars[0] = '-';
  text.length = static_cast<std::uint8_t>(length);
  return text;
}

// The text of a value with fraction bits and at most 24 whole bits (significand * 2^-fraction_bits,
// its stored fraction `fraction`), which no whole number reads back as (it lies at least one
// single's step from each): its text has digits after the point. In units of 2^(-fraction_bits -
// 2): the value, and the ends of the interval of the texts that read back as it (half-way to the
// singles next to it; the one below lies nearer at a power of two). A text at an end reads back
// as the value when its significand is even. For 1, 2, ... digits after the point, the ends and
// the value times 10^digits, over 2^shift: the first count of digits at which a multiple of
// 10^-digits lies in the interval gives the fewest digits, and the multiple nearest the value is
// the text. False when the search would leave 64 bits.
bool shortest_with_fraction(bool negative, std::uint64_t significand, std::uint32_t fraction, int fraction_bits,
                            shortest_number_chars& text) {
  const std::uint64_t end_included = significand % 2 == 0 ? 1 : 0;
  std::uint64_t centre = 4 * significand;
  std::uint64_t low = fraction == 0 ? centre - 1 : centre - 2;
  std::uint64_t high = centre + 2;
  int shift = fraction_bits + 2;
  for (int digits = 1; digits <= most_fraction_digits; ++digits) {
    // Times 10 is times 5 and one shift less; 5^15 times a bound below 2^27 stays below 2^63.
    low *= 5;
    high *= 5;
    centre *= 5;
    if (--shift < 1) return false;
    // The first multiple at or above the low end (above it when the end does not read back), and
    // the last at or below the high end (below it likewise).
    const std::uint64_t first = ((low - end_included) >> shift) + 1;
    const std::uint64_t last = (high - (1 - end_included)) >> shift;
    if (first > last) continue;
    std::uint64_t nearest = first;
    if (first != last) {
      // The multiple nearest the value, a tie to the even one, kept within the interval.
      nearest = centre >> shift;
      const std::uint64_t rest = centre - (nearest << shift);
      const std::uint64_t half = std::uint64_t{1} << (shift - 1);
      if (rest > half || (rest == half && nearest % 2 == 1)) ++nearest;
      nearest = nearest < first ? first : (nearest > last ? last : nearest);
    }
    if (nearest >= 1000000000) return false;
    text = written_with_fraction(negative, static_cast<std::uint32_t>(nearest), digits);
    return true;
  }
  return false;
}

}  // namespace

bool shortest_number_text_of_print_out_value(float value, shortest_number_chars& text) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xFF;
  // Magnitudes from 2^-19 (1.9e-06) up to 2^24: value = significand * 2^exponent, exponent from
  // -42 to -1, so the value has fraction bits and at most 24 whole bits.
  if (biased < 108 || biased >= 150) return false;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const std::uint64_t significand = fraction | 0x800000;
  const int fraction_bits = 150 - static_cast<int>(biased);  // -exponent, from 1 to 42

  // A whole number: below 2^24 the singles next to it lie less than 1 away, so no other whole
  // number reads back as it.
  if (fraction_bits <= 23 && (significand & ((std::uint64_t{1} << fraction_bits) - 1)) == 0) {
    text = written_whole(negative, static_cast<std::uint32_t>(significand >> fraction_bits));
    return true;
  }
  return shortest_with_fraction(negative, significand, fraction, fraction_bits, text);
}

shortest_number_chars shortest_number_text(float value) {
  assert(std::isfinite(value));
  shortest_number_chars text{};
  if (shortest_number_text_of_print_out_value(value, text)) return text;
  const auto [end, error] = std::to_chars(text.chars, text.chars + sizeof text.chars, value);
  // Room enough for every finite single: plain notation is taken only where it is the shorter.
  assert(error == std::errc{});
  (void)error;
  text.length = static_cast<std::uint8_t>(end - text.chars);
  return text;
}

}  // namespace tornevix
