// The wide intermediate: its one rounding, the two forms of 128-bit arithmetic, the operations
// and the powers of ten. Expected values were worked out with exact rational arithmetic.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

#include "numbers/power_of_ten_table.hpp"
#include "numbers/power_of_two_method.hpp"
#include "numbers/u128_arithmetic.hpp"
#include "numbers/wide_float.hpp"
#include "numbers/wide_float_inline.hpp"
#include "support/wide_float_reference.hpp"

namespace tornevix {
namespace {

using wide_detail::u128;

constexpr std::uint64_t top = std::uint64_t{1} << 63;
constexpr std::uint64_t all_ones = ~std::uint64_t{0};

void expect_wide(wide_float got, wide_float expected, const char* what) {
  EXPECT_EQ(got.negative, expected.negative) << what;
  EXPECT_EQ(got.significand, expected.significand) << std::hex << what << ": significand " << got.significand;
  EXPECT_EQ(got.exponent, expected.exponent) << what;
}

// --- the rounding -------------------------------------------------------------------------

struct round_off_case {
  u128 value;
  bool sticky;
  int drop;
  u128 expected;
};

TEST(WideRounding, NearestWithTiesToEvenAtAnyPosition) {
  for (const round_off_case& c : std::initializer_list<round_off_case>{
           {{0, 0b1000}, false, 3, {0, 1}},   // exact
           {{0, 0b1011}, false, 3, {0, 1}},   // below half
           {{0, 0b1011}, true, 3, {0, 1}},    // below half, with more below
           {{0, 0b1100}, false, 3, {0, 2}},   // tie, 1 is odd: up
           {{0, 0b10100}, false, 3, {0, 2}},  // tie, 2 is even: stays
           {{0, 0b10100}, true, 3, {0, 3}},   // just above the tie
           {{0, 0b10101}, false, 3, {0, 3}},  // above half
           {{0, 1}, false, 1, {0, 0}},        // tie at zero: stays zero
           {{0, 1}, true, 1, {0, 1}},
           {{0, all_ones}, false, 1, {0, top}},  // tie, 2^63 - 1 is odd: up
           {{1, all_ones}, false, 1, {1, 0}},    // the same, carrying out of the low word
           {{top, 0}, false, 64, {0, top}},
           {{top, top}, false, 64, {0, top}},          // tie, even
           {{top | 1, top}, false, 64, {0, top | 2}},  // tie, odd: up
           {{all_ones, top}, false, 64, {1, 0}},       // tie, odd: carries to 2^64
           {{all_ones, top - 1}, true, 64, {0, all_ones}},
           {{top, 0}, false, 127, {0, 1}},
           {{top, 0}, false, 128, {0, 0}},  // exactly half of 2^128: to even zero
           {{top, 1}, false, 128, {0, 1}},
           {{top, 0}, true, 128, {0, 1}},
           {{all_ones, all_ones}, true, 129, {0, 0}},  // everything below half
       }) {
    const u128 got = wide_detail::round_off(c.value, c.sticky, c.drop);
    EXPECT_EQ(got.high, c.expected.high)
        << std::hex << c.value.high << ' ' << c.value.low << " >> " << std::dec << c.drop;
    EXPECT_EQ(got.low, c.expected.low) << std::hex << c.value.high << ' ' << c.value.low << " >> " << std::dec
                                       << c.drop;
  }
}

// --- 128-bit arithmetic: the portable form against the compiler's -------------------------

TEST(WideArithmetic, PortableProductIsExact) {
  // 2^64 - 1 squared and products with a single set bit pin down every carry of the columns.
  EXPECT_EQ(wide_detail::portable::multiply(all_ones, all_ones), (u128{all_ones - 1, 1}));
  EXPECT_EQ(wide_detail::portable::multiply(top, 2), (u128{1, 0}));
  EXPECT_EQ(wide_detail::portable::multiply(0xffffffffu, 0x100000001u), (u128{0, all_ones}));
  EXPECT_EQ(wide_detail::portable::multiply(0, all_ones), (u128{0, 0}));
}

TEST(WideArithmetic, PortableDivisionIsExact) {
  const auto check = [](u128 n, std::uint64_t d, std::uint64_t quotient, std::uint64_t remainder) {
    const wide_detail::u64_division got = wide_detail::portable::divide(n, d);
    EXPECT_EQ(got.quotient, quotient) << std::hex << n.high << ' ' << n.low << " / " << d;
    EXPECT_EQ(got.remainder, remainder) << std::hex << n.high << ' ' << n.low << " / " << d;
  };
  check({top - 1, 0}, top, all_ones - 1, 0);
  check({all_ones - 1, all_ones}, all_ones, all_ones, all_ones - 1);  // largest quotient
  check({0, 5}, top, 0, 5);
  check({1, 0}, 0xaaaaaaaaaaaaaaabu, 1, 0x5555555555555555u);
  check({0x7fffffff00000000u, 0}, 0x8000000000000001u, 0xfffffffdfffffffeu, 0x200000002u);
  // The estimate of the first 32-bit quotient digit is two too large here: both corrections.
  check({0xcd100d8fd6e13af2u, 0xd55ec1a512345678u}, 0xcd100d8fdaf0105bu, 0xfffffffffaef1f1du,
        0x5ebd071910127729u);
}

#if TORNEVIX_HAVE_NATIVE_U128
TEST(WideArithmetic, PortableAndNativeFormsAgree) {
  std::mt19937_64 bits(7u);
  for (int i = 0; i < 200000; ++i) {
    // Factors with varied lengths and runs of ones, divisors normalised as the type's are.
    const std::uint64_t a = bits() >> (bits() % 64), b = bits() | ((std::uint64_t{1} << (bits() % 64)) - 1);
    ASSERT_EQ(wide_detail::portable::multiply(a, b), wide_detail::native::multiply(a, b)) << a << ' ' << b;
    const std::uint64_t d = (bits() >> (bits() % 8)) | top;
    const u128 n{bits() % d, (i % 3 == 0) ? all_ones : bits()};
    const auto portable = wide_detail::portable::divide(n, d);
    const auto native = wide_detail::native::divide(n, d);
    ASSERT_EQ(portable.quotient, native.quotient) << n.high << ' ' << n.low << " / " << d;
    ASSERT_EQ(portable.remainder, native.remainder) << n.high << ' ' << n.low << " / " << d;
  }
}
#endif

// --- division through a reciprocal --------------------------------------------------------

// A divisor's reciprocal is floor((2^128 - 1) / d) - 2^64: checked at the ends of its range and
// against the division it stands for.
TEST(WideArithmetic, ReciprocalOfADivisor) {
  EXPECT_EQ(wide_detail::portable::reciprocal_of(top), all_ones);          // 2^63: 2^65 - 1 - 2^64
  EXPECT_EQ(wide_detail::portable::reciprocal_of(all_ones), 1u);           // 2^64 - 1: 2^64 + 1 - 2^64
  EXPECT_EQ(wide_detail::portable::reciprocal_of(top | 1), all_ones - 3);  // 2^63 + 1
  EXPECT_EQ(wide_detail::portable::reciprocal_of(0xa000000000000000u), 0x9999999999999999u);  // 10
  std::mt19937_64 bits(11u);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t d = bits() | top;
    const std::uint64_t v = wide_detail::portable::reciprocal_of(d);
    // v is the largest value with (2^64 + v) * d below 2^128: that product does not wrap modulo
    // 2^128, and one more d makes it wrap.
    const u128 v_times_d = wide_detail::portable::multiply(v, d);
    const u128 product = add(v_times_d, u128{d, 0});
    ASSERT_FALSE(wide_detail::is_below(product, v_times_d)) << std::hex << d;
    ASSERT_TRUE(wide_detail::is_below(add(product, u128{0, d}), product)) << std::hex << d;
#if TORNEVIX_HAVE_NATIVE_U128
    ASSERT_EQ(wide_detail::native::reciprocal_of(d), v) << std::hex << d;
#endif
  }
}

// Quotient and remainder through the reciprocal are those of the division, for both forms: at the
// largest quotient, the smallest and largest divisors, remainders next to 0 and to d, and where the
// quotient estimate needs each of its two corrections.
TEST(WideArithmetic, DivisionByReciprocalIsExact) {
  const auto check = [](u128 n, std::uint64_t d) {
    const wide_detail::u64_division expected = wide_detail::portable::divide(n, d);
    const wide_detail::u64_division portable =
        wide_detail::portable::divide_by_reciprocal(n, d, wide_detail::portable::reciprocal_of(d));
    ASSERT_EQ(portable.quotient, expected.quotient) << std::hex << n.high << ' ' << n.low << " / " << d;
    ASSERT_EQ(portable.remainder, expected.remainder) << std::hex << n.high << ' ' << n.low << " / " << d;
#if TORNEVIX_HAVE_NATIVE_U128
    const wide_detail::u64_division native =
        wide_detail::native::divide_by_reciprocal(n, d, wide_detail::native::reciprocal_of(d));
    ASSERT_EQ(native.quotient, expected.quotient) << std::hex << n.high << ' ' << n.low << " / " << d;
    ASSERT_EQ(native.remainder, expected.remainder) << std::hex << n.high << ' ' << n.low << " / " << d;
#endif
  };
  for (const std::uint64_t d : {top, top | 1, all_ones, all_ones - 1, 0xa000000000000000u, 0xde0b6b3a76400000u,
                                0x8ac7230489e80000u, 0xcd100d8fdaf0105bu}) {
    check({0, 0}, d);
    check({0, d - 1}, d);
    check({0, all_ones}, d);
    check({d - 1, all_ones}, d);  // the largest quotient
    check({d - 1, 0}, d);
    check({d >> 1, d << 63}, d);
    check({1, 0}, d);
    for (std::uint64_t q : {std::uint64_t{1}, top, all_ones, top - 1, 0x123456789abcdefu}) {
      // n = q * d + r for r = 0, 1, d - 1, d / 2: remainders at both ends.
      const u128 product = wide_detail::portable::multiply(q, d);
      for (std::uint64_t r : {std::uint64_t{0}, std::uint64_t{1}, d - 1, d / 2, d / 2 + 1})
        check(add(product, u128{0, r}), d);
    }
  }
  std::mt19937_64 bits(13u);
  for (int i = 0; i < 300000; ++i) {
    const std::uint64_t d = (bits() >> (bits() % 8)) | top | ((i % 5 == 0) ? all_ones >> (bits() % 64) : 0);
    check({bits() % d, (i % 3 == 0) ? all_ones : bits()}, d);
  }
}

// --- conversions in and out ---------------------------------------------------------------

TEST(WideFloat, FromIntegerAndSingleAreExact) {
  expect_wide(wide_from_integer(0, true), {true, 0, 0}, "-0");
  expect_wide(wide_from_integer(1), {false, -63, top}, "1");
  expect_wide(wide_from_integer(all_ones), {false, 0, all_ones}, "2^64-1");
  expect_wide(wide_from_integer(10, true), {true, -60, 0xa000000000000000u}, "-10");
  expect_wide(wide_from_single(1.0f), {false, -63, top}, "1f");
  expect_wide(wide_from_single(-0.0f), {true, 0, 0}, "-0f");
  expect_wide(wide_from_single(std::numeric_limits<float>::max()), {false, 64, 0xffffff0000000000u}, "max");
  expect_wide(wide_from_single(std::numeric_limits<float>::denorm_min()), {false, -212, top}, "2^-149");
  expect_wide(wide_from_single(std::bit_cast<float>(0x007fffffu)), {false, -190, 0xfffffe0000000000u},
              "largest subnormal");
  expect_wide(wide_from_single(std::numeric_limits<float>::min()), {false, -189, top}, "2^-126");
}

struct single_case {
  wide_float value;
  std::uint32_t bits;
  bool overflow;
};

TEST(WideFloat, ToSingleRoundsOnceToNearestEven) {
  for (const single_case& c : std::initializer_list<single_case>{
           {{false, 0, 0}, 0x00000000u, false},
           {{true, 0, 0}, 0x80000000u, false},
           {{true, -63, 0xc000000000000000u}, 0xbfc00000u, false},   // -1.5
           {{false, -63, 0x8000008000000000u}, 0x3f800000u, false},  // 1 + 2^-24: tie, even
           {{false, -63, 0x8000018000000000u}, 0x3f800002u, false},  // 1 + 3*2^-24: tie, up
           {{false, -63, 0x8000008000000001u}, 0x3f800001u, false},  // just above the tie
           {{false, -63, 0x800000ffffffffffu}, 0x3f800001u, false},
           {{false, -63, 0xffffff8000000000u}, 0x40000000u, false},  // carries to 2
           // The overflow threshold 2^128 - 2^103 lies halfway between the largest single and 2^128.
           {{false, 64, 0xffffff0000000000u}, 0x7f7fffffu, false},
           {{false, 64, 0xffffff7fffffffffu}, 0x7f7fffffu, false},
           {{false, 64, 0xffffff8000000000u}, 0x7f800000u, true},
           {{true, 64, 0xffffff8000000000u}, 0xff800000u, true},
           {{false, 65, top}, 0x7f800000u, true},
           {{false, 1000, top}, 0x7f800000u, true},
       }) {
    const single_rounding got = wide_to_single(c.value);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), c.bits)
        << std::hex << c.value.significand << std::dec << " * 2^" << c.value.exponent;
    EXPECT_EQ(got.overflow, c.overflow)
        << std::hex << c.value.significand << std::dec << " * 2^" << c.value.exponent;
  }
}

