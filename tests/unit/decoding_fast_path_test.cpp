// The decoding's fast way (one IEEE double operation and one rounding to single) against its
// exact way (through the wide intermediate), on samples: random pairs M, n of its domain, values
// next to the points halfway between two singles, and field texts of either side of the domain's
// edges. tests/crosscheck/decoding_fast_path_exhaustive checks the whole domain.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "numbers/decoding.hpp"
#include "numbers/table_power_scaling.hpp"
#include "numbers/u128_arithmetic.hpp"

namespace tornevix {
namespace {

std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

std::uint64_t power_of_ten(int k) {
  std::uint64_t power = 1;
  for (int i = 0; i < k; ++i) power *= 10;
  return power;
}

// M of 1 to `most_digits` digits, each count as likely.
std::uint64_t random_mantissa(std::mt19937_64& random, int most_digits) {
  const int count = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(most_digits));
  return 1 + random() % (power_of_ten(count) - 1);
}

void expect_fast_is_exact(bool negative, std::uint64_t digits, int n) {
  ASSERT_TRUE(double_scaling_takes(digits, n)) << digits << "E" << n;
  ASSERT_EQ(bits_of(scale_through_double(negative, digits, n)), bits_of(scale_through_wide(negative, digits, n)))
      << (negative ? "-" : "") << digits << "E" << n;
}

TEST(DecodingFastPath, RandomPairsOfItsDomainGiveTheExactSingle) {
  std::mt19937_64 random(24u);
  for (int i = 0; i < 2000000; ++i) {
    const std::uint64_t digits = i % 2 == 0 ? random_mantissa(random, 9) : 1 + random() % 999999999u;
    const int n = double_scaling_lowest_n +
                  static_cast<int>(random() % (double_scaling_highest_n - double_scaling_lowest_n + 1));
    expect_fast_is_exact((random() & 1u) != 0, digits, n);
  }
}

// The values where a double rounding could go astray: M / 10^k next to a point halfway between
// two singles, q * 2^-s with q odd of 25 bits. M is that point times 10^k cut to a whole number,
// and the next one up.
TEST(DecodingFastPath, ValuesNextToHalfwayPointsGiveTheExactSingle) {
  std::mt19937_64 random(25u);
  int checked = 0;
  for (int i = 0; i < 300000; ++i) {
    const std::uint64_t q = ((std::uint64_t{1} << 24) + random() % (std::uint64_t{1} << 24)) | 1u;
    const int k = 1 + static_cast<int>(random() % 12);
    const wide_detail::u128 scaled = wide_detail::chosen::multiply(q, power_of_ten(k));  // q * 10^k
    // Shifts that leave 1 <= M < 10^9: from the bit length of q * 10^k less 30, to that less 1.
    const int length = scaled.high != 0 ? 128 - std::countl_zero(scaled.high) : 64 - std::countl_zero(scaled.low);
    const int shift = length - 30 + static_cast<int>(random() % 29);
    if (shift <= 0) continue;
    const std::uint64_t below = wide_detail::shift_right(scaled, shift).low;
    for (const std::uint64_t digits : {below, below + 1}) {
      if (digits == 0 || digits >= double_scaling_digits_limit) continue;
      expect_fast_is_exact(false, digits, -k);
      ++checked;
    }
  }
  EXPECT_GT(checked, 400000);
}

// Field texts as the readers meet them (the rest of the line follows), of mantissas up to ten
// digits and n from -14 to 11, in and out of the fast way's domain: the exact way's single.
TEST(DecodingFastPath, FieldTextsOnBothSidesOfItsEdgesGiveTheExactSingle) {
  std::mt19937_64 random(26u);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint64_t digits = random_mantissa(random, 10);
    const int n = -14 + static_cast<int>(random() % 26);
    const bool negative = (random() & 1u) != 0;
    std::string mantissa = std::to_string(digits);
    const auto fraction_digits = static_cast<int>(random() % (mantissa.size() + 1));
    mantissa.insert(mantissa.size() - static_cast<std::size_t>(fraction_digits), 1, '.');
    const int exponent = n + fraction_digits;
    std::string field = negative ? "-" : "";
    field += mantissa;
    if (exponent != 0 || random() % 2 == 0) {
      field += exponent < 0 ? "E-" : "E+";
      field += std::to_string(std::abs(exponent));
    }
    field += "  1980.4  2.4805E-04";
    const decoded_number decoded = decode_number_checked(field);
    ASSERT_FALSE(decoded.overflow) << field;
    ASSERT_EQ(bits_of(decoded.value), bits_of(scale_through_wide(negative, digits, n))) << field;
  }
}

}  // namespace
}  // namespace tornevix
