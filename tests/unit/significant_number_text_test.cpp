/*
 * Checks a double's text at a given number of significant digits, five when the call names none.
 * Rounding comes first; then trailing zeros go, and the exponent form is taken when the rounded
 * value's power of ten is below -4 or not below the digit count. One table covers the default
 * count, and a few single checks pass their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "numbers/significant_number_text.hpp"

namespace tornevix {
namespace {

TEST(SignificantNumberText, FiveDigitsInTheGeneralForm) {
  struct Case {
    double value;
    std::string_view text;
  };
  // 99994.9 rounds to 99995 and stays plain, while 99999.5 rounds up to 100000, whose power 5
  // reaches the digit count, so it becomes 1e+05.
  for (const Case& c : {
           Case{100.0 / 2.509, "39.857"},
           Case{0.4361165424, "0.43612"},
           Case{1603.0, "1603"},
           Case{1.1362, "1.1362"},
           Case{924.4584, "924.46"},
           Case{1505.320775, "1505.3"},
           Case{0.0, "0"},
           Case{-0.0, "0"},
           Case{-2.5, "-2.5"},
           Case{100.0, "100"},
           Case{99994.9, "99995"},
           Case{99999.5, "1e+05"},
           Case{123456.0, "1.2346e+05"},
           Case{0.0001, "0.0001"},
           Case{0.000123456, "0.00012346"},
           Case{0.000099999, "9.9999e-05"},
           Case{1e300, "1e+300"},
           Case{5e-324, "4.9407e-324"},
           Case{-1.7976931348623157e308, "-1.7977e+308"},
           // Exact ties go to the even digit.
           Case{1234.25, "1234.2"},
           Case{1234.75, "1234.8"},
           Case{12345.5, "12346"},
           Case{12344.5, "12344"},
           Case{1.03125, "1.0312"},
           Case{1.09375, "1.0938"},
           // Not ties: the exact double lies just above or below the decimal half.
           Case{2.00005, "2"},
           Case{2.00015, "2.0002"},
           Case{2.00025, "2.0002"},
           Case{2.00035, "2.0004"},
           Case{1.000005, "1"},
       }) {
    EXPECT_EQ(significant_number_text(c.value).view(), c.text) << c.value;
  }
}

TEST(SignificantNumberText, OtherCountsOfDigits) {
  // One digit makes this 4 times ten to the power 1, and 1 is not below the count of 1.
  EXPECT_EQ(significant_number_text(39.856516540454365, 1).view(), "4e+01");
  EXPECT_EQ(significant_number_text(39.856516540454365, 3).view(), "39.9");
  EXPECT_EQ(significant_number_text(0.1, 17).view(), "0.10000000000000001");
  EXPECT_EQ(significant_number_text(-2.2250738585072014e-308, 17).view(), "-2.2250738585072014e-308");
}

}  // namespace
}  // namespace tornevix