TEST(WideFloat, ToSingleBelowTheNormalRangeGivesMultiplesOfTheSmallestSubnormal) {
  for (const single_case& c : std::initializer_list<single_case>{
           {{false, -212, top}, 0x00000001u, false},                  // 2^-149
           {{false, -213, top}, 0x00000000u, false},                  // 2^-150: tie, to zero
           {{true, -213, top}, 0x80000000u, false},                   // keeps its sign
           {{false, -213, top | 1}, 0x00000001u, false},              // just above 2^-150
           {{false, -214, all_ones}, 0x00000000u, false},             // just below 2^-150
           {{false, -212, 0xc000000000000000u}, 0x00000002u, false},  // 1.5 units: tie, up to 2
           {{false, -211, 0xa000000000000000u}, 0x00000002u, false},  // 2.5 units: tie, down to 2
           {{false, -190, 0xffffff0000000000u}, 0x00800000u, false},  // tie below 2^-126: up to it
           {{false, -190, 0xfffffeffffffffffu}, 0x007fffffu, false},
           {{false, -189, top}, 0x00800000u, false},                  // 2^-126
           {{false, -190, 0x80000123456789abu}, 0x00400001u, false},  // 2^22 + 0.57 units
           {{false, -100000, top}, 0x00000000u, false},
       }) {
    const single_rounding got = wide_to_single(c.value);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), c.bits)
        << std::hex << c.value.significand << std::dec << " * 2^" << c.value.exponent;
    EXPECT_FALSE(got.overflow);
  }
}

