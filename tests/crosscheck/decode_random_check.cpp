// Numeric field decoding of millions of generated field texts against the same steps done with
// the x87's 80-bit long double. The texts are split into sign, digit integer and decimal exponent
// by a small parser of this check's own, then scaled by x87_decode_value.
//
// With a table power (|n| <= 18) both sides round the same exact value once to 64 bits and then to
// single, so they must agree bit for bit. Beyond the table the two powers of ten may differ by a
// few units of the last place (the hardware's 2^(f/2) is not always the nearest value), so the
// results may differ where the wide value lies within a few units of a point halfway between two
// singles; those are counted and reported, and any other difference fails.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

#include "classic/failure_report.hpp"
#include "numbers/decoding.hpp"
#include "x87_reference.hpp"

namespace tornevix {
namespace {

// A field text in a fixed buffer: no allocation in the loop.
struct field_text {
  std::array<char, 96> chars{};
  std::size_t length = 0;
  void push(char c) {
    if (length < chars.size()) chars[length++] = c;
  }
  std::string_view view() const { return {chars.data(), length}; }
};

// Texts that are mostly numbers of the print-out's kinds, with every spoiling rule reached often.
struct text_source {
  std::mt19937_64 bits{0x5eed0f1e1du};

  std::uint64_t below(std::uint64_t n) { return bits() % n; }
  bool one_in(std::uint64_t n) { return below(n) == 0; }
  char digit() { return static_cast<char>('0' + below(10)); }
  char junk() {
    static constexpr std::string_view marks = " ,;!#%&+-.EeDdXx\t\r\n0A";
    return marks[below(marks.size())];
  }

  field_text next() {
    field_text text;
    if (one_in(8)) {
      const std::size_t blanks = below(4);
      for (std::size_t i = 0; i < blanks; ++i) text.push(" \t\n\r"[below(one_in(10) ? 4 : 3)]);
    }
    if (one_in(20)) {
      radix_form(text);
    } else {
      decimal_form(text);
    }
    if (one_in(6)) {
      const std::size_t extra = 1 + below(3);
      for (std::size_t i = 0; i < extra; ++i) text.push(one_in(2) ? junk() : digit());
    }
    return text;
  }

  void decimal_form(field_text& text) {
    if (one_in(3)) text.push(one_in(2) ? '-' : '+');
    if (one_in(200)) text.push('-');
    const std::size_t digits = below(one_in(10) ? 21 : 19);
    const std::size_t point = one_in(4) ? digits + 1 : below(digits + 2);  // digits + 1: no point
    for (std::size_t i = 0; i <= digits; ++i) {
      if (i == point) text.push('.');
      if (i < digits) text.push(i == 0 && one_in(4) ? '0' : digit());
    }
    if (one_in(3)) return;
    text.push("EeDd"[below(4)]);
    if (one_in(100)) text.push(' ');
    const bool negative = one_in(2);
    if (negative || one_in(3)) text.push(negative ? '-' : '+');
    if (one_in(100)) return;  // a letter without digits
    // Mostly exponents near the single range, sometimes anywhere up to 330.
    const int exponent = static_cast<int>(one_in(4) ? below(331) : below(60));
    if (one_in(20)) {
      const std::size_t zeros = 1 + below(20);
      for (std::size_t i = 0; i < zeros; ++i) text.push('0');
    }
    char reversed[4];
    int count = 0;
    for (int e = exponent; count == 0 || e != 0; e /= 10) reversed[count++] = static_cast<char>('0' + e % 10);
    while (count > 0) text.push(reversed[--count]);
  }

