// Numeric field decoding and the conversion of a number to a text position. Expected values are
// the exact bits of the single-precision number stored.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "numbers/decoding.hpp"
#include "numbers/u128_arithmetic.hpp"
#include "numbers/wide_float.hpp"
#include "support/wide_float_reference.hpp"

namespace tornevix {
namespace {

using namespace std::string_view_literals;
using wide_detail::u128;

struct decode_case {
  std::string_view text;
  std::uint32_t bits;
};

constexpr std::uint32_t positive_zero = 0x00000000u;
constexpr std::uint32_t negative_zero = 0x80000000u;

std::uint32_t decoded_bits(std::string_view text) {
  const decoded_number decoded = decode_number_checked(text);
  EXPECT_FALSE(decoded.overflow) << "text '" << text << "'";
  return std::bit_cast<std::uint32_t>(decoded.value);
}

void expect_decodes(std::initializer_list<decode_case> cases) {
  for (const decode_case& c : cases) EXPECT_EQ(decoded_bits(c.text), c.bits) << "text '" << c.text << "'";
}

TEST(NumericDecoding, PlainDecimalNumbers) {
  expect_decodes({
      {"2345.6", 0x4512999au},
      {"-.5", 0xbf000000u},
      {"+.5", 0x3f000000u},
      {"5.", 0x40a00000u},
      {"0.1", 0x3dcccccdu},
      {"123456789", 0x4ceb79a3u},
      {"12345678", 0x4b3c614eu},
      {"16777217", 0x4b800000u},  // tie, to even
      {"3.14159265358979", 0x40490fdbu},
      {"000000000000000001", 0x3f800000u},  // 18 digits
      {"123456789012345678E-18", 0x3dfcd6eau},
  });
}

TEST(NumericDecoding, WhiteSpaceIsBlankTabAndLineFeedOnly) {
  expect_decodes({
      {"  2345.6  1.234  0.5", 0x4512999au},
      {"\t7", 0x40e00000u},
      {"\n7", 0x40e00000u},
      {" \t\n 7", 0x40e00000u},
      {"\r7", positive_zero},
      {"\f7", positive_zero},
      {"\v7", positive_zero},
      {"\0"
       "7"sv,
       positive_zero},
      {"", positive_zero},
      {"   ", positive_zero},
      {"\t\n", positive_zero},
  });
}

TEST(NumericDecoding, TheNumberEndsAtTheFirstCharacterOutsideItsForm) {
  expect_decodes({
      {"12 34", 0x41400000u},
      {"12,5", 0x41400000u},
      {"1.2.3", 0x3f99999au},
      {"1.5 E3", 0x3fc00000u},
      {"1.5E3XYZ", 0x44bb8000u},
      {"7%", 0x40e00000u},
      {"7&H10", 0x40e00000u},
  });
}

// Under comma locales a comma stands where the point would; it is read exactly as the point is,
// and only one of the two marks is taken.
TEST(NumericDecoding, ACommaIsTheDecimalPointWhenCommasAreAccepted) {
  const struct {
    std::string_view with_comma, with_point;
  } pairs[] = {{"68,02", "68.02"},
               {"0,00001", "0.00001"},
               {"-,5", "-.5"},
               {"5,", "5."},
               {"3,2145E-02", "3.2145E-02"},
               {"1,2,3", "1.2"},
               {"1,2.3", "1.2"},
               {"1.2,3", "1.2"},
               {"  1000,00  2074", "1000.00"},
               {",", "."},
               {"2,1034-3", "2.1034"}};
  for (const auto& pair : pairs) {
    const float with_comma = decode_number_checked(pair.with_comma, accepted_decimal_marks::point_or_comma).value;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(with_comma), decoded_bits(pair.with_point)) << pair.with_comma;
  }
  EXPECT_EQ(decoded_bits("68,02"), 0x42880000u);  // without the option the comma ends the number
}

TEST(NumericDecoding, TextWithoutDigitsGivesPositiveZero) {
  expect_decodes({
      {"ABC", positive_zero},
      {".", positive_zero},
      {"-", positive_zero},
      {"+", positive_zero},
      {"+-5", positive_zero},
      {"- 5", positive_zero},
      {"-.E5", positive_zero},
      {"E5", positive_zero},
  });
}

TEST(NumericDecoding, MoreThanEighteenDigitsGivePositiveZero) {
  expect_decodes({
      {"0000000000000000001", positive_zero},
      {"1234567890123456789", positive_zero},
      {"1.000000000000000000", positive_zero},
      {"-1.000000000000000000", positive_zero},
      {"0.623705059289932251", positive_zero},  // the leading zero is a digit too
  });
}

// --- mantissas of 19 digits or more, read as the number they are (the file mode's rule) -------

struct long_case {
  std::string text;
  std::uint32_t bits;  // the exact decimal value rounded once to single (in rational arithmetic)
};

constexpr std::uint32_t overflow_bits = 0x7f800000u;  // stands for "the overflow flag is set"

std::uint32_t long_decoded_bits(std::string_view text,
                                accepted_decimal_marks marks = accepted_decimal_marks::point) {
  const decoded_number decoded = decode_number_checked(text, marks, long_mantissas::read_as_their_value);
  if (decoded.overflow) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(decoded.value), positive_zero) << text;
    return overflow_bits;
  }
  return std::bit_cast<std::uint32_t>(decoded.value);
}