// The inline rounding for values known to round to a normal single gives wide_to_single's bits:
// ties of the 24-bit rounding both ways, just beside them, the carry into the next binade and out
// of the normal range's ends (2^-126 and 2^127).
TEST(WideFloat, NormalSingleBitsAreThoseOfToSingle) {
  const auto check = [](wide_float a) {
    const single_rounding expected = wide_to_single(a);
    ASSERT_FALSE(expected.overflow);
    EXPECT_EQ(wide_detail::normal_single_bits(a), std::bit_cast<std::uint32_t>(expected.value))
        << std::hex << a.significand << std::dec << " * 2^" << a.exponent << (a.negative ? " negative" : "");
  };
  constexpr std::uint64_t half = std::uint64_t{1} << 39;
  for (const std::uint64_t significand :
       {top, top | half, top | (3 * half), top | half | 1, top | (half - 1), all_ones, all_ones - (half - 1),
        all_ones - half, 0xffffff0000000000u, 0xfffffe8000000000u, 0x8000018000000000u, 0x800000ffffffffffu}) {
    for (const std::int32_t exponent : {-189, -188, -100, -63, 0, 62, 63}) {
      check({false, exponent, significand});
      check({true, exponent, significand});
    }
  }
  std::mt19937_64 bits(19u);
  for (int i = 0; i < 100000; ++i)
    check({(i & 1) != 0, static_cast<std::int32_t>(bits() % 253) - 189, bits() | top});
}

