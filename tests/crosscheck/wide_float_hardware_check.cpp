// The wide intermediate against the x87's 80-bit long double, which has the same format and the
// same nearest-even rounding: every operation must agree bit for bit, and the powers of ten formed
// by the power-of-two method must agree to within a couple of units of the last place (the
// hardware forms 2^(f/2) its own way).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "numbers/power_of_two_method.hpp"
#include "numbers/u128_arithmetic.hpp"
#include "numbers/wide_float.hpp"
#include "numbers/wide_float_inline.hpp"
#include "support/wide_float_reference.hpp"
#include "x87_reference.hpp"

namespace tornevix {
namespace {

long double to_long_double(wide_float a) {
  const long double magnitude = ldexpl(static_cast<long double>(a.significand), a.exponent);
  return a.negative ? -magnitude : magnitude;
}

wide_float from_long_double(long double x) {
  const bool negative = std::signbit(x);
  if (x == 0) return {negative, 0, 0};
  int exponent = 0;
  const long double fraction = frexpl(fabsl(x), &exponent);  // in [0.5, 1)
  return {negative, exponent - 64, static_cast<std::uint64_t>(ldexpl(fraction, 64))};
}

bool same(wide_float a, wide_float b) {
  return a.negative == b.negative && a.exponent == b.exponent && a.significand == b.significand;
}

// Random operands that reach the awkward roundings often: besides plain random significands,
// ones with long runs of ones or zeros at the bottom and short ones (exact products).
struct operand_source {
  std::mt19937_64 bits{20240611u};

  std::uint64_t significand() {
    const std::uint64_t raw = bits();
    switch (bits() % 6) {
      case 0: return raw | (std::uint64_t{1} << 63);
      case 1: return (raw | (std::uint64_t{1} << 63)) | ((std::uint64_t{1} << (bits() % 64)) - 1);
      case 2: return (raw | (std::uint64_t{1} << 63)) & ~((std::uint64_t{1} << (bits() % 64)) - 1);
      case 3: return (std::uint64_t{1} << 63) | (raw & 0xffu);
      case 4: return ~std::uint64_t{0} - (raw & 0xffu);
      default: return (raw >> (bits() % 64)) | 1u;
    }
  }