// A text of `count` zeros.
std::string zeros(std::size_t count) { return std::string(count, '0'); }

TEST(NumericDecodingLongMantissas, AreReadAsTheNearestSingleToTheirExactValue) {
  const std::string one_past_half =
      "1.000000059604644775390625" + zeros(150) + "1";  // 1 + 2^-24, a tie, and a bit
  const std::string one_short_of_half = "1.000000059604644775390624" + std::string(150, '9');
  const std::string half_smallest =  // 2^-150, halfway between 0 and the smallest subnormal
      "0."
      "000000000000000000000000000000000000000000000700649232162408535461864791644958065640130970938257885878534"
      "141944895541342930300743319094181060791015625";
  const std::string many_digits_tie = "16777217." + zeros(200);              // 2^24 + 1, to even
  const std::string many_digits_above_tie = "16777217." + zeros(200) + "1";  // beyond the 120 kept digits
  const std::string tiny = "0." + zeros(400) + "5";                          // 5e-401
  const std::string huge = '1' + zeros(999) + "E-300";                       // 1e699
  const long_case cases[] = {
      {"1234567890123456789", 0x5d891088u},   // 19 digits
      {"12345678901234567890", 0x5f2b54aau},  // 20
      {"99999999999999999999", 0x60ad78ecu},
      {"0.000000000000000000000000000000000000001", 0x000ae398u},  // 40 digits: 1e-39, subnormal
      {"0000000000000000001", 0x3f800000u},                        // leading zeros do not count
      {"0000000000000000001.5", 0x3fc00000u},
      {"-0000000000000000000070", 0xc28c0000u},
      {"+0000000000000000000070", 0x428c0000u},
      {"0.0000000000000000012", 0x21b116b8u},
      {"0.623705059289932251", 0x3f1fab23u},  // correctly rounded, not twice (18 digits give 0x3f1fab22)
      {"3.14159265358979323846", 0x40490fdbu},
      {"1234567890123456789E-10", 0x4ceb79a3u},
      {"-1234567890123456789d-10", 0xcceb79a3u},
      {"1234567890123456789e+19", 0x7d149b0fu},
      {"9999999999999999999E-19", 0x3f800000u},
      {"  1234567890123456789 7", 0x5d891088u},  // the number ends where its form does
      {"1234567890123456789.5.5", 0x5d891088u},
      {"16777217.00000000000", 0x4b800000u},  // halfway: to even
      {"16777217.00000000001", 0x4b800001u},
      {"16777216.99999999999", 0x4b800000u},
      {many_digits_tie, 0x4b800000u},
      {many_digits_above_tie, 0x4b800001u},
      {"1.000000059604644775390625", 0x3f800000u},
      {one_past_half, 0x3f800001u},
      {one_short_of_half, 0x3f800000u},
      {half_smallest, positive_zero},
      {half_smallest + "1", 0x00000001u},
      {"0.0000000000000000000000000000000000000000000014012984643248170709", 0x00000001u},
      {tiny, positive_zero},
      {"-" + tiny, negative_zero},
      {"0.000000000000000000000", positive_zero},
      {"-0000000000000000000.0", negative_zero},
      {"3.402823466385288598E38", 0x7f7fffffu},                    // the largest single
      {"340282356779733661637539395458142568447", 0x7f7fffffu},    // just below 2^128 - 2^103
      {"340282356779733661637539395458142568448", overflow_bits},  // halfway to 2^128: overflows
      {"-3.402823669209384635E38", overflow_bits},
      {"1234567890123456789012345678901234567890", overflow_bits},  // 40 digits, 1.2e39
      {huge, overflow_bits},
      {"1234567890123456789E", positive_zero},  // the exponent part keeps its rules
      {"1234567890123456789E+", positive_zero},
      {"1234567890123456789E400", positive_zero},
  };
  for (const long_case& c : cases)
    EXPECT_EQ(long_decoded_bits(c.text), c.bits) << "text '" << c.text.substr(0, 60) << "'";
}

