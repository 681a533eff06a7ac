// 128-bit unsigned arithmetic for the wide intermediate: the few operations its multiplication,
// division and power-of-two series need. Two forms with one interface: `native` uses the
// compiler's unsigned __int128 where it has one; `portable` uses 32-bit halves only, for
// compilers without it. The library uses the native form when present; the unit tests check the
// two against each other.
#pragma once

#include <bit>
#include <cstdint>

#include "conventions/wide_float.hpp"

namespace tornevix::wide_detail {

struct u128 {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

// Quotient and remainder of a 128-by-64-bit division.
struct u64_division {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

constexpr bool operator==(u128 a, u128 b) { return a.high == b.high && a.low == b.low; }

constexpr bool is_below(u128 a, u128 b) {
  return a.high != b.high ? a.high < b.high : a.low < b.low;
}

// a + b and a - b, modulo 2^128 (the callers' values never wrap).
constexpr u128 add(u128 a, u128 b) {
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}

constexpr u128 subtract(u128 a, u128 b) {
  return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low};
}

// a >> count, count 0..127.
constexpr u128 shift_right(u128 a, int count) {
  if (count == 0) return a;
  if (count >= 64) return {0, a.high >> (count - 64)};
  return {a.high >> count, (a.low >> count) | (a.high << (64 - count))};
}

// a << count, count 0..127; bits shifted out are lost.
constexpr u128 shift_left(u128 a, int count) {
  if (count == 0) return a;
  if (count >= 64) return {a.low << (count - 64), 0};
  return {(a.high << count) | (a.low >> (64 - count)), a.low << count};
}

// Number of leading zero bits of a nonzero 64-bit value.
// Precondition: a != 0.
constexpr int leading_zeros(std::uint64_t a) { return std::countl_zero(a); }

namespace portable {

// The full product of two 64-bit values, from four 32-by-32-bit products.
constexpr u128 multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_low = a & 0xffffffffu, a_high = a >> 32;
  const std::uint64_t b_low = b & 0xffffffffu, b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t high_high = a_high * b_high;
  // The middle column: three terms below 2^32 each, so no overflow; its top half carries on.
  const std::uint64_t middle = (low_low >> 32) + (low_high & 0xffffffffu) + (high_low & 0xffffffffu);
  return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
          (middle << 32) | (low_low & 0xffffffffu)};
}

// n / d and n % d. Precondition: d has its top bit set and n.high < d (the quotient fits 64 bits).
// Schoolbook division in two 32-bit quotient digits, each estimated from the top of the divisor
// and corrected at most twice.
constexpr u64_division divide(u128 n, std::uint64_t d) {
  constexpr std::uint64_t base = std::uint64_t{1} << 32;
  const std::uint64_t d_high = d >> 32, d_low = d & 0xffffffffu;
  const std::uint64_t n_low_high = n.low >> 32, n_low_low = n.low & 0xffffffffu;

  // One 32-bit quotient digit of (top * 2^32 + next) / d, where top < d; the remainder is
  // returned in `top`.
  auto digit = [&](std::uint64_t& top, std::uint64_t next) {
    std::uint64_t q = top / d_high;
    std::uint64_t r = top - q * d_high;
    while (q >= base || q * d_low > ((r << 32) | next)) {
      --q;
      r += d_high;
      if (r >= base) break;
    }
    // (top * 2^32 + next) - q * d, computed modulo 2^64: the true value lies in 0..d-1.
    top = ((top << 32) | next) - q * d;
    return q;
  };

  std::uint64_t top = n.high;
  const std::uint64_t q_high = digit(top, n_low_high);
  const std::uint64_t q_low = digit(top, n_low_low);
  return {(q_high << 32) | q_low, top};
}

// The end of a 128-by-64-bit division by a divisor whose reciprocal is known (below), where
// `v_times_high` = v * n.high is the one full product it needs: the quotient is estimated from it
// and corrected at most twice, with the remainder computed modulo 2^64 (its true value is below d).
// Precondition as divide.
constexpr u64_division finish_division_by_reciprocal(u128 v_times_high, u128 n, std::uint64_t d) {
  const u128 estimate = add(v_times_high, n);
  std::uint64_t quotient = estimate.high + 1;
  std::uint64_t remainder = n.low - quotient * d;
  if (remainder > estimate.low) {  // one too large
    quotient -= 1;
    remainder += d;
  }
  if (remainder >= d) {  // one too small (rare)
    quotient += 1;
    remainder -= d;
  }
  return {quotient, remainder};
}

// The reciprocal of a divisor d with its top bit set: floor((2^128 - 1) / d) - 2^64, below 2^64.
// With it, a division by d takes two multiplications instead of a division instruction.
constexpr std::uint64_t reciprocal_of(std::uint64_t d) { return divide(u128{~d, ~std::uint64_t{0}}, d).quotient; }

// n / d and n % d as divide gives them, where v = reciprocal_of(d).
constexpr u64_division divide_by_reciprocal(u128 n, std::uint64_t d, std::uint64_t v) {
  return finish_division_by_reciprocal(multiply(v, n.high), n, d);
}

}  // namespace portable

