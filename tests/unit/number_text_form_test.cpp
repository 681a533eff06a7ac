#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/decoding.hpp"
#include "numbers/number_text_layout.hpp"
#include "numbers/wide_number_text.hpp"

namespace tornevix {
namespace {

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }
std::string text_of(float value) {
  const checked_number_text checked = number_text_checked(value);
  EXPECT_FALSE(checked.overflow) << value;
  return std::string(checked.text.view());
}

struct TextCase {
  std::uint32_t bits;
  const char* text;
};

// Stored single-precision values and the exact text the results file gets for them.
const std::vector<TextCase> text_cases = {
    {0x00000000, " 0 "},
    {0x80000000, " 0 "},  // negative zero is written as zero
    {0x3f800000, " 1 "},
    {0xbf800000, "-1 "},
    {0x3f000000, " .5 "},
    {0xbf000000, "-.5 "},
    {0xc0e80000, "-7.25 "},
    {0x4affffff, " 8388607.5 "},
    {0x3dcccccd, " .1000000014901161 "},  // nearest 0.1
    {0x3e99999a, " .300000011920929 "},   // nearest 0.3: 16th digit 0, trimmed
    {0x3f8ccccd, " 1.100000023841858 "},  // nearest 1.1
    {0x42f6e979, " 123.4560012817383 "},
    {0xc2f6e979, "-123.4560012817383 "},
    {0x4996b438, " 1234567 "},
    {0x4b3c614e, " 12345678 "},
    {0x4b189680, " 10000000 "},
    {0x544015d5, " 3300000006144 "},           // nearest 3.3E+12
    {0x58635fa9, " 999999986991104 "},         // nearest 1E15
    {0x59800000, " 4503599627370496 "},        // 2^52
    {0x5a000000, " 9007199254740992 "},        // 2^53: whole, through a computed power
    {0x5a0e1bc9, " 9999999198822400 "},        // largest single below 10^16
    {0x5a0e1bca, " 1.000000027256422E+016 "},  // nearest 1E16
    {0x60ad78ec, " 1.000000020040877E+020 "},  // nearest 1E20
    {0x7f7fffff, " 3.402823466385289E+038 "},  // largest finite single
    {0xff7fffff, "-3.402823466385289E+038 "},  // longest text: 24 characters
    {0x3dcccccc, " 9.999999403953552E-002 "},  // just below 0.1
    {0x3d4ccccd, " 5.000000074505806E-002 "},  // nearest 0.05
    {0x3a83126f, " 1.000000047497451E-003 "},  // nearest 1E-3
    {0x39800000, " 2.44140625E-004 "},         // 2^-12
    {0x3727c5ac, " 9.999999747378752E-006 "},  // nearest 1E-5
    {0xb900f990, "-1.230000052601099E-004 "},  // nearest -0.000123
    {0x3280d959, " 1.499999946474873E-008 "},  // nearest 1.5E-8
    {0x00800000, " 1.175494350822288E-038 "},  // smallest normal
    {0x000116c2, " 9.99994610111476E-041 "},   // subnormal nearest 1E-40
    {0x00000001, " 1.401298464324817E-045 "},  // smallest subnormal
    {0x4557a1ec, " 3450.1201171875 "},         // nearest 3450.12: exact in 14 digits
    // Scaled by 10^18 from the table, and by 10^19 beyond it.
    {0x3a03126f, " 5.000000237487257E-004 "},  // nearest 5E-4
    {0x3951b717, " 1.99999994947575E-004 "},   // nearest 2E-4
    {0x38d1b717, " 9.999999747378752E-005 "},  // nearest 1E-4
    {0x3f400000, " .75 "},                     // below 1: never whole
    {0x3f19999a, " .6000000238418579 "},
    {0x3fc00000, " 1.5 "},
    {0x4996b43a, " 1234567.25 "},  // seven digits before the point
    {0x3dfbe76d, " .1230000033974648 "},
    {0x00400000, " 5.877471754111438E-039 "},  // subnormal
    {0x2edbe6ff, " 1.000000013351432E-010 "},
    {0xbd800000, "-6.25E-002 "},
    {0x597fffff, " 4503599358935040 "},  // largest whole written as it is, below 2^52
    {0x59800001, " 4503600164241408 "},  // above 2^52: through the scaling, still whole
};

TEST(NumberText, GivesTheTextOfEachStoredValue) {
  for (const TextCase& c : text_cases) {
    EXPECT_EQ(text_of(from_bits(c.bits)), c.text) << std::hex << c.bits;
  }
}

// The checked form answers as std::to_chars does: the text, or that there is none.
TEST(NumberText, CheckedFormTellsInfinityAndNanWithoutStoppingTheRun) {
  for (const float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
    const checked_number_text checked = number_text_checked(value);
    EXPECT_TRUE(checked.overflow);
    EXPECT_EQ(checked.text.view(), "");
  }
  for (const float value : {0.0f, -0.0f, 0.0642f, 3.4028235e38f, 1e-45f})
    EXPECT_FALSE(number_text_checked(value).overflow) << value;
}

// Reading a written text back gives the stored value again (zero of either sign gives +0).
TEST(NumberText, DecodesBackToTheStoredValue) {
  for (const TextCase& c : text_cases) {
    const std::uint32_t expected = c.bits == 0x80000000 ? 0 : c.bits;
    EXPECT_EQ(bits_of(decode_number_checked(c.text).value), expected) << c.text;
  }
}

struct LayoutCase {
  number_digits digits;
  const char* text;
};

// The layout alone, from digit strings and scales the conversion hands it.
const std::vector<LayoutCase> layout_cases = {
    {{false, 0, 0}, " 0 "},
    {{false, 1000, 0}, " 1000 "},  // digits before a point stay
    {{true, 4503599627370496, 0}, "-4503599627370496 "},
    {{false, 1000000000000000, -15}, " 1 "},  // point and all zeros go
    {{false, 1234567890123450, -10}, " 123456.789012345 "},
    {{false, 1234567890123456, -16}, " .1234567890123456 "},  // point first, no zero before it
    {{true, 5000000000000000, -16}, "-.5 "},
    {{false, 1234567890123456, -17}, " 1.234567890123456E-002 "},  // below 0.1: exponent part
    {{false, 1234567890123456, 1}, " 1.234567890123456E+016 "},
    {{true, 1000000000000000, 5}, "-1E+020 "},  // nothing after the point: no point
    {{false, 1200000000000000, -30}, " 1.2E-015 "},
    {{false, 1000000000000000, -160}, " 1E-145 "},  // three exponent digits
    {{true, 1234567890123456, -60}, "-1.234567890123456E-045 "},
};

// Whole numbers, one digit to sixteen: every place count, and where a point goes in each word of
// the sixteen places; and digit strings the number text of a single never has (fewer than 16 digits
// with a scale, 17 digits), laid out by the same rules.
const std::vector<LayoutCase> shape_cases = {
    {{false, 9, 0}, " 9 "},
    {{false, 10, 0}, " 10 "},
    {{false, 99999999, 0}, " 99999999 "},    // eight places: one word
    {{false, 100000000, 0}, " 100000000 "},  // nine: both words
    {{true, 9999999999999999, 0}, "-9999999999999999 "},
    {{false, 10000000000000000, 0}, " 10000000000000000 "},  // seventeen
    {{false, 1234567890123456, -9}, " 1234567.890123456 "},  // point in the first word
    {{false, 1234567890123456, -8}, " 12345678.90123456 "},  // point in the second word
    {{false, 1234567890123456, -1}, " 123456789012345.6 "},
    {{false, 1234567890123450, -1}, " 123456789012345 "},  // nothing after the point: no point
    {{false, 1234567800000000, -8}, " 12345678 "},
    {{false, 1234567800000000, -9}, " 1234567.8 "},
    {{false, 1000000000000000, -16}, " .1 "},
    {{false, 9999999999999999, -16}, " .9999999999999999 "},
    {{false, 1000000000000000, 1}, " 1E+016 "},
    {{true, 9999999999999999, 22}, "-9.999999999999999E+037 "},
    {{false, 1200000000000000, -60}, " 1.2E-045 "},
    {{false, 1234567890123456, -160}, " 1.234567890123456E-145 "},
    {{false, 123, -5}, " .00123 "},
    {{false, 123, -1}, " 12.3 "},
    {{false, 120, -2}, " 1.2 "},
    {{false, 5, 3}, " 5E+003 "},
    {{false, 1, -16}, " .0000000000000001 "},
    {{false, 1, -17}, " 1E-017 "},
    {{false, 12345678901234567, -16}, " 1.2345678901234567 "},
    {{false, 10000000000000000, -16}, " 1 "},
    {{true, 10000000000000000, 5}, "-1E+021 "},
};

TEST(NumberTextLayout, EveryShapeOfDigitString) {
  for (const LayoutCase& c : shape_cases) {
    EXPECT_EQ(lay_out_number_text(c.digits).view(), c.text) << c.digits.digits << " scale " << c.digits.scale;
  }
}

// The layout rules written out with strings: the digits as printed; trailing zeros after a point
// dropped; plain from scale -16 to 0, with zeros after the point where the digits are fewer than
// the places; otherwise one digit, the point, the rest and a three-digit exponent.
std::string layout_by_rules(number_digits value) {
  const std::string digits = std::to_string(value.digits);
  const int count = static_cast<int>(digits.size());
  const auto without_trailing_zeros = [](std::string text) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    return text;
  };
  std::string body;
  if (value.scale == 0) {
    body = digits;
  } else if (value.scale > 0 || value.scale < -16) {
    const std::string rest = without_trailing_zeros(digits.substr(1));
    const int power = value.scale > 0 ? count + value.scale - 1 : -value.scale - count + 1;
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "E%c%03d", value.scale > 0 ? '+' : '-', power);
    body = digits.substr(0, 1) + (rest.empty() ? "" : '.' + rest) + exponent;
  } else if (-value.scale <= count) {
    const auto before_point = static_cast<std::size_t>(count + value.scale);
    const std::string rest = without_trailing_zeros(digits.substr(before_point));
    body = digits.substr(0, before_point) + (rest.empty() ? "" : '.' + rest);
  } else {
    body =
        '.' + std::string(static_cast<std::size_t>(-value.scale - count), '0') + without_trailing_zeros(digits);
  }
  return (value.negative ? '-' : ' ') + body + ' ';
}