TEST(NumericDecodingLongMantissas, ACommaIsTheMarkWhereCommasAreAccepted) {
  EXPECT_EQ(long_decoded_bits("0,623705059289932251", accepted_decimal_marks::point_or_comma), 0x3f1fab23u);
  EXPECT_EQ(long_decoded_bits("16777217,00000000001", accepted_decimal_marks::point_or_comma), 0x4b800001u);
  EXPECT_EQ(long_decoded_bits("0,623705059289932251"), positive_zero);  // "0": the comma ends it
}

// Under the classic rule (the default) every such field stays +0, overflow or not.
TEST(NumericDecodingLongMantissas, AreZeroUnderTheClassicRule) {
  for (const std::string_view text : {"1234567890123456789", "0.623705059289932251", "-0000000000000000000070",
                                      "1234567890123456789012345678901234567890", "16777217.00000000001"}) {
    for (const decoded_number decoded :
         {decode_number_checked(text),
          decode_number_checked(text, accepted_decimal_marks::point_or_comma, long_mantissas::read_as_zero)}) {
      EXPECT_FALSE(decoded.overflow) << text;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(decoded.value), positive_zero) << text;
    }
  }
}

// A field of 19 to 300 digits, some leading zeros, a point anywhere among them, a sign and an
// exponent part or not.
std::string random_long_field(std::mt19937_64& random, bool very_long) {
  const std::size_t count = 19 + random() % (very_long ? 282 : 20);
  const std::size_t leading_zeros = random() % 4 == 0 ? random() % count : 0;
  std::string digits;
  for (std::size_t d = 0; d < count; ++d)
    digits += d < leading_zeros ? '0' : static_cast<char>('0' + random() % 10);
  const std::size_t point = random() % (count + 1);
  std::string field = random() % 2 == 0 ? "-" : "";
  field += digits.substr(0, point);
  field += '.';
  field += digits.substr(point);
  if (random() % 2 == 0) field += 'E' + std::to_string(static_cast<int>(random() % 101) - 50);
  return field;
}

// What std::from_chars reads the field as (it reads every digit): the single's bits, or an
// overflow where it is out of range above, a zero of the field's sign where below.
std::uint32_t bits_by_from_chars(const std::string& field) {
  float value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  EXPECT_EQ(end, field.data() + field.size()) << field;
  if (error != std::errc::result_out_of_range) return std::bit_cast<std::uint32_t>(value);
  if (std::fabs(std::strtod(field.c_str(), nullptr)) > 1) return overflow_bits;
  return field[0] == '-' ? negative_zero : positive_zero;
}

TEST(NumericDecodingLongMantissas, RandomFieldsGiveWhatEveryDigitSays) {
  std::mt19937_64 random(2021u);
  for (int i = 0; i < 20000; ++i) {
    const std::string field = random_long_field(random, i % 10 == 0);
    EXPECT_EQ(long_decoded_bits(field), bits_by_from_chars(field)) << field;
  }
}

TEST(NumericDecoding, ExponentLettersAndSigns) {
  expect_decodes({
      {"1.5E3", 0x44bb8000u},
      {"1.5e3", 0x44bb8000u},
      {"1.5D3", 0x44bb8000u},
      {"1.5d+3", 0x44bb8000u},
      {"15E2", 0x44bb8000u},
      {"15000E-1", 0x44bb8000u},
      {"1e-5", 0x3727c5acu},
      {"1E0000000000000000000005", 0x47c35000u},  // leading zeros of the exponent are harmless
  });
}

TEST(NumericDecoding, AnExponentLetterWithoutDigitsSpoilsTheNumber) {
  expect_decodes({
      {"1.5E 3", positive_zero},
      {"1E", positive_zero},
      {"1E+", positive_zero},
      {"1.5E+", positive_zero},
      {"2D-", positive_zero},
      {"12DEG", positive_zero},
      {"5EXAMPLE", positive_zero},
      {"-0E", positive_zero},
  });
}

