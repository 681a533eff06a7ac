// The last step of decoding a numeric field of up to 18 mantissa digits M with |n| <= 18 (the
// table powers of ten): M * 10^n rounded to single. The exact way, through the wide
// intermediate, is the rule; most fields of a print-out (up to nine significant digits, an
// exponent of small magnitude) take a fast way, one IEEE double operation and one rounding to
// single, which gives the same single for every one of them, as shown below and checked over all
// of them by tests/crosscheck/decoding_fast_path_exhaustive.
#pragma once

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>

#include "numbers/power_of_ten_table.hpp"
#include "numbers/wide_float.hpp"
#include "numbers/wide_float_inline.hpp"

namespace tornevix {

// The exact way, for M > 0 and |n| <= 18. The value lies between 10^-18 and 10^36: a normal
// single always, never beyond the range. Its exact product or quotient is rounded to the wide
// intermediate (the quotient through the reciprocal of 10^k, to the same bits as a division),
// then to single.
inline float scale_through_wide(bool negative, std::uint64_t digits, int n) {
  const int shift = std::countl_zero(digits);
  const wide_float mantissa{false, -shift, digits << shift};  // wide_from_integer(digits)
  wide_float value = mantissa;                                // n = 0: times 1 is exact
  if (n > 0) {
    value = wide_detail::multiply_nonzero(mantissa, wide_detail::table_powers.by_power[n].value);
  } else if (n < 0) {
    const wide_detail::table_power_of_ten& power = wide_detail::table_powers.by_power[-n];
    value = wide_detail::divide_nonzero_by_reciprocal(mantissa, power.value, power.reciprocal);
  }
  value.negative = negative;
  return std::bit_cast<float>(wide_detail::normal_single_bits(value));
}

// The fast way takes M below 10^9 (up to nine significant digits) and n from -12 to 9.
inline constexpr std::uint64_t double_scaling_digits_limit = 1000000000u;
inline constexpr int double_scaling_lowest_n = -12;
inline constexpr int double_scaling_highest_n = 9;

constexpr bool double_scaling_takes(std::uint64_t digits, int n) {
  return digits < double_scaling_digits_limit && n >= double_scaling_lowest_n && n <= double_scaling_highest_n;
}

// Why the fast way gives the exact way's single. Let x = M * 10^n exactly, 1 <= M < 10^9. The
// exact way gives R = s(w(x)), where w rounds to 64 significant bits and s to a single (24 bits,
// to nearest, ties to even); the fast way gives F = s(d(x)), where d rounds to a double (53 bits):
// M and 10^|n| (at most 10^12 < 2^53) are doubles exactly, and an IEEE multiplication or division
// of them is x rounded once. Both ways round magnitudes and then take the sign, so M > 0 will do.
//
// 1. Call a "midpoint" a number halfway between two neighbouring singles; singles and midpoints
//    have at most 25 significant bits, so rounding to p >= 25 bits leaves them as they are, and
//    it is monotone. So a p-bit rounding r(x) lies on x's side of every single and every midpoint,
//    or on it; s(r(x)) is then s(x), except where r(x) is a midpoint and x is not: the tie is then
//    broken to even, not towards x. It remains to show that d(x) is never a midpoint other than x:
//    then neither is w(x) (a midpoint within half a 64-bit unit of x is within half a 53-bit unit
//    too), and R = s(x) = F.
// 2. d(x) = mu, a midpoint, needs |x - mu| <= 2^-53 * mu (half a 53-bit unit of mu; mu is no
//    power of two, so its units below and above are the same).
// 3. n >= 0: x = (M * 5^n) * 2^n with M * 5^n < 10^9 * 5^9 < 2^53: x is a double, d(x) = x.
// 4. n = -k, 1 <= k <= 12: write mu = q * 2^e, q odd, 2^24 < q < 2^25;
//    x - mu = (M - q * 5^k * 2^(e+k)) / 10^k.
//    a) e + k >= 0: the numerator is whole, so x != mu gives |x - mu| >= 10^-k. With (2),
//       mu <= x / (1 - 2^-53), so 10^-k <= 2^-53 * M * 10^-k / (1 - 2^-53): M >= 2^53 - 1, which
//       M < 10^9 is not.
//    b) e + k < 0, j = -(e + k): x - mu = (M * 2^j - q * 5^k) / (5^k * 2^-e), and the numerator is
//       odd, so |x - mu| >= 2^e / 5^k = mu / (q * 5^k) > mu / (2^25 * 5^12) > 2^-53 * mu, as
//       5^12 = 244140625 < 2^28. (2) fails.
//
// The operations must be IEEE double ones, each rounded once, to nearest (the tool never changes
// the rounding mode), and not kept in a wider format, as the x87 would keep them; the build has
// -ffp-contract=off, and no two operations here could be contracted anyway.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559,
              "the fast scaling needs IEEE single and double");
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1, "double operations must be evaluated as doubles");

// 10^0 to 10^12, each a double exactly.
inline constexpr double exact_double_powers_of_ten[13] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                                          1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

// The fast way. Precondition: M > 0 and double_scaling_takes(M, n).
inline float scale_through_double(bool negative, std::uint64_t digits, int n) {
  const auto mantissa = static_cast<double>(static_cast<std::uint32_t>(digits));  // exact: M < 2^30
  const double value =
      n < 0 ? mantissa / exact_double_powers_of_ten[-n] : mantissa * exact_double_powers_of_ten[n];
  const std::uint32_t sign = negative ? 0x80000000u : 0u;
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(static_cast<float>(value)) | sign);
}

// M * 10^n rounded to single, the fast way where it is taken, the exact way elsewhere.
// Precondition: M > 0, |n| <= 18.
inline float scale_by_table_power(bool negative, std::uint64_t digits, int n) {
  if (double_scaling_takes(digits, n)) return scale_through_double(negative, digits, n);
  return scale_through_wide(negative, digits, n);
}

}  // namespace tornevix