TEST(WideFloat, SinglesSurviveTheRoundTrip) {
  for (std::uint32_t bits : {0x00000001u, 0x00012345u, 0x007fffffu, 0x00800000u, 0x3dcccccdu, 0x3f800000u,
                             0x4b7fffffu, 0x7f7fffffu, 0x80000001u, 0xc2f6e979u, 0xff7fffffu}) {
    const float x = std::bit_cast<float>(bits);
    const single_rounding back = wide_to_single(wide_from_single(x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.value), bits);
    EXPECT_FALSE(back.overflow);
  }
}

// --- multiplication and division ----------------------------------------------------------

struct operation_case {
  std::uint64_t a, b;
  wide_float expected;
};

TEST(WideFloat, MultiplyRoundsTheExactProductOnce) {
  for (const operation_case& c : std::initializer_list<operation_case>{
           {274177u, 67280421310721u, {false, 1, top}},                                     // 2^64+1: tie, even
           {3u, 0x5555555555555559u, {false, 1, top | 6}},                                  // 2^64+11: tie, up
           {3u, 0x5555555555555557u, {false, 1, top | 2}},                                  // 2^64+5: tie, even
           {5u, 7378697629483820647u, {false, 2, top | 1}},                                 // 2^65+3: above half
           {31u, 1190112520884487201u, {false, 2, top}},                                    // 2^65-1: carries
           {all_ones, all_ones, {false, 64, all_ones - 1}},                                 // 2^128-2^65+1
           {0xffffffffu, 0x100000001u, {false, 0, all_ones}},                               // exact
           {1000000000000000000u, 1000000000000000000u, {false, 56, 0xc097ce7bc90715b3u}},  // 10^36
       }) {
    expect_wide(wide_multiply(wide_from_integer(c.a), wide_from_integer(c.b)), c.expected, "product");
    expect_wide(wide_multiply(wide_from_integer(c.b, true), wide_from_integer(c.a)),
                {true, c.expected.exponent, c.expected.significand}, "negative product");
  }
  expect_wide(wide_multiply(wide_from_integer(0, true), wide_from_integer(5)), {true, 0, 0}, "-0 * 5");
  expect_wide(wide_multiply(wide_from_integer(0, true), wide_from_integer(5, true)), {false, 0, 0}, "-0 * -5");
}

