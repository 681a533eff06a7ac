// Numeric field decoding and the conversion of a number to a text position. Expected values are
// the exact bits of the single-precision number stored.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string_view>

#include "conventions/failure_reports.hpp"
#include "conventions/numeric_decoding.hpp"

namespace tornevix {
namespace {

using namespace std::string_view_literals;

struct decode_case {
  std::string_view text;
  std::uint32_t bits;
};

constexpr std::uint32_t positive_zero = 0x00000000u;
constexpr std::uint32_t negative_zero = 0x80000000u;

std::uint32_t decoded_bits(std::string_view text) {
  return std::bit_cast<std::uint32_t>(decode_number(text, failure_place::decode_ingredient_amount));
}

void expect_decodes(std::initializer_list<decode_case> cases) {
  for (const decode_case& c : cases)
    EXPECT_EQ(decoded_bits(c.text), c.bits) << "text '" << c.text << "'";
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
      {"\0" "7"sv, positive_zero},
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
  } pairs[] = {{"68,02", "68.02"}, {"0,00001", "0.00001"}, {"-,5", "-.5"}, {"5,", "5."},
               {"3,2145E-02", "3.2145E-02"}, {"1,2,3", "1.2"}, {"1,2.3", "1.2"}, {"1.2,3", "1.2"},
               {"  1000,00  2074", "1000.00"}, {",", "."}, {"2,1034-3", "2.1034"}};
  for (const auto& pair : pairs) {
    const float with_comma =
        decode_number(pair.with_comma, failure_place::decode_modern_amount, accepted_decimal_marks::point_or_comma);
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
      {"1E324", positive_zero},   // exponent digits accepted, n too large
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
      {"1E19", 0x5f0ac723u},                   // first power beyond the table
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

// Failure 6, reported at the place the caller passed.
void expect_overflow_failure(std::string_view text, failure_place where) {
  try {
    decode_number(text, where);
    ADD_FAILURE() << "text '" << text << "' decoded without a failure";
  } catch (const run_failure& failure) {
    EXPECT_EQ(failure.number, failure_number::overflow) << "text '" << text << "'";
    EXPECT_EQ(failure.location, location_number(where)) << "text '" << text << "'";
  }
}

TEST(NumericDecoding, ValuesBeyondSinglePrecisionStopTheRun) {
  for (std::string_view text : {"3.4028236E38", "3.5E38", "1E306", "0.001E308", "1E39", "-1E39",
                                "340282356779733662E21", ".000000000000000001E324"})
    expect_overflow_failure(text, failure_place::decode_density_a);
  expect_overflow_failure("1E39", failure_place::decode_chamber_weight);
}

struct position_case {
  float value;
  std::int16_t position;
};

TEST(TextPosition, RoundsToNearestWithTiesToEven) {
  for (const position_case& c : std::initializer_list<position_case>{
           {3.0f, 3},
           {2.5f, 2},
           {3.5f, 4},
           {-2.5f, -2},
           {-0.5f, 0},
           {0.5f, 0},
           {1.5f, 2},
           {0.49999997f, 0},
           {-0.0f, 0},
           {1e-45f, 0},
           {32767.4f, 32767},
           {-32768.5f, -32768},
           {-32768.0f, -32768},
       })
    EXPECT_EQ(to_text_position(c.value, failure_place::scan_position), c.position) << c.value;
}

TEST(TextPosition, OutsideSixteenBitsOrNotFiniteStopsTheRun) {
  for (float value : {32767.5f, 40000.0f, -32769.0f, -32768.5f - 1.0f, 1e30f,
                      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    try {
      to_text_position(value, failure_place::index_ingredient);
      ADD_FAILURE() << value << " gave a position";
    } catch (const run_failure& failure) {
      EXPECT_EQ(failure.number, failure_number::overflow) << value;
      EXPECT_EQ(failure.location, location_number(failure_place::index_ingredient)) << value;
    }
  }
}

}  // namespace
}  // namespace tornevix
