// A field read in one pass (decode_field: where its number's text lies, its digits) and the
// shortest text laid out from those digits (short_field_text.hpp). Every single is checked by
// tests/crosscheck/short_field_text_exhaustive.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/decoding.hpp"
#include "numbers/short_field_text.hpp"
#include "numbers/shortest_number_text.hpp"

namespace tornevix {
namespace {

struct field_case {
  std::string_view field;
  std::size_t first;
  std::size_t end;
  bool has_digits;
  field_decimal digits;
};

// The number's text within a field, and the digits of a decimal without an exponent part.
TEST(DecodeField, TellsWhereTheNumberLiesAndItsDigits) {
  const std::vector<field_case> cases = {
      {"  12.50 rest", 2, 7, true, {false, 1250, -2}},
      {"-0.0642\t5", 0, 7, true, {true, 642, -4}},
      {"+.5x", 0, 3, true, {false, 5, -1}},
      {"007", 0, 3, true, {false, 7, 0}},
      {"1.5E+03 6", 0, 7, false, {}},
      {"1.5E 6", 0, 4, false, {}},  // an exponent part without digits: +0
      {"&H1F 2", 0, 4, false, {}},
      {"0.6237050592899322512", 0, 21, false, {}},  // 19 digits: not read as its digits
      {"   ", 3, 3, false, {}},
      {"- 1", 0, 1, false, {}},
  };
  for (const field_case& c : cases) {
    const decoded_field read = decode_field(c.field);
    EXPECT_EQ(read.first, c.first) << "'" << c.field << "'";
    EXPECT_EQ(read.end, c.end) << "'" << c.field << "'";
    EXPECT_EQ(read.has_digits, c.has_digits) << "'" << c.field << "'";
    if (read.has_digits && c.has_digits) {
      EXPECT_EQ(read.digits.negative, c.digits.negative) << "'" << c.field << "'";
      EXPECT_EQ(read.digits.mantissa, c.digits.mantissa) << "'" << c.field << "'";
      EXPECT_EQ(read.digits.power, c.digits.power) << "'" << c.field << "'";
    }
    // The same value as the reading of the field has always given.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.number.value),
              std::bit_cast<std::uint32_t>(decode_number_checked(c.field).value))
        << "'" << c.field << "'";
  }
}

// Texts made of what fields hold (digits, marks, signs, exponent letters, blanks, the radix form),
// of every length to 23 and cut anywhere: decode_field, eight characters at a time where it can,
// reads each as decode_number_checked does, and no blank lies within the number's text.
TEST(DecodeField, ReadsEveryTextAsTheDecodingDoes) {
  constexpr std::string_view alphabet = "0123456789012345678901234567890123456789....,,--++ eEdD&Hx\t";
  std::uint64_t state = 0x2545f4914f6cdd1du;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 300000; ++i) {
    std::string text;
    for (auto length = next() % 24; length > 0; --length) text += alphabet[next() % alphabet.size()];
    for (const auto marks : {accepted_decimal_marks::point, accepted_decimal_marks::point_or_comma}) {
      const auto long_ones = marks == accepted_decimal_marks::point ? long_mantissas::read_as_zero
                                                                    : long_mantissas::read_as_their_value;
      const decoded_field read = decode_field(text, marks, long_ones);
      const decoded_number expected = decode_number_checked(text, marks, long_ones);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(read.number.value), std::bit_cast<std::uint32_t>(expected.value))
          << "'" << text << "'";
      ASSERT_EQ(read.number.overflow, expected.overflow) << "'" << text << "'";
      ASSERT_LE(read.first, read.end) << "'" << text << "'";
      ASSERT_LE(read.end, text.size()) << "'" << text << "'";
      ASSERT_EQ(std::string_view(text).substr(read.first, read.end - read.first).find(' '),
                std::string_view::npos)
          << "'" << text << "'";
    }
  }
}

struct text_case {
  std::string_view field;
  std::string_view text;  // empty: left to the search
};

// Laid out in the shortest text's form: plain from 1e-5 up to 1e15, the exponent form outside.
TEST(ShortFieldText, IsTheFieldsOwnDigitsInTheShortestTextsForm) {
  const std::vector<text_case> cases = {
      {"68.020", "68.02"},
      {"3083.78", "3083.78"},
      {"-0.0642", "-0.0642"},
      {"0.00001", "0.00001"},
      {"0.0000099", "9.9e-06"},
      {".000000000000123456", "1.23456e-13"},
      {"123456000000000", "123456000000000"},
      {"1200000000000000", "1.2e+15"},
      {"999999", "999999"},
      {"00000000000000001", "1"},
      {"0.000", "0"},
      {"-0.0", "-0"},
      {"1.000001", ""},  // seven digits
      {"1234567", ""},
      {"1.5E+03", ""},  // an exponent part
  };
  for (const text_case& c : cases) {
    const decoded_field read = decode_field(c.field);
    shortest_number_chars text{};
    const bool laid_out = read.has_digits && shortest_text_of_short_field(read.digits, text);
    EXPECT_EQ(laid_out, !c.text.empty()) << "'" << c.field << "'";
    if (!laid_out) continue;
    EXPECT_EQ(text.view(), c.text) << "'" << c.field << "'";
    EXPECT_EQ(text.view(), shortest_number_text(read.number.value).view()) << "'" << c.field << "'";
  }
}

}  // namespace
}  // namespace tornevix