  void radix_form(field_text& text) {
    text.push('&');
    if (!one_in(4)) text.push("HhOoQqBb"[below(8)]);
    static constexpr std::string_view digits = "0123456789abcdefABCDEFGZ";
    const std::size_t count = below(7);
    for (std::size_t i = 0; i < count; ++i) text.push(digits[below(digits.size())]);
  }
};

// What a text holds, read by this check's own rules.
struct reading {
  enum { positive_zero, decimal, radix } kind;
  bool negative = false;
  std::uint64_t digits = 0;
  int exponent = 0;
  int radix_value = 0;
};

reading read_field(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && std::string_view(" \t\n").find(t[i]) != std::string_view::npos) ++i;
  const auto at = [&](std::size_t j) { return j < t.size() ? t[j] : '\0'; };
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };

  if (at(i) == '&') {
    ++i;
    int base = 8;
    const char letter = at(i);
    if (letter == 'H' || letter == 'h') base = 16;
    if (letter == 'B' || letter == 'b') base = 2;
    if (std::string_view("HhOoQqBb").find(letter) != std::string_view::npos && letter != '\0') ++i;
    long value = 0;
    int count = 0;
    for (;; ++i, ++count) {
      const char c = at(i);
      int d = 99;
      if (is_digit(c)) d = c - '0';
      if (c >= 'a' && c <= 'z') d = c - 'a' + 10;
      if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
      if (d >= base) break;
      value = value * base + d;
      if (value > 65535) return {reading::positive_zero};
    }
    if (count == 0) return {reading::positive_zero};
    return {reading::radix, false, 0, 0,
            value > 32767 ? static_cast<int>(value) - 65536 : static_cast<int>(value)};
  }

