// 128-bit unsigned arithmetic for the wide intermediate: the few operations its multiplication,
// division and power-of-two series need. Two forms with one interface: `native` uses the
// compiler's unsigned __int128 where it has one; `portable` uses 32-bit halves only, for
// compilers without it. The library uses the native form when present; the unit tests check the
// two against each other.
#pragma once

#include <bit>
#include <cstdint>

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

constexpr bool is_below(u128 a, u128 b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }

// a + b and a - b, modulo 2^128 (the callers' values never wrap).
constexpr u128 add(u128 a, u128 b) {
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}

constexpr u128 subtract(u128 a, u128 b) { return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low}; }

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

}  // namespace tornevix::wide_detail