TEST(NumericDecoding, DecimalExponentOutsideItsRangeGivesPositiveZero) {
  expect_decodes({
      {"1E307", positive_zero},
      {"1E325", positive_zero},
      {"1E-307", positive_zero},
      {"1E324", positive_zero},    // exponent digits accepted, n too large
      {"-5E-400", positive_zero},  // exponent digits beyond 324
      {"100000000000000000E-324", positive_zero},
      {"-0E400", positive_zero},
  });
}

TEST(NumericDecoding, ZerosKeepTheirSign) {
  expect_decodes({
      {"0", positive_zero},
      {"+0", positive_zero},
      {"0.0", positive_zero},
      {"0E5", positive_zero},
      {"-0", negative_zero},
      {"-0.000", negative_zero},
      {"-0E5", negative_zero},
      {"-.0E-300", negative_zero},
  });
}

TEST(NumericDecoding, LargeAndSmallMagnitudes) {
  expect_decodes({
      {"1E38", 0x7e967699u},
      {"3.4028235E38", 0x7f7fffffu},
      {"3.40282356E38", 0x7f7fffffu},
      {"340282356779733661E21", 0x7f7fffffu},  // just below the overflow threshold
      {"-3.4028235E38", 0xff7fffffu},
      {"1E19", 0x5f0ac723u},  // first power beyond the table
      {"1E-19", 0x1fec1e4au},
      {"9.87654321E-30", 0x0f4851f2u},
      {"1.17549435E-38", 0x00800000u},  // smallest normal
      {"1.1754942E-38", 0x007fffffu},   // largest subnormal
      {"1E-40", 0x000116c2u},
      {"7E-44", 0x00000032u},
      {"1E-45", 0x00000001u},
      {"-1E-45", 0x80000001u},
      {"1E-46", positive_zero},
      {"-1E-46", negative_zero},
  });
}

// The value is rounded first to the 64-bit intermediate, then to single. These texts lie within
// 2^-65 of a point halfway between two singles, so the first rounding lands on that point and the
// tie goes to even, not to the nearer single.
TEST(NumericDecoding, RoundsTwiceThroughTheWideIntermediate) {
  expect_decodes({
      {".623705059289932251", 0x3f1fab22u},  // just above halfway, goes down
      {".298024103045463562", 0x3e98969eu},  // just below halfway, goes up
  });
}

TEST(NumericDecoding, RadixForms) {
  expect_decodes({
      {"&H1F", 0x41f80000u},
      {"&h1f", 0x41f80000u},
      {"  &H10", 0x41800000u},
      {"&HFFFF", 0xbf800000u},
      {"&H8000", 0xc7000000u},
      {"&H7FFF", 0x46fffe00u},
      {"&O17", 0x41700000u},
      {"&o17", 0x41700000u},
      {"&Q17", 0x41700000u},
      {"&17", 0x41700000u},
      {"&177777", 0xbf800000u},
      {"&B101", 0x40a00000u},
      {"&b101", 0x40a00000u},
      {"&B12", 0x3f800000u},
      {"&H1FZ", 0x41f80000u},
  });
}

TEST(NumericDecoding, RadixFormsWithoutDigitsOrBeyondSixteenBitsGivePositiveZero) {
  expect_decodes({
      {"&H10000", positive_zero},
      {"&HFFFFF", positive_zero},
      {"&200000", positive_zero},
      {"&9", positive_zero},
      {"&D", positive_zero},
      {"&H", positive_zero},
      {"&HG", positive_zero},
      {"&", positive_zero},
      {"-&H10", positive_zero},
      {"&H-5", positive_zero},
      {"& H5", positive_zero},
  });
}

// An overflow is told, and the value is then +0: the caller fails at its own step (failure 6).
TEST(NumericDecoding, ValuesBeyondSinglePrecisionAreToldAsAnOverflow) {
  for (std::string_view text : {"3.4028236E38", "3.5E38", "1E306", "0.001E308", "1E39", "-1E39",
                                "340282356779733662E21", ".000000000000000001E324"}) {
    const decoded_number decoded = decode_number_checked(text);
    EXPECT_TRUE(decoded.overflow) << "text '" << text << "'";
    EXPECT_EQ(std::bit_cast<std::uint32_t>(decoded.value), positive_zero) << "text '" << text << "'";
  }
}