  reading r{reading::decimal};
  if (at(i) == '+' || at(i) == '-') r.negative = t[i++] == '-';
  int count = 0, after_point = 0;
  bool seen_point = false;
  for (;; ++i) {
    if (is_digit(at(i))) {
      if (count < 18) r.digits = r.digits * 10 + static_cast<std::uint64_t>(at(i) - '0');
      ++count;
      if (seen_point) ++after_point;
    } else if (at(i) == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (count == 0 || count > 18) return {reading::positive_zero};
  r.exponent = -after_point;
  if (std::string_view("EeDd").find(at(i)) != std::string_view::npos && at(i) != '\0') {
    ++i;
    int sign = 1;
    if (at(i) == '+' || at(i) == '-') sign = t[i++] == '-' ? -1 : 1;
    if (!is_digit(at(i))) return {reading::positive_zero};
    int x = 0;
    for (; is_digit(at(i)); ++i) {
      x = x * 10 + (at(i) - '0');
      if (x > 324) return {reading::positive_zero};
    }
    r.exponent += sign * x;
    if (r.exponent < -306 || r.exponent > 306) return {reading::positive_zero};
  }
  return r;
}

// Whether `wide` lies within four units of its 64-bit significand of a point halfway between two
// adjacent singles (subnormals included; 2^128 - 2^103 is such a point too). The two powers of ten
// differ by up to three units, so the two wide values do too.
bool near_single_halfway(long double wide) {
  const long double a = fabsl(wide);
  if (a == 0) return false;
  int binade = 0;
  frexpl(a, &binade);  // a in [2^(binade-1), 2^binade)
  const int single_unit = binade - 24 < -149 ? -149 : binade - 24;
  const long double scaled = ldexpl(a, -single_unit);
  const long double from_half = fabsl(scaled - floorl(scaled) - 0.5L);
  return from_half <= ldexpl(4.0L, binade - 64 - single_unit);
}

struct outcome {
  std::uint32_t bits;
  bool overflow;
};

outcome decode_with_tool(std::string_view text) {
  const decoded_number decoded = decode_number_checked(text);
  if (decoded.overflow) return {0, true};
  return {std::bit_cast<std::uint32_t>(decoded.value), false};
}

constexpr int text_count = 4'000'000;

TEST(DecodeRandom, AgreesWithTheX87) {
  text_source source;
  long beyond_table = 0, near_halfway = 0, overflows = 0, failures = 0;
  for (int i = 0; i < text_count; ++i) {
    const field_text text = source.next();
    const reading r = read_field(text.view());
    const outcome got = decode_with_tool(text.view());

    outcome expected{0, false};
    long double wide = 0;
    bool table_power = true;
    if (r.kind == reading::radix) {
      expected.bits = std::bit_cast<std::uint32_t>(static_cast<float>(r.radix_value));
    } else if (r.kind == reading::decimal) {
      if (r.digits == 0) {
        expected.bits = r.negative ? 0x80000000u : 0u;
      } else {
        table_power = std::abs(r.exponent) <= 18;
        wide = x87_decode_wide(r.negative, r.digits, r.exponent);
        const float value = x87_decode_value(r.negative, r.digits, r.exponent, expected.overflow);
        expected.bits = expected.overflow ? 0 : std::bit_cast<std::uint32_t>(value);
      }
    }
    if (!table_power) ++beyond_table;
    if (expected.overflow) ++overflows;
    if (got.bits == expected.bits && got.overflow == expected.overflow) continue;
    if (!table_power && near_single_halfway(wide)) {
      ++near_halfway;
      continue;
    }
    if (++failures <= 10)
      ADD_FAILURE() << "text '" << text.view() << "': got " << std::hex << got.bits
                    << (got.overflow ? " (overflow)" : "") << ", x87 " << expected.bits
                    << (expected.overflow ? " (overflow)" : "");
  }
  EXPECT_EQ(failures, 0);
  std::printf(
      "%d texts: %ld scaled beyond the table, %ld overflows; %ld differ from the x87 near a "
      "halfway point\n",
      text_count, beyond_table, overflows, near_halfway);
}

// Texts of 18 significant digits nearest to points halfway between two singles, over every binade:
// the first rounding to 64 bits often lands on the point itself, so these reach the ties of the
// second rounding and, beyond the table, the differences this check allows.
TEST(DecodeRandom, TextsNearHalfwayPointsAgreeWithTheX87) {
  std::mt19937_64 bits{0x4a1f3u};
  constexpr int count = 500'000;
  long beyond_table = 0, near_halfway = 0, failures = 0;
  for (int i = 0; i < count; ++i) {
    const int binade = -149 + static_cast<int>(bits() % 277);  // the singles' 2^binade ... 2^(binade+1)
    const int unit = binade - 23 < -149 ? -149 : binade - 23;
    const std::uint64_t below_binade = binade - 23 < -149 ? 0 : (std::uint64_t{1} << 23);
    const std::uint64_t step = below_binade + bits() % (std::uint64_t{1} << 23);
    const long double halfway = ldexpl(static_cast<long double>(2 * step + 1), unit - 1);
    if (halfway == 0) continue;
    char chars[40];
    const int length = std::snprintf(chars, sizeof chars, "%s%.17Le", bits() % 2 ? "-" : "", halfway);
    const std::string_view text(chars, static_cast<std::size_t>(length));

    const reading r = read_field(text);
    ASSERT_EQ(r.kind, reading::decimal) << text;
    bool expected_overflow = false;
    const float value = x87_decode_value(r.negative, r.digits, r.exponent, expected_overflow);
    const outcome expected{expected_overflow ? 0 : std::bit_cast<std::uint32_t>(value), expected_overflow};
    const outcome got = decode_with_tool(text);
    const bool table_power = std::abs(r.exponent) <= 18;
    if (!table_power) ++beyond_table;
    if (got.bits == expected.bits && got.overflow == expected.overflow) continue;
    if (!table_power && near_single_halfway(x87_decode_wide(r.negative, r.digits, r.exponent))) {
      ++near_halfway;
      continue;
    }
    if (++failures <= 10)
      ADD_FAILURE() << "text '" << text << "': got " << std::hex << got.bits << ", x87 " << expected.bits;
  }
  EXPECT_EQ(failures, 0);
  std::printf(
      "%d texts near halfway points: %ld scaled beyond the table; %ld differ from the x87 near "
      "a halfway point\n",
      count, beyond_table, near_halfway);
}

}  // namespace
}  // namespace tornevix
