// The power-of-two method by which the tool forms 10^k beyond the exact table (power_of_ten_form
// in wide_float.hpp), at compile time as at run time: x = k * log2(10), and 2^(f/2) for its
// fraction f by a series in 128-bit fixed point.
#pragma once

#include <cstdint>

#include "numbers/u128_arithmetic.hpp"
#include "numbers/wide_float.hpp"
#include "numbers/wide_float_inline.hpp"
#include "platform/precondition.hpp"

namespace tornevix::wide_detail {

// Multiplication of two fixed-point fractions with 128 bits after the point; the product is cut
// (not rounded) to 128 bits after the point.
constexpr u128 multiply_fractions(u128 a, u128 b) {
  const u128 high_high = chosen::multiply(a.high, b.high);
  const u128 high_low = chosen::multiply(a.high, b.low);
  const u128 low_high = chosen::multiply(a.low, b.high);
  const u128 low_low = chosen::multiply(a.low, b.low);
  const u128 middle = add(add(u128{0, low_low.high}, u128{0, high_low.low}), u128{0, low_high.low});
  return add(add(high_high, u128{0, high_low.high}), add(u128{0, low_high.high}, u128{0, middle.high}));
}

// a / divisor, cut to whole units of the lowest bit. Precondition: 1 <= divisor < 2^32.
constexpr u128 divide_by_small(u128 a, std::uint32_t divisor) {
  const std::uint64_t limbs[4] = {a.high >> 32, a.high & 0xffffffffu, a.low >> 32, a.low & 0xffffffffu};
  std::uint64_t quotient[4] = {};
  std::uint64_t remainder = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t current = (remainder << 32) | limbs[i];
    quotient[i] = current / divisor;
    remainder = current % divisor;
  }
  return {(quotient[0] << 32) | quotient[1], (quotient[2] << 32) | quotient[3]};
}

// ln(2) with 128 bits after the point, rounded to nearest (scripts/log2_10_constant.py).
inline constexpr u128 ln_2_fraction{0xb17217f7d1cf79abu, 0xc9e3b39803f2f6afu};

// 2^(f/2) for f = fraction / 2^64, rounded once to 64 bits: the step of the power-of-two method
// that forms s (a value in [1, 2)). It is computed as e^t, t = f*ln(2)/2 < 0.35, by its series in
// 128-bit fixed point; the cut-off error of the roughly thirty terms stays near 2^-122, far below
// the last place of s.
constexpr wide_float two_to_half_fraction(std::uint64_t fraction) {
  const u128 by_high = chosen::multiply(fraction, ln_2_fraction.high);
  const u128 by_low = chosen::multiply(fraction, ln_2_fraction.low);
  const u128 f_ln_2 = add(by_high, u128{0, by_low.high});
  const u128 t = shift_right(f_ln_2, 1);

  // h = e^t - 1 = t + t^2/2! + t^3/3! + ...
  u128 h = t;
  u128 term = t;
  for (std::uint32_t n = 2; !(term == u128{}); ++n) {
    term = divide_by_small(multiply_fractions(term, t), n);
    h = add(h, term);
  }
  // s = 1 + h with the unit in bit 127; the last bit of h goes into the sticky flag.
  const u128 s = add(u128{top_bit, 0}, shift_right(h, 1));
  return round_to_wide(false, s, (h.low & 1u) != 0, -127);
}

// log2(10) rounded to nearest to a 64-bit significand.
inline constexpr wide_float log2_of_ten_value{false, -62, 0xd49a784bcd1b8afeu};

// 10^k = m * 2^whole by the method, step by step (power_of_ten_form). Precondition: k != 0,
// -10000 <= k <= 10000.
constexpr power_of_ten_form power_of_ten_by_method(std::int32_t k) {
  TORNEVIX_ASSERT(k != 0 && k >= -10000 && k <= 10000);
  const std::uint64_t magnitude = static_cast<std::uint64_t>(k < 0 ? -static_cast<std::int64_t>(k) : k);
  const int shift = leading_zeros(magnitude);
  const wide_float x = multiply_nonzero({k < 0, -shift, magnitude << shift}, log2_of_ten_value);

  // Split x into whole = floor(x) and the fraction f = x - whole (exact), held as f * 2^64.
  // 2 < |x| < 2^16 for the k allowed here, so x has between 48 and 62 bits after its point.
  const int fraction_bits = -x.exponent;
  const std::uint64_t whole_magnitude = x.significand >> fraction_bits;
  const std::uint64_t below_point = x.significand & ((std::uint64_t{1} << fraction_bits) - 1);
  std::uint64_t fraction = below_point << (64 - fraction_bits);
  std::int64_t whole = static_cast<std::int64_t>(whole_magnitude);
  if (x.negative) {
    whole = -whole;
    if (fraction != 0) {  // floor goes one further down; the fraction becomes 1 - fraction
      whole -= 1;
      fraction = 0 - fraction;
    }
  }
  const wide_float s = two_to_half_fraction(fraction);
  return {multiply_nonzero(s, s), static_cast<std::int32_t>(whole)};
}

}  // namespace tornevix::wide_detail
