#include "numbers/plain_math.hpp"

#include <cmath>
#include <limits>

#include "platform/precondition.hpp"

namespace tornevix {

namespace {

// ln 2 in two parts: the first has 32 bits of significand, so that k times it is exact for every k
// of a double's exponent range; the second is the rest.
constexpr double ln2_high = 6.93147180369123816490e-01;
constexpr double ln2_low = 1.90821492927058770002e-10;
constexpr double one_over_ln2 = 1.44269504088896338700e+00;
constexpr double square_root_of_half = 0.70710678118654752440;

}  // namespace

double natural_logarithm(double x) {
  TORNEVIX_ASSERT(x > 0.0 && std::isfinite(x));
  // x = m 2^e, m in [sqrt(1/2), sqrt(2)).
  int e = 0;
  double m = std::frexp(x, &e);  // m in [1/2, 1)
  if (m < square_root_of_half) {
    m *= 2.0;
    --e;
  }
  // ln m = 2 artanh(s), s = (m - 1) / (m + 1), |s| < 0.1716: s^2 < 0.0295, so eleven terms of
  // 2 (s + s^3/3 + s^5/5 + ...) leave less than 1e-18 of it.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double sum = 1.0 / 23.0;
  for (int odd = 21; odd >= 1; odd -= 2) sum = 1.0 / static_cast<double>(odd) + s2 * sum;
  const double ln_m = 2.0 * s * sum;
  const auto power = static_cast<double>(e);
  return power * ln2_high + (power * ln2_low + ln_m);
}

double natural_exponential(double x) {
  TORNEVIX_ASSERT(std::isfinite(x));
  if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
  if (x < -745.2) return 0.0;
  // x = k ln 2 + r, |r| <= ln 2 / 2 (a little more where k's rounding is off by one).
  const double k = std::floor(x * one_over_ln2 + 0.5);
  const double r = (x - k * ln2_high) - k * ln2_low;
  // e^r by its series to r^17/17!: |r| < 0.35 leaves less than 1e-23 of it.
  double sum = 1.0;
  for (int n = 17; n >= 1; --n) sum = 1.0 + sum * r / static_cast<double>(n);
  return std::ldexp(sum, static_cast<int>(k));
}

double power_of(double base, double exponent) {
  TORNEVIX_ASSERT(base > 0.0 && std::isfinite(base) && std::isfinite(exponent));
  if (exponent == 0.0 || base == 1.0) return 1.0;
  return natural_exponential(exponent * natural_logarithm(base));
}

}  // namespace tornevix