TEST(NumberTextLayout, RandomDigitStringsFollowTheRules) {
  std::mt19937_64 bits(29u);
  for (int i = 0; i < 200000; ++i) {
    const int count = 1 + static_cast<int>(bits() % 17);
    std::uint64_t low = 1;
    for (int j = 1; j < count; ++j) low *= 10;
    std::uint64_t digits = low + bits() % (low * 9);
    if (i % 3 == 0) digits -= digits % low * (bits() % 2);  // trailing zeros, often many
    if (i % 7 == 0) digits = low * (1 + bits() % 9);        // one digit and zeros
    const std::int32_t scale = static_cast<std::int32_t>(bits() % 100) - 70;
    const bool exponent_part = scale > 0 || scale < -16;
    if (count == 17 && exponent_part) continue;  // beyond 24 characters
    const number_digits value{(i & 1) != 0, count == 1 && i % 11 == 0 ? 0 : digits,
                              count == 1 && i % 11 == 0 ? 0 : scale};
    ASSERT_EQ(lay_out_number_text(value).view(), layout_by_rules(value))
        << value.digits << " scale " << value.scale;
  }
}

// Every whole single below 10^16 is written as its exact integer, whether it is its own digits
// (below 2^52) or goes through the scaling (2^52 on): across every binade, both ends and between.
TEST(NumberText, WholeNumbersAreWrittenAsTheirIntegers) {
  for (std::uint32_t biased = 127; biased <= 127 + 53; ++biased)
    for (std::uint32_t fraction : {0x000000u, 0x000001u, 0x7fffffu, 0x400000u, 0x123456u, 0x654321u}) {
      const float value = from_bits((biased << 23) | fraction);
      if (std::trunc(value) != value || static_cast<double>(value) >= 1e16) continue;
      const auto integer = static_cast<std::uint64_t>(value);
      EXPECT_EQ(text_of(value), ' ' + std::to_string(integer) + ' ') << std::hex << bits_of(value);
      EXPECT_EQ(text_of(-value), '-' + std::to_string(integer) + ' ') << std::hex << bits_of(value);
    }
}

