// The wide intermediate: a binary floating-point value with a 64-bit significand, in which every
// conversion between decimal text and number is computed, and the powers of ten it uses.
//
// Our own type, not `long double`: that type has a 64-bit significand only on some compilers and
// CPUs, and the digits written into the results file must not depend on which one built the tool.
// Every rounding here is to nearest, ties to even, and happens in exactly one place.
#pragma once

#include <cstdint>

#include "platform/precondition.hpp"

namespace tornevix {

// value = (-1)^negative * significand * 2^exponent. A nonzero value is normalised (top bit of
// the significand set); zero has significand 0 (and exponent 0), with its sign kept. Every
// function below takes and gives values of this form.
struct wide_float {
  bool negative = false;
  std::int32_t exponent = 0;
  std::uint64_t significand = 0;
};

// Exact.
wide_float wide_from_integer(std::uint64_t magnitude, bool negative = false);
// Exact; x must be finite (subnormals included).
wide_float wide_from_single(float x);

// a * 2^power, exact (the exponent range of this type is never left by the tool's values).
wide_float wide_scale(wide_float a, std::int32_t power);

// -1, 0 or +1 as a < b, a == b, a > b; both zeros compare equal.
int wide_compare(wide_float a, wide_float b);

// Round to a whole number, ties to even. The result is a wide value of that whole number; a zero
// result keeps the sign of a.
wide_float wide_round_to_integer(wide_float a);
// Magnitude of a whole-number wide value; precondition: whole and below 2^64.
std::uint64_t wide_integer_magnitude(wide_float a);

// Round to single precision, nearest-even, with subnormals; a result of zero keeps the sign of a.
// `overflow` is set when the magnitude reaches 2^128 - 2^103 (it would round beyond the largest
// finite single); the value is then an infinity and unusable.
struct single_rounding {
  float value;
  bool overflow;
};
single_rounding wide_to_single(wide_float a);

// 10^k split as the tool has always formed it for k outside the table: m * 2^whole, where
// x = k * log2(10) (rounded to 64 bits), whole = floor(x), f = x - whole, s = 2^(f/2) (rounded
// once), m = s * s (rounded). For k in 0..18 the table value is exact: m = 10^k, whole = 0.
struct power_of_ten_form {
  wide_float m;
  std::int32_t whole;
};

// 10^k in that form, with the reciprocal of m's significand
// (wide_detail::chosen::reciprocal_of), with which a division by m needs no division instruction.
struct power_of_ten_divisor {
  power_of_ten_form power;
  std::uint64_t reciprocal;
};

// Every power the conversions meet: decoding up to 10^306, the number text of a single from
// 10^-23 to 10^60. Each costs a series, so they are formed once, by the compiler, and kept.
inline constexpr std::int32_t lowest_kept_power_of_ten = -64;
inline constexpr std::int32_t highest_kept_power_of_ten = 330;
struct kept_powers_of_ten {
  power_of_ten_divisor by_power[highest_kept_power_of_ten - lowest_kept_power_of_ten + 1];
};
extern const kept_powers_of_ten kept_powers;

// Precondition: lowest_kept_power_of_ten <= k <= highest_kept_power_of_ten.
inline const power_of_ten_divisor& kept_power_of_ten(std::int32_t k) {
  TORNEVIX_ASSERT(k >= lowest_kept_power_of_ten && k <= highest_kept_power_of_ten);
  return kept_powers.by_power[k - lowest_kept_power_of_ten];
}

}  // namespace tornevix
