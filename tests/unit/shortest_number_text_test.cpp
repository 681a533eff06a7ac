// The file mode's shortest number text: the texts of print-out values and of the edges, and the
// properties every text has (support/shortest_text_checks.hpp) over edge values and samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "numbers/shortest_number_text.hpp"
#include "support/shortest_text_checks.hpp"

namespace tornevix {
namespace {

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }
std::string text_of(float value) { return std::string(shortest_number_text(value).view()); }

struct TextCase {
  std::uint32_t bits;
  const char* text;
};

// Values as a print-out shows them, and the edges: the text each gets. Plain decimals from 1e-5
// up to, not including, 1e15, with the shortest digits; the exponent form outside.
const TextCase text_cases[] = {
    {0x3d837b4a, "0.0642"},
    {0x42880a3d, "68.02"},
    {0x376ae18b, "0.000014"},
    {0x00000000, "0"},
    {0x80000000, "-0"},  // negative zero keeps its sign
    {0x3f800000, "1"},
    {0xbf000000, "-0.5"},
    {0x3dcccccd, "0.1"},
    {0x3a83126f, "0.001"},
    {0x38d1b717, "0.0001"},
    {0x399d4952, "0.0003"},
    {0x38e6afcd, "0.00011"},
    {0x3727c5ac, "0.00001"},  // the single nearest 1e-5 (just below it), plain: its digits are 1e-5
    {0xb727c5ac, "-0.00001"},
    {0x3727c5ab, "9.999999e-06"},    // the next single down
    {0x3727c5ad, "0.000010000001"},  // the next single up
    {0x37388ca4, "0.000011"},
    {0x36a7c5ac, "5e-06"},
    {0x47c35000, "100000"},
    {0x47f12000, "123456"},
    {0x4b3c614e, "12345678"},
    {0x4ceb79a3, "123456790"},  // the nearest single to 123456789: its shortest digits, not its binary value
    {0x5368d4a5, "1000000000000"},
    {0x58635fa8, "999999900000000"},  // the largest single whose digits lie below 1e15
    {0xd8635fa8, "-999999900000000"},
    {0x58635fa9, "1e+15"},  // the single nearest 1e15 (just below it): its digits are 1e15
    {0x58635faa, "1.00000005e+15"},
    {0x5a0e1bc9, "9.999999e+15"},
    {0x00000001, "1e-45"},  // the smallest subnormal
    {0x00000002, "3e-45"},
    {0x007fffff, "1.1754942e-38"},  // the largest subnormal
    {0x00800000, "1.1754944e-38"},  // the smallest normal
    {0x80800000, "-1.1754944e-38"},
    {0x7f7fffff, "3.4028235e+38"},  // the largest single
    {0xff7fffff, "-3.4028235e+38"},
};

TEST(ShortestNumberText, GivesThePrintOutsDigits) {
  for (const TextCase& c : text_cases) EXPECT_EQ(text_of(from_bits(c.bits)), c.text) << std::hex << c.bits;
}

void expect_shortest_and_exact(float value) {
  const std::optional<std::string> fault = shortest_text_checks::shortest_text_fault(value);
  ASSERT_FALSE(fault.has_value()) << std::hex << bits_of(value) << ": " << *fault;
}

std::vector<float> edge_values() {
  std::vector<float> values;
  for (const TextCase& c : text_cases) values.push_back(from_bits(c.bits));
  for (std::uint32_t bits = 1; bits <= 64; ++bits) values.push_back(from_bits(bits));  // subnormals
  for (std::uint32_t bits = 0x7f7fffc0; bits <= 0x7f7fffff; ++bits) values.push_back(from_bits(bits));
  // Powers of ten and their neighbours, where the form and the digit count change; the bounds of
  // the plain range with a few more neighbours.
  for (int power = -45; power <= 38; ++power) {
    const float ten_to = std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);  // subnormal ones too
    if (ten_to == 0) continue;
    const int steps = power == lowest_plain_decimal_power || power == highest_plain_decimal_power + 1 ? 64 : 1;
    float below = ten_to, above = ten_to;
    values.push_back(ten_to);
    for (int step = 0; step < steps; ++step) {
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, std::numeric_limits<float>::max());
      values.push_back(below);
      values.push_back(above);
    }
  }
  return values;
}

TEST(ShortestNumberText, EdgeValuesReadBackWithNoDigitToSpare) {
  for (const float value : edge_values()) {
    expect_shortest_and_exact(value);
    expect_shortest_and_exact(-value);
  }
}

// A sample of every kind of single (tests/crosscheck/shortest_text_exhaustive checks them all).
TEST(ShortestNumberText, RandomSinglesReadBackWithNoDigitToSpare) {
  std::mt19937 random(20240610);
  std::uniform_int_distribution<std::uint32_t> any_bits;
  for (int k = 0; k < 3000000; ++k) {
    const float value = from_bits(any_bits(random));
    if (!std::isfinite(value)) continue;
    expect_shortest_and_exact(value);
  }
}

// The same where print-out values lie: every binade from 1e-6 to 1e16, each value in it as likely.
TEST(ShortestNumberText, RandomSinglesAroundThePlainRangeReadBackWithNoDigitToSpare) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::uint32_t> bits_between(0x358637bdu, 0x5a0e1bcau);  // 1e-6 to 1e16
  for (int k = 0; k < 1000000; ++k) {
    const float value = from_bits(bits_between(random));
    expect_shortest_and_exact(value);
    expect_shortest_and_exact(-value);
  }
}

}  // namespace
}  // namespace tornevix