TEST(WideFloat, DivideRoundsTheExactQuotientOnce) {
  for (const operation_case& c : std::initializer_list<operation_case>{
           {1u, 3u, {false, -65, 0xaaaaaaaaaaaaaaabu}},
           {2u, 3u, {false, -64, 0xaaaaaaaaaaaaaaabu}},
           {1u, 10u, {false, -67, 0xcccccccccccccccdu}},
           {7u, 7u, {false, -63, top}},
           {all_ones - 1, all_ones, {false, -64, all_ones}},
           {1u, all_ones, {false, -127, top | 1}},
           {1000000000000000000u, 3u, {false, -5, 0x94079cd1a42aaaabu}},
           {all_ones, top | 1, {false, -63, all_ones - 2}},
       }) {
    expect_wide(wide_divide(wide_from_integer(c.a), wide_from_integer(c.b)), c.expected, "quotient");
    expect_wide(wide_divide(wide_from_integer(c.a, true), wide_from_integer(c.b)),
                {true, c.expected.exponent, c.expected.significand}, "negative quotient");
  }
  expect_wide(wide_divide(wide_from_integer(0), wide_from_integer(5, true)), {true, 0, 0}, "0 / -5");
}

// The wide quotient through the reciprocal rounds as wide_divide does; it decides the rounding on
// the remainder of the one quotient word instead of forming a second word.
TEST(WideFloat, DivideByReciprocalGivesWideDivide) {
  const auto check = [](wide_float a, wide_float b) {
    const wide_float expected = wide_divide(a, b);
    expect_wide(
        wide_detail::divide_nonzero_by_reciprocal(a, b, wide_detail::chosen::reciprocal_of(b.significand)),
        expected, "quotient by reciprocal");
  };
  struct pair {
    std::uint64_t a, b;
  };
  for (const pair& c : std::initializer_list<pair>{{1u, 3u},
                                                   {2u, 3u},
                                                   {1u, 10u},
                                                   {7u, 7u},
                                                   {all_ones - 1, all_ones},
                                                   {1u, all_ones},
                                                   {all_ones, 1u},
                                                   {all_ones, top},
                                                   {top, all_ones},
                                                   {1000000000000000000u, 3u},
                                                   {all_ones, top | 1},
                                                   {top | 1, top},
                                                   {123456789012345678u, 1000000000000000000u},
                                                   {999999999999999999u, 1000000000000000000u},
                                                   {1u, 1000000000000000000u},
                                                   {3u, 1000u}}) {
    check(wide_from_integer(c.a), wide_from_integer(c.b));
    check(wide_from_integer(c.a, true), wide_from_integer(c.b));
    check(wide_from_integer(c.b), wide_from_integer(c.a, true));
  }
  std::mt19937_64 bits(17u);
  for (int i = 0; i < 300000; ++i) {
    const std::uint64_t a = bits() >> (bits() % 64) | 1u;
    const std::uint64_t b =
        (i % 4 == 0) ? wide_integer_magnitude(exact_power_of_ten(static_cast<std::int32_t>(bits() % 19)))
                     : bits() >> (bits() % 64) | 1u;
    check(wide_scale(wide_from_integer(a, (i & 1) != 0), static_cast<std::int32_t>(bits() % 200) - 100),
          wide_scale(wide_from_integer(b), static_cast<std::int32_t>(bits() % 200) - 100));
  }
}

