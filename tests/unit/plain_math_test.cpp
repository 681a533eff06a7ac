// The tool's own logarithm, exponential and power against the system's (within a few units in the
// last place, over the ranges the derived values take and beyond), and their exact cases.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numbers/plain_math.hpp"

namespace tornevix {
namespace {

// How many doubles lie between a and b (both finite, of one sign).
std::uint64_t units_apart(double a, double b) {
  const auto x = std::bit_cast<std::int64_t>(a);
  const auto y = std::bit_cast<std::int64_t>(b);
  return x > y ? static_cast<std::uint64_t>(x - y) : static_cast<std::uint64_t>(y - x);
}

TEST(PlainMath, TheLogarithmIsWithinTwoUnitsOfTheSystems) {
  std::uint32_t state = 0x9E3779B9u;
  for (int i = 0; i < 200000; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Significands of every kind, powers of two from 2^-1000 to 2^1000.
    const double x =
        std::ldexp(1.0 + static_cast<double>(state) / 4294967296.0, static_cast<int>(state % 2001) - 1000);
    ASSERT_LE(units_apart(natural_logarithm(x), std::log(x)), 2u) << x;
  }
  for (const double x : {0.5, 0.7071067811865476, 0.70710678118654746, 1.0000000000000002, 0.9999999999999999,
                         2.0, 10.0, 1e6, 6894.757293168361, 5e-324, std::numeric_limits<double>::max()})
    EXPECT_LE(units_apart(natural_logarithm(x), std::log(x)), 2u) << x;
  EXPECT_EQ(natural_logarithm(1.0), 0.0);
}

TEST(PlainMath, TheExponentialIsWithinTwoUnitsOfTheSystems) {
  std::uint32_t state = 0x2545F491u;
  for (int i = 0; i < 200000; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double x = (static_cast<double>(state) / 4294967296.0 - 0.5) * 1400.0;  // -700 to 700
    ASSERT_LE(units_apart(natural_exponential(x), std::exp(x)), 2u) << x;
  }
  EXPECT_EQ(natural_exponential(0.0), 1.0);
  EXPECT_EQ(natural_exponential(710.0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(natural_exponential(-746.0), 0.0);
}

// The powers the tool takes: (2 / (k + 1))^((k + 1) / (2 (k - 1))) for k from 1.01 to 1.7, and the
// pressure units to -n. e^(y ln x) carries the rounding of y ln x, up to 1e-15 of a product of 14:
// within 32 units in the last place.
TEST(PlainMath, PowersAreWithinAFewUnitsOfTheSystems) {
  for (double k = 1.01; k < 1.7; k += 0.0007) {
    const double base = 2.0 / (k + 1.0);
    const double exponent = (k + 1.0) / (2.0 * (k - 1.0));
    EXPECT_LE(units_apart(power_of(base, exponent), std::pow(base, exponent)), 32u) << k;
  }
  for (double n = -0.99; n <= 0.99; n += 0.001) {
    EXPECT_LE(units_apart(power_of(1e6, -n), std::pow(1e6, -n)), 32u) << n;
    EXPECT_LE(units_apart(power_of(6894.757293168361, -n), std::pow(6894.757293168361, -n)), 32u) << n;
  }
  EXPECT_EQ(power_of(7.5, 0.0), 1.0);
  EXPECT_EQ(power_of(1.0, 123.0), 1.0);
}

}  // namespace
}  // namespace tornevix
