/*
 * Turns integers and singles into a normalised 64-bit significand with a binary exponent, scales,
 * compares and rounds them in that form, and converts them back. Nonzero values get their set top
 * bit in wide_from_integer, and wide_compare and wide_to_single depend on it. Both roundings here,
 * to a whole number and to a single, go through round_off. The only shared data is a constant
 * table of powers of ten, computed during compilation.
 */
#include "numbers/wide_float.hpp"

#include <bit>
#include <cstdint>

#include "numbers/power_of_ten_table.hpp"
#include "numbers/power_of_two_method.hpp"
#include "numbers/u128_arithmetic.hpp"

namespace tornevix {

namespace wide_detail {

// Splits value into the kept part and the dropped bits, then compares the latter with half a unit.
// drop must be at least 1, because half is formed by a shift of drop - 1. With drop 1, 5 is a tie
// on an even 2 and gives 2, while 7 is a tie on an odd 3 and gives 4; sticky breaks such a tie
// upwards.
u128 round_off(u128 value, bool sticky, int drop) {
  // Everything lies below half a unit of the result.
  if (drop > 128) return {};
  const u128 kept = drop == 128 ? u128{} : shift_right(value, drop);
  const u128 below = drop == 128 ? value : subtract(value, shift_left(kept, drop));
  const u128 half = shift_left(u128{0, 1}, drop - 1);
  const bool odd = (kept.low & 1u) != 0;
  if (is_below(half, below) || (below == half && (sticky || odd))) return add(kept, u128{0, 1});
  return kept;
}

}  // namespace wide_detail

namespace {

using wide_detail::u128;
namespace ops = wide_detail::chosen;

wide_float signed_zero(bool negative) { return {negative, 0, 0}; }

}  // namespace

wide_float wide_from_integer(std::uint64_t magnitude, bool negative) {
  if (magnitude == 0) return signed_zero(negative);
  const int shift = wide_detail::leading_zeros(magnitude);
  // Magnitude 1 has 63 leading zeros and becomes 2^63 * 2^-63. Zero has to leave earlier, since
  // shifting by 64 is undefined.
  return {negative, -shift, magnitude << shift};
}

wide_float wide_from_single(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t biased = (bits >> 23) & 0xffu;
  const std::uint32_t fraction = bits & 0x7fffffu;
  if (biased == 0) {  // zero or subnormal: fraction * 2^-149
    wide_float value = wide_from_integer(fraction, negative);
    return fraction == 0 ? value : wide_scale(value, -149);
  }
  const wide_float value = wide_from_integer(fraction | 0x800000u, negative);
  // The significand counts units of 2^-23, hence 127 + 23 = 150: 1.0 has biased 127 and gives 2^23
  // * 2^-23.
  return wide_scale(value, static_cast<std::int32_t>(biased) - 150);
}

wide_float wide_scale(wide_float a, std::int32_t power) {
  // Zero must keep exponent 0, so it is not scaled.
  if (a.significand == 0) return a;
  a.exponent += power;
  return a;
}

int wide_compare(wide_float a, wide_float b) {
  const bool a_zero = a.significand == 0, b_zero = b.significand == 0;
  if (a_zero && b_zero) return 0;
  if (a_zero) return b.negative ? 1 : -1;
  if (b_zero) return a.negative ? -1 : 1;
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int magnitude_order = 0;
  // With both top bits set, the larger exponent alone means the larger magnitude.
  if (a.exponent != b.exponent) magnitude_order = a.exponent < b.exponent ? -1 : 1;
  else if (a.significand != b.significand) magnitude_order = a.significand < b.significand ? -1 : 1;
  return a.negative ? -magnitude_order : magnitude_order;
}

wide_float wide_round_to_integer(wide_float a) {
  if (a.significand == 0 || a.exponent >= 0) return a;
  const u128 rounded = wide_detail::round_off(u128{0, a.significand}, false, -a.exponent);
  return wide_from_integer(rounded.low, a.negative);  // below 2^64: at least one bit was dropped
}

std::uint64_t wide_integer_magnitude(wide_float a) {
  if (a.significand == 0) return 0;
  if (a.exponent >= 0) return a.significand << a.exponent;
  // A nonzero whole value has an exponent above -64, so this shift stays below 64.
  return a.significand >> -a.exponent;
}

single_rounding wide_to_single(wide_float a) {
  const std::uint32_t sign = a.negative ? 0x80000000u : 0u;
  if (a.significand == 0) return {std::bit_cast<float>(sign), false};
  // Keep 24 bits, or fewer below the normal range, where the unit is 2^-149.
  const std::int64_t exponent = a.exponent;
  const std::int64_t drop = exponent + 40 >= -149 ? 40 : -149 - exponent;
  std::int64_t unit_exponent = exponent + drop;
  // Any drop above 128 rounds to zero, so the clamp changes no result and keeps the cast to int in
  // range.
  const int clamped_drop = drop > 200 ? 200 : static_cast<int>(drop);
  std::uint64_t kept = wide_detail::round_off(u128{0, a.significand}, false, clamped_drop).low;
  if (kept == (std::uint64_t{1} << 24)) {  // carried into the next binade
    kept >>= 1;
    unit_exponent += 1;
  }
  if (kept == 0) return {std::bit_cast<float>(sign), false};
  if (kept < (std::uint64_t{1} << 23))  // subnormal: the unit is 2^-149
    return {std::bit_cast<float>(sign | static_cast<std::uint32_t>(kept)), false};
  // A subnormal that rounds up to 2^23 also arrives here: -149 + 23 + 127 = 1, the smallest normal
  // exponent.
  const std::int64_t biased = unit_exponent + 23 + 127;
  if (biased >= 255) return {std::bit_cast<float>(sign | 0x7f800000u), true};
  const std::uint32_t bits = sign | (static_cast<std::uint32_t>(biased) << 23) |
                             static_cast<std::uint32_t>(kept - (std::uint64_t{1} << 23));
  return {std::bit_cast<float>(bits), false};
}

// The extern declaration in the header gives this constant external linkage; entry 0 holds the
// lowest power, so k is offset by it.
constexpr kept_powers_of_ten kept_powers = [] {
  kept_powers_of_ten powers{};
  for (std::int32_t k = lowest_kept_power_of_ten; k <= highest_kept_power_of_ten; ++k) {
    const power_of_ten_form power = k >= 0 && k <= 18
                                        ? power_of_ten_form{wide_detail::table_powers.by_power[k].value, 0}
                                        : wide_detail::power_of_ten_by_method(k);
    powers.by_power[k - lowest_kept_power_of_ten] = {power, ops::reciprocal_of(power.m.significand)};
  }
  return powers;
}();

}  // namespace tornevix