TEST(WideFloat, ScaleMovesOnlyTheExponent) {
  expect_wide(wide_scale(wide_from_integer(3), 1000), {false, 1000 - 62, 0xc000000000000000u}, "3 * 2^1000");
  expect_wide(wide_scale(wide_from_integer(0, true), 1000), {true, 0, 0}, "-0 * 2^1000");
}

// --- comparison and whole numbers ---------------------------------------------------------

TEST(WideFloat, CompareOrdersBySignExponentAndSignificand) {
  struct compare_case {
    wide_float a, b;
    int order;
  };
  const wide_float one = wide_from_integer(1), two = wide_from_integer(2), three = wide_from_integer(3);
  const wide_float minus_one = wide_from_integer(1, true), minus_two = wide_from_integer(2, true);
  const wide_float zero = wide_from_integer(0), minus_zero = wide_from_integer(0, true);
  for (const compare_case& c : std::initializer_list<compare_case>{
           {zero, minus_zero, 0},
           {one, one, 0},
           {one, two, -1},   // exponents differ
           {three, two, 1},  // same exponent, significands differ
           {minus_one, minus_two, 1},
           {minus_two, one, -1},
           {minus_zero, minus_one, 1},
           {zero, one, -1},
           {wide_from_single(1e-45f), zero, 1},
       }) {
    EXPECT_EQ(wide_compare(c.a, c.b), c.order) << std::hex << c.a.significand << " vs " << c.b.significand;
    EXPECT_EQ(wide_compare(c.b, c.a), -c.order) << std::hex << c.b.significand << " vs " << c.a.significand;
  }
}

