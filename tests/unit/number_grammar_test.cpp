// The one number grammar: how long the number at the start of a text is and what its parts are,
// by each decimal mark and exponent letter rule; and the decimal texts read as doubles by it.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "numbers/decimal_double.hpp"
#include "numbers/decoding.hpp"
#include "numbers/number_grammar.hpp"

namespace tornevix {
namespace {

TEST(NumberGrammar, HowLongTheNumberAtAPlaceIsAndItsParts) {
  struct Case {
    std::string_view text;
    accepted_decimal_marks marks;
    exponent_letters letters;
    std::size_t length;
    std::size_t digits;
    bool nonzero;
    int exponent;
  };
  constexpr auto point = accepted_decimal_marks::point;
  constexpr auto comma = accepted_decimal_marks::point_or_comma;
  constexpr auto e_only = exponent_letters::e_only;
  constexpr auto e_or_d = exponent_letters::e_or_d;
  for (const Case& c : {
           Case{"", point, e_only, 0, 0, false, 0},
           Case{"-", point, e_only, 0, 0, false, 0},
           Case{".", point, e_only, 0, 0, false, 0},
           Case{"+.5x", point, e_only, 3, 1, true, 0},
           Case{"5.", point, e_only, 2, 1, true, 0},
           Case{"000.000", point, e_only, 7, 6, false, 0},
           Case{"1,5", point, e_only, 1, 1, true, 0},
           Case{"1,5", comma, e_only, 3, 2, true, 0},
           Case{"1.5,5", comma, e_only, 3, 2, true, 0},  // one mark only
           Case{"12e", point, e_only, 2, 2, true, 0},    // a letter without digits is not taken
           Case{"12e+", point, e_only, 2, 2, true, 0},
           Case{"12e-7 ", point, e_only, 5, 2, true, -7},
           Case{"2.1034-3", point, e_only, 6, 5, true, 0},
           Case{"1D5", point, e_only, 1, 1, true, 0},
           Case{"1D5", point, e_or_d, 3, 1, true, 5},
           Case{"1e99999999999999", point, e_only, 16, 1, true, 999},  // held, never wrapped
           Case{"-1e-99999999999999", point, e_only, 18, 1, true, -999},
           Case{"1234567890123456789", point, e_only, 19, 19, true, 0},
       }) {
    const number_text number = number_text_at(c.text, c.marks, c.letters);
    EXPECT_EQ(number.length, c.length) << c.text;
    EXPECT_EQ(number.mantissa_digits, c.digits) << c.text;
    EXPECT_EQ(number.nonzero, c.nonzero) << c.text;
    EXPECT_EQ(number.exponent, c.exponent) << c.text;
    EXPECT_EQ(number.has_exponent, c.exponent != 0) << c.text;
  }
}

// The decoding takes its exponent by the same steps: beyond 324 either way it spoils the number,
// whatever the mantissa's digits would make of it.
TEST(NumberGrammar, AnExponentBeyond324EitherWaySpoilsAField) {
  const std::string long_one = "1" + std::string(330, '0');
  for (const std::string& field : {long_one + "e-325", "0." + long_one + "e325", long_one + "e-324"}) {
    const decoded_number read =
        decode_number_checked(field, accepted_decimal_marks::point, long_mantissas::read_as_their_value);
    EXPECT_FALSE(read.overflow) << field;
    EXPECT_EQ(read.value, field.ends_with("e-324") ? 1e6f : 0.0f) << field;
  }
}

TEST(DecimalDouble, ReadsTheUsersFormFromTheFirstCharacter) {
  struct Case {
    std::string_view text;
    std::optional<double> value;
    std::size_t length;
  };
  for (const Case& c : {
           Case{"1.25", 1.25, 4},
           Case{"-.5", -0.5, 3},
           Case{"5.", 5.0, 2},
           Case{"1.8g/cc", 1.8, 3},
           Case{"12e3lb/in3", 12000.0, 4},
           Case{"1e", 1.0, 1},
           Case{"0.1", 0.1, 3},  // the nearest double
           Case{"1.7976931348623157e308", 1.7976931348623157e308, 22},
           Case{"", std::nullopt, 0},
           Case{"+5", std::nullopt, 0},
           Case{" 5", std::nullopt, 0},
           Case{"inf", std::nullopt, 0},
           Case{"nan", std::nullopt, 0},
           Case{"1,5", 1.0, 1},  // a comma is no decimal mark here
           Case{"1e400", std::nullopt, 0},
           Case{"-1e400", std::nullopt, 0},
       }) {
    const std::optional<decimal_double> read = read_decimal_double(c.text);
    ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
    if (!read) continue;
    EXPECT_EQ(read->value, *c.value) << c.text;
    EXPECT_EQ(read->length, c.length) << c.text;
  }
}

}  // namespace
}  // namespace tornevix
