// The tool's number methods computed with the x87's 80-bit `long double`, whose format (64-bit
// significand, nearest-even) is exactly that of the wide intermediate. Only for x86 builds with
// GCC or Clang, where `long double` is that format; the cross-checks compare the tool's own
// software arithmetic against these.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the x87 reference needs the 80-bit long double");

namespace tornevix::x87 {

// log2(10) rounded to nearest to a 64-bit significand (as the x87 holds it).
inline constexpr long double log2_of_ten = 0x1.a934f0979a3715fcp+1L;

// 10^k as a 64-bit-significand value, exact for 0 <= k <= 18.
inline long double exact_power_of_ten(int k) {
  std::uint64_t p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  return static_cast<long double>(p);
}

// The rounding of x = k * log2(10), the first step of the power-of-two method.
inline long double power_of_ten_exponent(int k) { return static_cast<long double>(k) * log2_of_ten; }

}  // namespace tornevix::x87

// 10^k as m * 2^whole. For 0 <= k <= 18: m = 10^k exactly, whole = 0. Otherwise the power-of-two
// method: x = k*log2(10), whole = floor(x), f = x - whole (exact), s = 2^(f/2), m = s*s.
inline long double x87_power_of_ten_m(int k, int& whole) {
  if (k >= 0 && k <= 18) {
    whole = 0;
    return tornevix::x87::exact_power_of_ten(k);
  }
  const long double x = tornevix::x87::power_of_ten_exponent(k);
  const long double floor_x = floorl(x);
  whole = static_cast<int>(floor_x);
  const long double f = x - floor_x;
  const long double s = exp2l(f / 2);
  return s * s;
}

// The wide value of decoding steps 10 (before the rounding to single): M * 10^n for n >= 0 or
// M / 10^-n for n < 0, with 10^k from x87_power_of_ten_m and the power of two applied exactly.
// Precondition: M < 10^18, -306 <= n <= 306.
inline long double x87_decode_wide(bool negative, std::uint64_t M, int n) {
  const int k = n < 0 ? -n : n;
  int whole = 0;
  const long double m = x87_power_of_ten_m(k, whole);
  const long double digits = static_cast<long double>(M);
  long double value = n >= 0 ? ldexpl(digits * m, whole) : ldexpl(digits / m, -whole);
  return negative ? -value : value;
}

// Steps 10 and 11 of decoding: the wide value rounded to single. `overflow` is set when the
// magnitude reaches 2^128 - 2^103 (the returned value is then infinite).
inline float x87_decode_value(bool negative, std::uint64_t M, int n, bool& overflow) {
  const long double wide = x87_decode_wide(negative, M, n);
  overflow = fabsl(wide) >= 0x1p128L - 0x1p103L;
  return static_cast<float>(wide);
}
