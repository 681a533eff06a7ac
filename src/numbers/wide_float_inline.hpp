// The wide intermediate's operations inline, for the conversions' fast paths. Each rounds exactly
// once, to nearest, ties to even, as the functions of wide_float.hpp do.
#pragma once

#include <cstdint>

#include "numbers/u128_arithmetic.hpp"
#include "numbers/wide_float.hpp"

namespace tornevix::wide_detail {

inline constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// value * 2^lowest_bit_exponent, with the top bit of `value` (bit 127) set and `sticky` for any
// nonzero bits below it, rounded once to 64 bits (round_off by 64, inline).
constexpr wide_float round_to_wide(bool negative, u128 value, bool sticky, std::int32_t lowest_bit_exponent) {
  const bool up = value.low > top_bit || (value.low == top_bit && (sticky || (value.high & 1u) != 0));
  if (!up) return {negative, lowest_bit_exponent + 64, value.high};
  if (value.high == ~std::uint64_t{0}) return {negative, lowest_bit_exponent + 65, top_bit};  // carried to 2^64
  return {negative, lowest_bit_exponent + 64, value.high + 1};
}

// a * b, rounded once to 64 bits, for a and b both nonzero.
constexpr wide_float multiply_nonzero(wide_float a, wide_float b) {
  u128 product = chosen::multiply(a.significand, b.significand);  // in [2^126, 2^128)
  std::int32_t exponent = a.exponent + b.exponent;
  if ((product.high & top_bit) == 0) {
    product = shift_left(product, 1);
    exponent -= 1;
  }
  return round_to_wide(a.negative != b.negative, product, false, exponent);
}

// a / b, rounded once to 64 bits, for a and b both nonzero, where
// v = chosen::reciprocal_of(b.significand): the bits of a long division, by multiplications. A long
// division (the tests' wide_divide) forms a second quotient word q2 from the remainder r of the
// first, and rounds on q2 and whether a remainder is left after it; all that is decided by r
// itself: q2 is above 2^63, or equal to it with something left, exactly when 2r > d, and equal to
// it with nothing left exactly when 2r = d. (That tie needs d to be a multiple of 2^64, so two
// significands never meet it; it is kept to the rounding's rule all the same.)
constexpr wide_float divide_nonzero_by_reciprocal(wide_float a, wide_float b, std::uint64_t v) {
  // Scale the dividend so that the quotient word has its top bit set.
  const bool shift_less = a.significand >= b.significand;
  const u128 dividend = shift_less ? u128{a.significand >> 1, a.significand << 63} : u128{a.significand, 0};
  const std::int32_t exponent = a.exponent - b.exponent - (shift_less ? 63 : 64);
  const u64_division division = chosen::divide_by_reciprocal(dividend, b.significand, v);
  const std::uint64_t rest = b.significand - division.remainder;  // 2r > d exactly when r > d - r
  const bool up = division.remainder > rest || (division.remainder == rest && (division.quotient & 1u) != 0);
  if (!up) return {a.negative != b.negative, exponent, division.quotient};
  if (division.quotient == ~std::uint64_t{0}) return {a.negative != b.negative, exponent + 1, top_bit};
  return {a.negative != b.negative, exponent, division.quotient + 1};
}

// The bits of wide_to_single(a) where the result is a normal single below 2^127 or reaches 2^127
// by rounding: a nonzero, -189 <= a.exponent <= 63. Keeps 24 bits, nearest-even; a carry out of
// them moves into the biased exponent by itself.
constexpr std::uint32_t normal_single_bits(wide_float a) {
  constexpr std::uint64_t below_mask = (std::uint64_t{1} << 40) - 1, half = std::uint64_t{1} << 39;
  const std::uint64_t below = a.significand & below_mask;
  std::uint64_t kept = a.significand >> 40;  // in [2^23, 2^24)
  if (below > half || (below == half && (kept & 1u) != 0)) kept += 1;
  const auto biased_less_one = static_cast<std::uint32_t>(a.exponent + 40 + 23 + 127 - 1);
  return (a.negative ? 0x80000000u : 0u) + (biased_less_one << 23) + static_cast<std::uint32_t>(kept);
}

}  // namespace tornevix::wide_detail
