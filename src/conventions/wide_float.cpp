#include "conventions/wide_float.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "conventions/wide_float_u128.hpp"

namespace tornevix {

namespace wide_detail {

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

using wide_detail::top_bit;
using wide_detail::u128;
namespace ops = wide_detail::chosen;

wide_float signed_zero(bool negative) { return {negative, 0, 0}; }

// value * 2^lowest_bit_exponent, with the top bit of `value` (bit 127) set and `sticky` for any
// nonzero bits below it, rounded once to 64 bits.
wide_float finish_wide(bool negative, u128 value, bool sticky, std::int32_t lowest_bit_exponent) {
  const u128 rounded = wide_detail::round_off(value, sticky, 64);
  if (rounded.high != 0) return {negative, lowest_bit_exponent + 65, top_bit};  // carried to 2^64
  return {negative, lowest_bit_exponent + 64, rounded.low};
}

// Multiplication of two fixed-point fractions with 128 bits after the point; the product is cut
// (not rounded) to 128 bits after the point.
u128 multiply_fractions(u128 a, u128 b) {
  const u128 high_high = ops::multiply(a.high, b.high);
  const u128 high_low = ops::multiply(a.high, b.low);
  const u128 low_high = ops::multiply(a.low, b.high);
  const u128 low_low = ops::multiply(a.low, b.low);
  const u128 middle = add(add(u128{0, low_low.high}, u128{0, high_low.low}), u128{0, low_high.low});
  return add(add(high_high, u128{0, high_low.high}),
             add(u128{0, low_high.high}, u128{0, middle.high}));
}

// a / divisor, cut to whole units of the lowest bit. Precondition: 1 <= divisor < 2^32.
u128 divide_by_small(u128 a, std::uint32_t divisor) {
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
constexpr u128 ln_2_fraction{0xb17217f7d1cf79abu, 0xc9e3b39803f2f6afu};

}  // namespace

namespace wide_detail {

// The power is computed as e^t, t = f*ln(2)/2 < 0.35, by its series in 128-bit fixed point; the
// cut-off error of the roughly thirty terms stays near 2^-122, far below the last place of s.
wide_float two_to_half_fraction(std::uint64_t fraction) {
  const u128 by_high = ops::multiply(fraction, ln_2_fraction.high);
  const u128 by_low = ops::multiply(fraction, ln_2_fraction.low);
  const u128 f_ln_2 = add(by_high, u128{0, by_low.high});
  const u128 t = wide_detail::shift_right(f_ln_2, 1);

  // h = e^t - 1 = t + t^2/2! + t^3/3! + ...
  u128 h = t;
  u128 term = t;
  for (std::uint32_t n = 2; !(term == u128{}); ++n) {
    term = divide_by_small(multiply_fractions(term, t), n);
    h = add(h, term);
  }
  // s = 1 + h with the unit in bit 127; the last bit of h goes into the sticky flag.
  const u128 s = add(u128{top_bit, 0}, wide_detail::shift_right(h, 1));
  return finish_wide(false, s, (h.low & 1u) != 0, -127);
}

}  // namespace wide_detail

wide_float wide_from_integer(std::uint64_t magnitude, bool negative) {
  if (magnitude == 0) return signed_zero(negative);
  const int shift = wide_detail::leading_zeros(magnitude);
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
  return wide_scale(value, static_cast<std::int32_t>(biased) - 150);
}

wide_float wide_multiply(wide_float a, wide_float b) {
  if (a.significand == 0 || b.significand == 0) return signed_zero(a.negative != b.negative);
  return wide_detail::multiply_nonzero(a, b);
}

wide_float wide_divide(wide_float a, wide_float b) {
  const bool negative = a.negative != b.negative;
  if (a.significand == 0) return signed_zero(negative);
  // Scale the dividend so that the first quotient word has its top bit set.
  const bool shift_less = a.significand >= b.significand;
  const u128 dividend = shift_less ? u128{a.significand >> 1, a.significand << 63} : u128{a.significand, 0};
  const std::int32_t exponent = a.exponent - b.exponent - (shift_less ? 63 : 64);
  const wide_detail::u64_division first = ops::divide(dividend, b.significand);
  const wide_detail::u64_division second = ops::divide(u128{first.remainder, 0}, b.significand);
  return finish_wide(negative, u128{first.quotient, second.quotient}, second.remainder != 0, exponent - 64);
}

wide_float wide_scale(wide_float a, std::int32_t power) {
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
  if (a.exponent != b.exponent)
    magnitude_order = a.exponent < b.exponent ? -1 : 1;
  else if (a.significand != b.significand)
    magnitude_order = a.significand < b.significand ? -1 : 1;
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
  return a.significand >> -a.exponent;
}

bool wide_is_integer(wide_float a) {
  if (a.significand == 0 || a.exponent >= 0) return true;
  if (a.exponent <= -64) return false;
  const std::uint64_t fraction_mask = (std::uint64_t{1} << -a.exponent) - 1;
  return (a.significand & fraction_mask) == 0;
}

single_rounding wide_to_single(wide_float a) {
  const std::uint32_t sign = a.negative ? 0x80000000u : 0u;
  if (a.significand == 0) return {std::bit_cast<float>(sign), false};
  // Keep 24 bits, or fewer below the normal range, where the unit is 2^-149.
  const std::int64_t exponent = a.exponent;
  const std::int64_t drop = exponent + 40 >= -149 ? 40 : -149 - exponent;
  std::int64_t unit_exponent = exponent + drop;
  const int clamped_drop = drop > 200 ? 200 : static_cast<int>(drop);
  std::uint64_t kept = wide_detail::round_off(u128{0, a.significand}, false, clamped_drop).low;
  if (kept == (std::uint64_t{1} << 24)) {  // carried into the next binade
    kept >>= 1;
    unit_exponent += 1;
  }
  if (kept == 0) return {std::bit_cast<float>(sign), false};
  if (kept < (std::uint64_t{1} << 23))  // subnormal: the unit is 2^-149
    return {std::bit_cast<float>(sign | static_cast<std::uint32_t>(kept)), false};
  const std::int64_t biased = unit_exponent + 23 + 127;
  if (biased >= 255) return {std::bit_cast<float>(sign | 0x7f800000u), true};
  const std::uint32_t bits = sign | (static_cast<std::uint32_t>(biased) << 23) |
                             static_cast<std::uint32_t>(kept - (std::uint64_t{1} << 23));
  return {std::bit_cast<float>(bits), false};
}

wide_float log2_of_ten() { return {false, -62, 0xd49a784bcd1b8afeu}; }

wide_float exact_power_of_ten(std::int32_t k) {
  return wide_detail::table_powers.by_power[static_cast<std::size_t>(k)].value;
}

namespace {

// The method itself, step by step, for k outside the table.
power_of_ten_form form_power_of_ten(std::int32_t k) {
  const std::uint64_t magnitude = static_cast<std::uint64_t>(k < 0 ? -static_cast<std::int64_t>(k) : k);
  const wide_float x = wide_multiply(wide_from_integer(magnitude, k < 0), log2_of_ten());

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
  const wide_float s = wide_detail::two_to_half_fraction(fraction);
  return {wide_multiply(s, s), static_cast<std::int32_t>(whole)};
}

// Every power the conversions meet: decoding up to 10^306, the number text of a single from
// 10^-23 to 10^60. Each costs a series, so they are formed once, on first use, and kept.
struct kept_powers {
  power_of_ten_divisor by_power[highest_kept_power_of_ten - lowest_kept_power_of_ten + 1];
};

const kept_powers& powers_formed_once() {
  static const kept_powers formed = [] {
    kept_powers powers{};
    for (std::int32_t k = lowest_kept_power_of_ten; k <= highest_kept_power_of_ten; ++k) {
      const power_of_ten_form power =
          k >= 0 && k <= 18 ? power_of_ten_form{exact_power_of_ten(k), 0} : form_power_of_ten(k);
      powers.by_power[k - lowest_kept_power_of_ten] = {power, ops::reciprocal_of(power.m.significand)};
    }
    return powers;
  }();
  return formed;
}

}  // namespace

power_of_ten_form power_of_ten(std::int32_t k) {
  if (k >= 0 && k <= 18) return {exact_power_of_ten(k), 0};
  if (k >= lowest_kept_power_of_ten && k <= highest_kept_power_of_ten) return kept_power_of_ten(k).power;
  return form_power_of_ten(k);
}

const power_of_ten_divisor& kept_power_of_ten(std::int32_t k) {
  return powers_formed_once().by_power[k - lowest_kept_power_of_ten];
}

}  // namespace tornevix