  wide_float value(int lowest_exponent, int highest_exponent) {
    std::uint64_t s = significand();
    int shift = 0;
    while ((s & (std::uint64_t{1} << 63)) == 0) {
      s <<= 1;
      ++shift;
    }
    const auto span = static_cast<std::uint64_t>(highest_exponent - lowest_exponent + 1);
    const int exponent = lowest_exponent + static_cast<int>(bits() % span) - shift;
    return {(bits() & 1u) != 0, exponent, s};
  }
};

constexpr int operation_count = 2'000'000;

// Our operation on random operands against the x87's, every result bit for bit.
template <typename Ours, typename Hardware>
void expect_operation_matches_the_x87(const char* sign, Ours ours, Hardware hardware) {
  operand_source source;
  int differences = 0;
  for (int i = 0; i < operation_count; ++i) {
    const wide_float a = source.value(-300, 300), b = source.value(-300, 300);
    const wide_float expected = from_long_double(hardware(to_long_double(a), to_long_double(b)));
    const wide_float got = ours(a, b);
    if (!same(got, expected) && ++differences <= 5)
      ADD_FAILURE() << std::hex << a.significand << sign << b.significand << ": got " << got.significand
                    << " expected " << expected.significand;
  }
  EXPECT_EQ(differences, 0);
}

TEST(WideFloatHardware, MultiplyMatchesTheX87) {
  expect_operation_matches_the_x87(
      " * ", [](wide_float a, wide_float b) { return wide_multiply(a, b); },
      [](long double a, long double b) { return a * b; });
}

TEST(WideFloatHardware, DivideMatchesTheX87) {
  expect_operation_matches_the_x87(
      " / ", [](wide_float a, wide_float b) { return wide_divide(a, b); },
      [](long double a, long double b) { return a / b; });
}

// The division decoding uses: by the divisor's reciprocal, multiplications only.
TEST(WideFloatHardware, DivideByReciprocalMatchesTheX87) {
  expect_operation_matches_the_x87(
      " / ",
      [](wide_float a, wide_float b) {
        return wide_detail::divide_nonzero_by_reciprocal(a, b, wide_detail::chosen::reciprocal_of(b.significand));
      },
      [](long double a, long double b) { return a / b; });
}

TEST(WideFloatHardware, ToSingleMatchesTheX87) {
  operand_source source;
  int differences = 0;
  for (int i = 0; i < operation_count; ++i) {
    // Binades from far below the subnormals to beyond the largest single.
    const wide_float a = source.value(-64 - 160, -64 + 132);
    const long double x = to_long_double(a);
    const float expected = static_cast<float>(x);
    const bool expected_overflow = fabsl(x) >= 0x1p128L - 0x1p103L;
    const single_rounding got = wide_to_single(a);
    if ((got.overflow != expected_overflow ||
         std::bit_cast<std::uint32_t>(got.value) != std::bit_cast<std::uint32_t>(expected)) &&
        ++differences <= 5)
      ADD_FAILURE() << std::hex << a.significand << " * 2^" << std::dec << a.exponent;
  }
  EXPECT_EQ(differences, 0);
}

TEST(WideFloatHardware, RoundToIntegerMatchesTheX87) {
  operand_source source;
  int differences = 0;
  for (int i = 0; i < operation_count; ++i) {
    const wide_float a = source.value(-68, 2);
    const wide_float expected = from_long_double(rintl(to_long_double(a)));
    const wide_float got = wide_round_to_integer(a);
    if (!same(got, expected) && ++differences <= 5)
      ADD_FAILURE() << std::hex << a.significand << " * 2^" << std::dec << a.exponent;
  }
  EXPECT_EQ(differences, 0);
}

// Difference a - b in units of the last place of b (64-bit significand); b nonzero.
long double units_apart(long double a, long double b) {
  int exponent = 0;
  frexpl(b, &exponent);
  return ldexpl(a - b, 64 - exponent);
}

// Our s = 2^(f/2) is the nearest 64-bit value; the hardware's (F2XM1 behind exp2l) is sometimes a
// unit away, which the squaring m = s*s turns into two or three units of m. The exponent x and
// the whole part agree exactly.
TEST(WideFloatHardware, PowersOfTenAgreeWithinAUnitOfS) {
  EXPECT_TRUE(same(log2_of_ten(), from_long_double(tornevix::x87::log2_of_ten)));
  int s_differing = 0, m_by_units[4] = {};
  for (int k = -60; k <= 330; ++k) {
    if (k >= 0 && k <= 18) {
      int whole = 0;
      EXPECT_TRUE(same(power_of_ten(k).m, from_long_double(x87_power_of_ten_m(k, whole)))) << k;
      continue;
    }
    const long double hardware_x = tornevix::x87::power_of_ten_exponent(k);
    const wide_float x =
        wide_multiply(wide_from_integer(static_cast<std::uint64_t>(k < 0 ? -k : k), k < 0), log2_of_ten());
    ASSERT_TRUE(same(x, from_long_double(hardware_x))) << "k = " << k;

    const long double f = hardware_x - floorl(hardware_x);
    const long double hardware_s = exp2l(f / 2);
    const wide_float s = wide_detail::two_to_half_fraction(static_cast<std::uint64_t>(ldexpl(f, 64)));
    const long double s_units = fabsl(units_apart(to_long_double(s), hardware_s));
    EXPECT_LE(s_units, 1.0L) << "k = " << k;
    if (s_units != 0) ++s_differing;

    int hardware_whole = 0;
    const long double hardware_m = x87_power_of_ten_m(k, hardware_whole);
    const power_of_ten_form ours = power_of_ten(k);
    EXPECT_EQ(ours.whole, hardware_whole) << "k = " << k;
    const long double m_units = fabsl(units_apart(to_long_double(ours.m), hardware_m));
    EXPECT_LE(m_units, 3.0L) << "k = " << k;
    if (m_units <= 3.0L) ++m_by_units[static_cast<int>(m_units)];
  }
  std::printf(
      "powers of ten, k = -60..-1 and 19..330: s differs from the x87 by one unit for %d; "
      "m differs by 1, 2, 3 units for %d, %d, %d\n",
      s_differing, m_by_units[1], m_by_units[2], m_by_units[3]);
}

}  // namespace
}  // namespace tornevix
