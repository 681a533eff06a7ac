// The digits of the number text computed with the x87's 80-bit `long double` instead of the tool's
// own wide type: the same steps, each operation rounded once to a 64-bit significand by the
// hardware, and the same layout function. Only for x86 builds with GCC or Clang.
#pragma once

#include <cmath>
#include <cstdint>

#include "numbers/number_text_layout.hpp"
#include "x87_reference.hpp"

namespace tornevix::x87 {

// The digits and what the cross-check needs to judge a difference: whether the power of ten was
// computed (k outside 0..18) and the scaled value v before its rounding to a whole number.
struct number_text_steps {
  number_digits digits;
  bool computed_power = false;
  long double v = 0;
};

inline number_text_steps number_text_steps_of(float x) {
  number_text_steps steps;
  const long double a = fabsl(static_cast<long double>(x));
  if (a == 0) return steps;
  steps.digits.negative = std::signbit(x);

  // a = s * 2^b with 1 <= s < 2; every single, subnormal ones too, is normal in long double.
  const int b = ilogbl(a);
  // b * log10(2) is never halfway between whole numbers, so the rounding of the product does not
  // matter; this is an independent way to the decimal exponent the tool finds with integers.
  const int d = static_cast<int>(nearbyintl(static_cast<long double>(b) * 0.301029995663981195213738894724493L));
  if (d >= 0 && d <= 15 && truncl(a) == a) {
    steps.digits.digits = static_cast<std::uint64_t>(a);
    return steps;
  }

  const int k = 15 - d;
  int whole = 0;
  const long double m = x87_power_of_ten_m(k, whole);
  steps.computed_power = k < 0 || k > 18;
  long double v = ldexpl(a * m, whole);
  int scale = -k;
  if (v < 1e15L) {
    v = v * 10.0L;
    scale -= 1;
  }
  steps.v = v;
  steps.digits.digits = static_cast<std::uint64_t>(rintl(v));  // ties to even: the mode of the run
  steps.digits.scale = scale;
  return steps;
}

inline number_text_chars number_text_of(float x) { return lay_out_number_text(number_text_steps_of(x).digits); }

}  // namespace tornevix::x87