TEST(WideFloat, RoundToIntegerGoesToNearestWithTiesToEven) {
  struct integer_case {
    wide_float value;
    wide_float expected;
  };
  for (const integer_case& c : std::initializer_list<integer_case>{
           {wide_from_single(2.5f), wide_from_integer(2)},
           {wide_from_single(3.5f), wide_from_integer(4)},
           {wide_from_single(-2.5f), wide_from_integer(2, true)},
           {wide_from_single(0.5f), wide_from_integer(0)},
           {wide_from_single(-0.5f), wide_from_integer(0, true)},  // a negative value rounds to -0
           {wide_from_single(0.49999997f), wide_from_integer(0)},
           {wide_from_single(1.5f), wide_from_integer(2)},
           {wide_from_single(2.5000002f), wide_from_integer(3)},
           {{false, -1, top | 1}, wide_from_integer(top >> 1)},        // 2^62 + 0.5: tie, even
           {{false, -1, top | 3}, wide_from_integer((top >> 1) + 2)},  // 2^62 + 1.5: tie, up
           {{false, -1, all_ones}, wide_from_integer(top)},            // 2^63 - 0.5: carries
           {{false, -200, top}, wide_from_integer(0)},
           {{true, 10, top}, {true, 10, top}},  // already whole
       }) {
    expect_wide(wide_round_to_integer(c.value), c.expected, "rounded");
  }
}

TEST(WideFloat, WholeNumbersAndTheirMagnitudes) {
  EXPECT_TRUE(wide_is_integer(wide_from_integer(0)));
  EXPECT_TRUE(wide_is_integer(wide_from_integer(1000000000000000000u)));
  EXPECT_TRUE(wide_is_integer({false, 5, top}));
  EXPECT_FALSE(wide_is_integer(wide_from_single(0.5f)));
  EXPECT_FALSE(wide_is_integer(wide_from_single(3.25f)));
  EXPECT_FALSE(wide_is_integer({false, -64, top}));
  EXPECT_FALSE(wide_is_integer({false, -1, all_ones}));

  EXPECT_EQ(wide_integer_magnitude(wide_from_integer(0, true)), 0u);
  EXPECT_EQ(wide_integer_magnitude(wide_from_integer(1)), 1u);
  EXPECT_EQ(wide_integer_magnitude(wide_from_integer(123456789012345678u, true)), 123456789012345678u);
  EXPECT_EQ(wide_integer_magnitude(wide_from_integer(all_ones)), all_ones);
}

// --- powers of ten ------------------------------------------------------------------------

TEST(PowerOfTen, TheTableIsExact) {
  std::uint64_t power = 1;
  for (std::int32_t k = 0; k <= 18; ++k, power *= 10) {
    const power_of_ten_form form = power_of_ten(k);
    expect_wide(form.m, wide_from_integer(power), "table power");
    EXPECT_EQ(form.whole, 0) << k;
    expect_wide(exact_power_of_ten(k), wide_from_integer(power), "exact power");
  }
}