// --- the scaling: table powers inline, others through the kept powers ----------------------

// What decoding M * 10^n gives, spelled out with the wide operations themselves (wide_divide
// divides; it is checked against the x87): 10^|n| from the table up to 18, else m * 2^whole; one
// rounding to the wide intermediate, one to single. `overflow` when the run would stop.
struct scaled_single {
  std::uint32_t bits;
  bool overflow;
};

scaled_single general_scaling(bool negative, std::uint64_t digits, int n) {
  if (digits == 0) return {negative ? negative_zero : positive_zero, false};
  const wide_float mantissa = wide_from_integer(digits);
  const std::int32_t k = n < 0 ? -n : n;
  wide_float value;
  if (k <= 18) {
    const wide_float power = exact_power_of_ten(k);
    value = n >= 0 ? wide_multiply(mantissa, power) : wide_divide(mantissa, power);
  } else {
    const power_of_ten_form power = power_of_ten(k);
    value = n > 0 ? wide_scale(wide_multiply(mantissa, power.m), power.whole)
                  : wide_scale(wide_divide(mantissa, power.m), -power.whole);
  }
  value.negative = negative;
  const single_rounding single = wide_to_single(value);
  return {single.overflow ? 0u : std::bit_cast<std::uint32_t>(single.value), single.overflow};
}

scaled_single decoded(std::string_view text) {
  const decoded_number decoded = decode_number_checked(text);
  if (decoded.overflow) return {0, true};
  return {std::bit_cast<std::uint32_t>(decoded.value), false};
}