TEST(NumberTextLayout, PlacesSignPointExponentAndBlank) {
  for (const LayoutCase& c : layout_cases) {
    EXPECT_EQ(lay_out_number_text(c.digits).view(), c.text) << c.digits.digits << " scale " << c.digits.scale;
  }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Over values of every exponent, the rules every text of the results file keeps: a sign
// position and one final blank; plain notation exactly from 0.1 up to 10^16, whole numbers
// below 10^16 without a point; no '+' outside the exponent part; no zero before a leading
// point; the digits after a point never end in a zero; 16 significant digits at most.
TEST(NumberText, KeepsItsFormAtEveryExponent) {
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); pattern += 0x10003) {
    const float value = from_bits(static_cast<std::uint32_t>(pattern));
    if (value != value || value == std::numeric_limits<float>::infinity() ||
        value == -std::numeric_limits<float>::infinity())
      continue;
    const std::string text = text_of(value);
    SCOPED_TRACE(text);
    ASSERT_GE(text.size(), 3u);
    ASSERT_LE(text.size(), 24u);
    EXPECT_EQ(text.front(), value < 0 ? '-' : ' ');
    EXPECT_EQ(text.back(), ' ');
    const std::string body = text.substr(1, text.size() - 2);
    const std::size_t letter = body.find('E');
    const std::string mantissa = body.substr(0, letter);
    const std::size_t point = mantissa.find('.');

    const float magnitude = value < 0 ? -value : value;
    const bool whole = std::trunc(magnitude) == magnitude;
    const bool plain = magnitude == 0 || (magnitude >= 0.1f && static_cast<double>(magnitude) < 1e16);
    EXPECT_EQ(letter == std::string::npos, plain);
    if (plain && whole) {
      EXPECT_EQ(point, std::string::npos);
    }
    if (!plain) {
      ASSERT_EQ(body.size() - letter, 5u);
      EXPECT_TRUE(body[letter + 1] == '+' || body[letter + 1] == '-');
      EXPECT_TRUE(is_digit(body[letter + 2]) && is_digit(body[letter + 3]) && is_digit(body[letter + 4]));
      EXPECT_TRUE(is_digit(mantissa[0]) && mantissa[0] != '0');
      EXPECT_TRUE(point == std::string::npos || point == 1);
    }
    EXPECT_EQ(mantissa.find('+'), std::string::npos);
    if (point != std::string::npos) {
      EXPECT_NE(mantissa.back(), '0');
      EXPECT_NE(mantissa.back(), '.');
      EXPECT_FALSE(point == 1 && mantissa[0] == '0');
    } else if (mantissa.size() > 1) {
      EXPECT_NE(mantissa[0], '0');
    }
    std::size_t significant = 0;
    for (char c : mantissa)
      if (is_digit(c)) ++significant;
    EXPECT_LE(significant, 16u);
  }
}

TEST(NumberText, InfinityAndNotANumberHaveNoText) {
  for (const std::uint32_t bits :
       {0x7f800000u, 0xff800000u, 0x7fc00000u, 0xffc00000u, 0x7f800001u, 0x7fffffffu}) {
    SCOPED_TRACE(::testing::Message() << std::hex << bits);
    EXPECT_TRUE(number_text_checked(from_bits(bits)).overflow);
  }
}

}  // namespace
}  // namespace tornevix