// The one rounding of the wide arithmetic: value / 2^drop rounded to nearest, ties to even, where
// `sticky` says that nonzero bits lie below the lowest bit of `value`. Precondition: drop >= 1
// (any size; beyond 128 the result is 0). The result may carry into one more bit.
u128 round_off(u128 value, bool sticky, int drop);


#if defined(__SIZEOF_INT128__)
#define TORNEVIX_HAVE_NATIVE_U128 1
namespace native {

__extension__ typedef unsigned __int128 wide_word;

constexpr u128 multiply(std::uint64_t a, std::uint64_t b) {
  const wide_word product = static_cast<wide_word>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

// Precondition as portable::divide.
constexpr u64_division divide(u128 n, std::uint64_t d) {
  const wide_word whole = (static_cast<wide_word>(n.high) << 64) | n.low;
  return {static_cast<std::uint64_t>(whole / d), static_cast<std::uint64_t>(whole % d)};
}

constexpr std::uint64_t reciprocal_of(std::uint64_t d) { return divide(u128{~d, ~std::uint64_t{0}}, d).quotient; }

// Precondition as portable::divide_by_reciprocal.
constexpr u64_division divide_by_reciprocal(u128 n, std::uint64_t d, std::uint64_t v) {
  return portable::finish_division_by_reciprocal(multiply(v, n.high), n, d);
}

}  // namespace native
#else
#define TORNEVIX_HAVE_NATIVE_U128 0
#endif

// TORNEVIX_PORTABLE_U128 builds the library on the portable form even where the native one
// exists, so that the whole suite can be run on it.
#if TORNEVIX_HAVE_NATIVE_U128 && !defined(TORNEVIX_PORTABLE_U128)
namespace chosen = native;
#else
namespace chosen = portable;
#endif

// --- the operations inline, for the conversions' fast paths --------------------------------
// Each gives exactly what its function in wide_float.hpp gives; those are built on them.

inline constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// value * 2^lowest_bit_exponent, with the top bit of `value` (bit 127) set and `sticky` for any
// nonzero bits below it, rounded once to 64 bits (round_off by 64, inline).
constexpr wide_float round_to_wide(bool negative, u128 value, bool sticky, std::int32_t lowest_bit_exponent) {
  const bool up = value.low > top_bit || (value.low == top_bit && (sticky || (value.high & 1u) != 0));
  if (!up) return {negative, lowest_bit_exponent + 64, value.high};
  if (value.high == ~std::uint64_t{0}) return {negative, lowest_bit_exponent + 65, top_bit};  // carried to 2^64
  return {negative, lowest_bit_exponent + 64, value.high + 1};
}

// wide_multiply for a and b both nonzero.
constexpr wide_float multiply_nonzero(wide_float a, wide_float b) {
  u128 product = chosen::multiply(a.significand, b.significand);  // in [2^126, 2^128)
  std::int32_t exponent = a.exponent + b.exponent;
  if ((product.high & top_bit) == 0) {
    product = shift_left(product, 1);
    exponent -= 1;
  }
  return round_to_wide(a.negative != b.negative, product, false, exponent);
}

// wide_divide for a and b both nonzero, where v = chosen::reciprocal_of(b.significand): the same
// bits, by multiplications. wide_divide forms a second quotient word q2 from the remainder r of
// the first, and rounds on q2 and whether a remainder is left after it; all that is decided by r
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

// --- the power-of-two method, at compile time as at run time -------------------------------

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

// 10^k for k in 0..18 as a wide value (exact) and the reciprocal of its significand.
struct table_power_of_ten {
  wide_float value;
  std::uint64_t reciprocal;
};

struct table_powers_of_ten {
  table_power_of_ten by_power[19];
};

constexpr table_powers_of_ten form_table_powers_of_ten() {
  table_powers_of_ten table{};
  std::uint64_t power = 1;
  for (int k = 0; k <= 18; ++k, power *= 10) {
    const int shift = leading_zeros(power);
    const std::uint64_t significand = power << shift;
    table.by_power[k] = {{false, -shift, significand}, chosen::reciprocal_of(significand)};
  }
  return table;
}

inline constexpr table_powers_of_ten table_powers = form_table_powers_of_ten();

}  // namespace tornevix::wide_detail