std::string digits_text(std::uint64_t digits, int width) {
  std::string text = std::to_string(digits);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

// M * 10^n written in the ways a field may hold it: with an exponent part, and with a point
// placed so that the exponent part takes the rest (or none is needed).
void expect_scaling(bool negative, std::uint64_t digits, int n, int width = 0) {
  const scaled_single expected = general_scaling(negative, digits, n);
  const std::string sign = negative ? "-" : "";
  const std::string mantissa = digits_text(digits, width);
  std::vector<std::string> texts = {sign + mantissa + "E" + std::to_string(n)};
  if (n < 0 && -n <= static_cast<int>(mantissa.size()))  // point inside the digits, no exponent
    texts.push_back(sign + mantissa.substr(0, mantissa.size() - static_cast<std::size_t>(-n)) + "." +
                    mantissa.substr(mantissa.size() - static_cast<std::size_t>(-n)));
  if (n == 0) texts.push_back(sign + mantissa);
  // All digits after the point, the exponent making up the difference.
  texts.push_back(sign + "." + mantissa + "d" + std::to_string(n + static_cast<int>(mantissa.size())));
  for (const std::string& text : texts) {
    const scaled_single got = decoded(text);
    EXPECT_EQ(got.overflow, expected.overflow) << text;
    EXPECT_EQ(got.bits, expected.bits) << text << std::hex << ": got " << got.bits << ", general "
                                       << expected.bits;
  }
}

constexpr std::uint64_t eighteen_nines = 999999999999999999u;

// The table reaches 10^18; 10^19 on is the kept powers'. Both sides of that line, with the
// largest and smallest mantissas, for either sign.
TEST(NumericDecodingScaling, BothSidesOfTheTableEdgeGiveTheGeneralResult) {
  for (const int n : {-20, -19, -18, -17, -1, 0, 1, 17, 18, 19, 20})
    for (const std::uint64_t digits : {std::uint64_t{1}, std::uint64_t{9}, std::uint64_t{10}, eighteen_nines,
                                       std::uint64_t{123456789012345678}, std::uint64_t{1} << 59,
                                       (std::uint64_t{1} << 59) - 1, std::uint64_t{16777217}}) {
      expect_scaling(false, digits, n);
      expect_scaling(true, digits, n);
    }
}

// The extremes of the table powers: 18 nines times 10^18 (below 10^36) and 1 over 10^18, next
// to their neighbours through the kept powers.
TEST(NumericDecodingScaling, LargestAndSmallestValuesOfTheTablePowers) {
  expect_decodes({
      {"999999999999999999E18", 0x7b4097ceu},  // 10^36 less 10^18, rounded
      {"1E-18", 0x219392efu},
      {"1E-19", 0x1fec1e4au},
      {"-.999999999999999999", 0xbf800000u},  // 18 digits over 10^18: rounds to -1
      {"000000000000000001E-18", 0x219392efu},
  });
  expect_scaling(false, eighteen_nines, 18);
  expect_scaling(false, eighteen_nines, 19);  // 10^19 = m * 2^whole
  expect_scaling(true, 1, -18);
}

// Digits only: n = 0, M taken as it is, one rounding to single; up to 18 digits, leading zeros
// counting.
TEST(NumericDecodingScaling, DigitsOnlyFields) {
  expect_decodes({
      {"70", 0x428c0000u},
      {"-2074", 0xc501a000u},
      {"999999999999999999", 0x5d5e0b6bu},
      {"000000000000000070", 0x428c0000u},
      {"0000000000000000070", positive_zero},  // 19 digits
      {"18446744073709551615", positive_zero},
      {"16777217", 0x4b800000u},  // 2^24 + 1: tie, to even
      {"16777219", 0x4b800002u},  // 2^24 + 3: tie, up to even
      {"33554434", 0x4c000000u},  // 2^25 + 2: tie, to even
  });
  for (const std::uint64_t digits : {std::uint64_t{1}, std::uint64_t{16777216}, std::uint64_t{16777217},
                                     (std::uint64_t{1} << 59) + (std::uint64_t{1} << 35), eighteen_nines})
    expect_scaling(false, digits, 0);
}

// Products M * 10^n that lie exactly halfway between two wide values (M * 5^n odd, of 65 bits):
// the first rounding is a tie and goes to even, then the second rounding to single.
TEST(NumericDecodingScaling, ExactTiesOfTheWideRoundingGoToEven) {
  int ties = 0;
  for (int n = 1; n <= 18; ++n) {
    std::uint64_t five_to_n = 1;
    for (int i = 0; i < n; ++i) five_to_n *= 5;
    // The smallest odd M with M * 5^n at or above 2^64, and the next few odd ones: 65 bits each.
    std::uint64_t digits = (~std::uint64_t{0} / five_to_n + 1) | 1u;
    for (int step = 0; step < 4 && digits <= eighteen_nines; ++step, digits += 2) {
      const u128 product = wide_detail::chosen::multiply(digits, five_to_n);
      if (product.high != 1) continue;  // not 65 bits
      ++ties;
      expect_scaling(false, digits, n);
      expect_scaling(true, digits, n);
    }
  }
  EXPECT_GE(ties, 40);  // the check did meet the ties it is about
  expect_decodes({{"5000001E18", 0x68845953u}});
}

// Values exactly halfway between two singles: the quotient or product is exact in the wide
// intermediate, and the rounding to single goes to even.
TEST(NumericDecodingScaling, ExactTiesOfTheSingleRoundingGoToEven) {
  expect_decodes({
      {"8388608.5", 0x4b000000u},   // 2^23 + 1/2: down to even
      {"8388609.5", 0x4b000002u},   // up to even
      {"4194304.25", 0x4a800000u},  // 2^22 + 1/4
      {"4194304.75", 0x4a800002u},
      {"2097152.125", 0x4a000000u},
      {"2097152.375", 0x4a000002u},
      {"1048576.0625", 0x49800000u},
      {"838860.85E1", 0x4b000000u},
      {"83886085E-1", 0x4b000000u},
  });
  for (const std::string_view text : {"8388608.5", "8388609.5", "4194304.25", "4194304.75", "2097152.125",
                                      "1048576.0625", "524288.03125", "262144.046875"}) {
    const std::size_t point = text.find('.');
    const std::string digits = std::string(text.substr(0, point)) + std::string(text.substr(point + 1));
    expect_scaling(false, std::stoull(digits), -static_cast<int>(text.size() - point - 1));
  }
}

// Many mantissas of every length and exponents around and beyond the table, against the general
// scaling; with leading zeros too, which count as digits.
TEST(NumericDecodingScaling, RandomFieldsGiveTheGeneralResult) {
  std::mt19937_64 bits(23u);
  for (int i = 0; i < 100000; ++i) {
    const int length = 1 + static_cast<int>(bits() % 18);
    std::uint64_t limit = 1;
    for (int j = 0; j < length; ++j) limit *= 10;
    const std::uint64_t digits = bits() % limit;
    const int n = (i % 8 == 0) ? static_cast<int>(bits() % 613) - 306 : static_cast<int>(bits() % 61) - 30;
    expect_scaling((i & 1) != 0, digits, n, (i % 5 == 0) ? length : 0);
  }
}

}  // namespace
}  // namespace tornevix