TEST(PowerOfTen, HalfPowerOfTwoIsTheNearestSixtyFourBitValue) {
  struct half_case {
    std::uint64_t fraction;  // f * 2^64
    wide_float expected;     // 2^(f/2)
  };
  for (const half_case& c : std::initializer_list<half_case>{
           {0u, {false, -63, top}},
           {1u, {false, -63, top}},
           {top, {false, -63, 0x9837f0518db8a96fu}},       // 2^(1/4)
           {all_ones, {false, -63, 0xb504f333f9de6484u}},  // just below the square root of 2
           {0x123456789abcdef0u, {false, -63, 0x83319bd34b0dee1fu}},
       })
    expect_wide(wide_detail::two_to_half_fraction(c.fraction), c.expected, "2^(f/2)");
}

// The table powers, inline, are 10^k exactly, each with the reciprocal of its significand.
TEST(PowerOfTen, TablePowersCarryTheirReciprocals) {
  for (std::int32_t k = 0; k <= 18; ++k) {
    const wide_detail::table_power_of_ten& power = wide_detail::table_powers.by_power[k];
    expect_wide(power.value, exact_power_of_ten(k), "table power");
    EXPECT_EQ(power.reciprocal, wide_detail::portable::reciprocal_of(power.value.significand)) << k;
  }
}

// The kept powers, formed by the compiler, are what the method gives when run now, for every k
// kept (both forms of the 128-bit arithmetic run it the same way: the suite runs on each).
TEST(PowerOfTen, KeptPowersAreTheMethodsValues) {
  for (std::int32_t k = lowest_kept_power_of_ten; k <= highest_kept_power_of_ten; ++k) {
    const power_of_ten_divisor& kept = kept_power_of_ten(k);
    volatile std::int32_t at_run_time = k;  // not folded by the compiler
    const power_of_ten_form formed = k >= 0 && k <= 18 ? power_of_ten_form{exact_power_of_ten(k), 0}
                                                       : wide_detail::power_of_ten_by_method(at_run_time);
    expect_wide(kept.power.m, formed.m, "kept m");
    EXPECT_EQ(kept.power.whole, formed.whole) << k;
    EXPECT_EQ(kept.reciprocal, wide_detail::portable::reciprocal_of(formed.m.significand)) << k;
    expect_wide(power_of_ten(k).m, formed.m, "power_of_ten");
  }
  // Outside the kept range the method runs on each call, to the same rule.
  expect_wide(power_of_ten(-65).m, wide_detail::power_of_ten_by_method(-65).m, "k = -65");
  expect_wide(power_of_ten(331).m, wide_detail::power_of_ten_by_method(331).m, "k = 331");
}

// Beyond the table, 10^k is what the power-of-two method gives, which is not the nearest value:
// the rounding of k*log2(10) alone moves it by tens of units of the last place for larger k.
TEST(PowerOfTen, BeyondTheTableThePowerOfTwoMethodDecides) {
  struct method_case {
    std::int32_t k;
    wide_float m;
    std::int32_t whole;
  };
  for (const method_case& c : std::initializer_list<method_case>{
           {19, {false, -63, 0x8ac7230489e80000u}, 63},  // happens to be exact
           {20, {false, -63, 0xad78ebc5ac620005u}, 66},  // 5 units above the nearest
           {38, {false, -63, 0x96769950b50d88f6u}, 126},
           {45, {false, -63, 0xb35dbf821ae4f3a6u}, 149},
           {100, {false, -63, 0x924d692ca61be6d2u}, 332},  // 134 units below the nearest
           {306, {false, -63, 0xb6472e511c814736u}, 1016},
           {-1, {false, -63, 0xccccccccccccccceu}, -4},
           {-19, {false, -63, 0xec1e4a7db69561a4u}, -64},
           {-23, {false, -63, 0xc16d9a0095928a19u}, -77},
           {-60, {false, -63, 0xcdb02555653131efu}, -200},
       }) {
    const power_of_ten_form form = power_of_ten(c.k);
    expect_wide(form.m, c.m, "m");
    EXPECT_EQ(form.whole, c.whole) << c.k;
  }
}

}  // namespace
}  // namespace tornevix
