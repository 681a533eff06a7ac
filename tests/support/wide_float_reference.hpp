// The general forms of the wide intermediate's operations, which the tool itself does without:
// its conversions take the inline fast paths (numbers/wide_float_inline.hpp) and the powers
// of ten kept by the compiler. The tests hold the fast paths to these, and these to the x87.
#pragma once

#include <cstdint>

#include "numbers/power_of_ten_table.hpp"
#include "numbers/power_of_two_method.hpp"
#include "numbers/u128_arithmetic.hpp"
#include "numbers/wide_float.hpp"
#include "numbers/wide_float_inline.hpp"

namespace tornevix {

// a * b, rounded once to 64 bits.
inline wide_float wide_multiply(wide_float a, wide_float b) {
  if (a.significand == 0 || b.significand == 0) return {a.negative != b.negative, 0, 0};
  return wide_detail::multiply_nonzero(a, b);
}

// a / b, rounded once to 64 bits, by long division: two quotient words, the remainder after them
// as the sticky bit. b must not be zero.
inline wide_float wide_divide(wide_float a, wide_float b) {
  using wide_detail::u128;
  namespace ops = wide_detail::chosen;
  const bool negative = a.negative != b.negative;
  if (a.significand == 0) return {negative, 0, 0};
  // Scale the dividend so that the first quotient word has its top bit set.
  const bool shift_less = a.significand >= b.significand;
  const u128 dividend = shift_less ? u128{a.significand >> 1, a.significand << 63} : u128{a.significand, 0};
  const std::int32_t exponent = a.exponent - b.exponent - (shift_less ? 63 : 64);
  const wide_detail::u64_division first = ops::divide(dividend, b.significand);
  const wide_detail::u64_division second = ops::divide(u128{first.remainder, 0}, b.significand);
  const u128 rounded = wide_detail::round_off(u128{first.quotient, second.quotient}, second.remainder != 0, 64);
  if (rounded.high != 0) return {negative, exponent + 1, wide_detail::top_bit};  // carried to 2^64
  return {negative, exponent, rounded.low};
}

inline bool wide_is_integer(wide_float a) {
  if (a.significand == 0 || a.exponent >= 0) return true;
  if (a.exponent <= -64) return false;
  const std::uint64_t fraction_mask = (std::uint64_t{1} << -a.exponent) - 1;
  return (a.significand & fraction_mask) == 0;
}

// log2(10) rounded to nearest to a 64-bit significand: the factor of the power-of-two method.
inline wide_float log2_of_ten() { return wide_detail::log2_of_ten_value; }

// 10^k exactly, k in 0..18.
inline wide_float exact_power_of_ten(std::int32_t k) {
  return wide_detail::table_powers.by_power[static_cast<std::size_t>(k)].value;
}

// 10^k as the tool forms it (power_of_ten_form): the exact table for k in 0..18, else the method.
// Precondition: -10000 <= k <= 10000.
inline power_of_ten_form power_of_ten(std::int32_t k) {
  if (k >= 0 && k <= 18) return {exact_power_of_ten(k), 0};
  if (k >= lowest_kept_power_of_ten && k <= highest_kept_power_of_ten) return kept_power_of_ten(k).power;
  return wide_detail::power_of_ten_by_method(k);
}

}  // namespace tornevix
