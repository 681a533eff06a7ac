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

namespace tornevix {
namespace {

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }
std::string text_of(float value) { return std::string(shortest_number_text(value).view()); }

// The single a text reads back as, or nothing when it reads as no finite single.
std::optional<float> read_back(std::string_view text) {
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

struct TextCase {
  std::uint32_t bits;
  const char* text;
};

// Values as a print-out shows them, and the edges: the text each gets.
const TextCase text_cases[] = {
    {0x3d837b4a, "0.0642"},
    {0x42880a3d, "68.02"},
    {0x376ae18b, "1.4e-05"},  // exponent notation where it is shorter
    {0x00000000, "0"},
    {0x80000000, "-0"},  // negative zero keeps its sign
    {0x3f800000, "1"},
    {0xbf000000, "-0.5"},
    {0x3dcccccd, "0.1"},
    {0x3a83126f, "0.001"},
    {0x38d1b717, "1e-04"},  // 0.0001 is one character longer
    {0x3727c5ac, "1e-05"},
    {0x47c35000, "1e+05"},
    {0x47f12000, "123456"},
    {0x4b3c614e, "12345678"},
    {0x4ceb79a3, "123456792"},  // the nearest single to 123456789, whole
    {0x58635fa9, "1e+15"},
    {0x5a0e1bc9, "9.999999e+15"},  // the largest single below 10^16
    {0x5a0e1bca, "1e+16"},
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

// The decimal significand and exponent of a text: "0.0642" is 642 and -4, "1.4e-05" 14 and -6.
struct decimal_parts {
  bool negative = false;
  std::string digits;  // no leading zero
  int exponent = 0;
};

decimal_parts parts_of(std::string_view text) {
  decimal_parts parts;
  std::size_t at = 0;
  if (text[at] == '-') {
    parts.negative = true;
    ++at;
  }
  int point_shift = 0;
  bool after_point = false;
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (text[at] == '.') {
      after_point = true;
      continue;
    }
    if (after_point) --point_shift;
    if (parts.digits.empty() && text[at] == '0') continue;
    parts.digits += text[at];
  }
  int written_exponent = 0;
  if (at < text.size())
    std::from_chars(text.data() + at + 1 + (text[at + 1] == '+'), text.data() + text.size(), written_exponent);
  parts.exponent = written_exponent + point_shift;
  // Trailing zeros of a whole number count in the exponent, not as digits.
  while (parts.digits.size() > 1 && parts.digits.back() == '0') {
    parts.digits.pop_back();
    ++parts.exponent;
  }
  return parts;
}

// `digits` plus one in its last place (9.99 gives 10.00, one digit more, which is 1 followed by
// zeros: as short as any text of that many digits).
std::string next_up(std::string digits) {
  std::size_t at = digits.size();
  while (at > 0) {
    --at;
    if (digits[at] != '9') {
      ++digits[at];
      return digits;
    }
    digits[at] = '0';
  }
  return "1" + digits;
}

// The length of the shortest text of `digits` times 10^`exponent`: plain ("0.0642", "843864400")
// or with an exponent of at least two digits ("1.4e-05"), whichever is shorter.
std::size_t shortest_length(bool negative, std::string digits, int exponent) {
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  const auto count = static_cast<int>(digits.size());
  int plain = 0;
  if (exponent >= 0) plain = count + exponent;
  else if (-exponent < count) plain = count + 1;
  else plain = 2 + -exponent;
  const int scientific_exponent = exponent + count - 1;
  const int exponent_digits = std::abs(scientific_exponent) >= 100 ? 3 : 2;
  const int scientific = count + (count > 1 ? 1 : 0) + 2 + exponent_digits;
  return static_cast<std::size_t>(std::min(plain, scientific) + (negative ? 1 : 0));
}

// The text reads back to the value, and no shorter text does. Any text of m digits that reads
// back lies in the value's rounding interval, and then so does one of the two texts of m digits
// next to ours (ours cut to m digits, or that plus one in its last place): those are tried for
// every m below our digit count. (A whole number written plainly may have more digits than it
// needs and still be the shortest text, as "843864448" is shorter than "8.4386445e+08".)
void expect_shortest_and_exact(float value) {
  const std::string text = text_of(value);
  const std::optional<float> back = read_back(text);
  ASSERT_TRUE(back.has_value()) << text;
  ASSERT_EQ(bits_of(*back), bits_of(value)) << text << " reads back as another single";
  ASSERT_LE(text.size(), 15u);
  const decimal_parts parts = parts_of(text);
  for (std::size_t m = 1; m < parts.digits.size(); ++m) {
    const std::string cut = parts.digits.substr(0, m);
    const int exponent = parts.exponent + static_cast<int>(parts.digits.size() - m);
    for (const std::string& fewer : {cut, next_up(cut)}) {
      const std::string candidate = (parts.negative ? "-" : "") + fewer + "e" + std::to_string(exponent);
      const std::optional<float> candidate_back = read_back(candidate);
      if (candidate_back.has_value() && bits_of(*candidate_back) == bits_of(value)) {
        ASSERT_GE(shortest_length(parts.negative, fewer, exponent), text.size())
            << candidate << " reads back as the same single as " << text << " and is shorter";
      }
    }
  }
}

std::vector<float> edge_values() {
  std::vector<float> values;
  for (const TextCase& c : text_cases) values.push_back(from_bits(c.bits));
  for (std::uint32_t bits = 1; bits <= 64; ++bits) values.push_back(from_bits(bits));  // subnormals
  for (std::uint32_t bits = 0x7f7fffc0; bits <= 0x7f7fffff; ++bits) values.push_back(from_bits(bits));
  // Powers of ten and their neighbours, where the notation and the digit count change.
  for (int power = -45; power <= 38; ++power) {
    const float ten_to = std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);  // subnormal ones too
    if (ten_to == 0) continue;
    for (float near :
         {std::nextafter(ten_to, 0.0f), ten_to, std::nextafter(ten_to, std::numeric_limits<float>::max())})
      values.push_back(near);
  }
  return values;
}

TEST(ShortestNumberText, EdgeValuesReadBackWithNoDigitToSpare) {
  for (const float value : edge_values()) {
    expect_shortest_and_exact(value);
    expect_shortest_and_exact(-value);
  }
}

TEST(ShortestNumberText, RandomSinglesReadBackWithNoDigitToSpare) {
  std::mt19937 random(20240610);
  std::uniform_int_distribution<std::uint32_t> any_bits;
  for (int k = 0; k < 200000; ++k) {
    const float value = from_bits(any_bits(random));
    if (!std::isfinite(value)) continue;
    expect_shortest_and_exact(value);
  }
}

}  // namespace
}  // namespace tornevix
