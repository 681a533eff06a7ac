#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "report/axes.hpp"

namespace tornevix {
namespace {

struct AxisCase {
  double low;
  double high;
  int intervals;
  std::int64_t first_step;
  std::int64_t last_step;
  int step_digit;
  int step_power;
  const char* first_label;
  const char* last_label;
};

// Ranges of a print-out's values and the round axis drawn for them.
const std::vector<AxisCase> axis_cases = {
    {0, 10, 5, 0, 5, 2, 0, "0", "10"},
    {50, 60, 6, 25, 30, 2, 0, "50", "60"},
    {243.2, 251.7, 5, 121, 126, 2, 0, "242", "252"},  // ends rounded outwards
    {0.3, 0.7, 5, 3, 7, 1, -1, "0.3", "0.7"},         // 0.3/0.1 is 2.9999999999999996
    {0.0642, 0.0677, 5, 64, 68, 1, -3, "0.064", "0.068"},
    {-3, 7, 5, -1, 2, 5, 0, "-5", "10"},  // steps of 2 would take 6, from -4 to 8
    {2800, 3400, 5, 14, 17, 2, 2, "2800", "3400"},
    {1.4e-05, 1.9e-05, 5, 14, 19, 1, -6, "1.4e-05", "1.9e-05"},
    {0, 3.2e9, 4, 0, 4, 1, 9, "0", "4e+09"},
    {-0.05, -0.01, 4, -5, -1, 1, -2, "-0.05", "-0.01"},
};

TEST(RoundAxis, StepsOfOneTwoOrFiveTimesAPowerOfTenFromWholeStepToWholeStep) {
  for (const AxisCase& c : axis_cases) {
    SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
    const round_axis axis = choose_round_axis(c.low, c.high, c.intervals);
    EXPECT_EQ(axis.first_step, c.first_step);
    EXPECT_EQ(axis.last_step, c.last_step);
    EXPECT_EQ(axis.step_digit, c.step_digit);
    EXPECT_EQ(axis.step_power, c.step_power);
    EXPECT_EQ(tick_label(axis, axis.first_step), c.first_label);
    EXPECT_EQ(tick_label(axis, axis.last_step), c.last_label);
  }
}

TEST(RoundAxis, HoldsTheValuesInAtMostTheStepsAskedWithTheSmallestRoundStep) {
  const std::vector<std::pair<double, double>> ranges = {
      {-3, 7}, {68.02, 68.02}, {0, 0}, {1, 1.0000001}, {-250, -249}, {0.1, 1e6}, {123456, 123789}};
  for (const auto& [low, high] : ranges) {
    for (const int intervals : {2, 4, 5, 6, 10}) {
      SCOPED_TRACE(std::to_string(low) + " to " + std::to_string(high) + " in " + std::to_string(intervals));
      const round_axis axis = choose_round_axis(low, high, intervals);
      EXPECT_LE(axis.low(), low);
      EXPECT_GE(axis.high(), high);
      EXPECT_GT(axis.high(), axis.low());
      EXPECT_LE(axis.last_step - axis.first_step, intervals);
      EXPECT_TRUE(axis.step_digit == 1 || axis.step_digit == 2 || axis.step_digit == 5);
      // The next smaller round step would need more steps.
      round_axis smaller = axis;
      if (axis.step_digit == 1) {
        smaller.step_digit = 5;
        --smaller.step_power;
      } else {
        smaller.step_digit = axis.step_digit == 5 ? 2 : 1;
      }
      const double step = smaller.step();
      const double needed = std::ceil(high / step - 1e-9) - std::floor(low / step + 1e-9);
      if (high > low) {
        EXPECT_GT(needed, intervals);
      }
    }
  }
}

TEST(RoundAxis, TickLabelsAreTheWholeStepsWrittenExactly) {
  const round_axis tenths = choose_round_axis(0.1, 0.9, 8);  // steps of 0.1
  ASSERT_EQ(tenths.step_power, -1);
  ASSERT_EQ(tenths.step_digit, 1);
  std::vector<std::string> labels;
  for (std::int64_t i = tenths.first_step; i <= tenths.last_step; ++i) labels.push_back(tick_label(tenths, i));
  EXPECT_EQ(labels, (std::vector<std::string>{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}));

  round_axis axis;
  axis.step_digit = 5;
  axis.step_power = -3;
  EXPECT_EQ(tick_label(axis, 3), "0.015");
  EXPECT_EQ(tick_label(axis, -2), "-0.01");
  EXPECT_EQ(tick_label(axis, 0), "0");
  EXPECT_EQ(tick_label(axis, 200), "1");
  axis.step_power = 2;
  EXPECT_EQ(tick_label(axis, 7), "3500");
  axis.step_power = -8;
  EXPECT_EQ(tick_label(axis, 3), "1.5e-07");
  EXPECT_EQ(tick_label(axis, 20), "1e-06");
  axis.step_power = 8;
  EXPECT_EQ(tick_label(axis, 1), "500000000");
  EXPECT_EQ(tick_label(axis, 3), "1.5e+09");
}

// The significant digits of a label (no sign, point, exponent, or leading and trailing zeros).
std::string significant_digits(std::string_view label) {
  std::string digits;
  for (const char c : label.substr(0, label.find('e'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

// The fewest steps of digit × 10^power, between ticks computed as the axis computes them, that
// hold low to high: an independent count, to show that no smaller round step would have done.
std::int64_t fewest_steps(double low, double high, int digit, int power) {
  round_axis axis;
  axis.step_digit = digit;
  axis.step_power = power;
  const double step = axis.step();
  // Beyond 2^60 steps from zero the count is no small one (and would not fit the steps' type).
  if (!(std::abs(low / step) < 0x1p60 && std::abs(high / step) < 0x1p60)) {
    return std::numeric_limits<std::int64_t>::max();
  }
  axis.first_step = static_cast<std::int64_t>(std::floor(low / step));
  axis.last_step = static_cast<std::int64_t>(std::ceil(high / step));
  while (axis.low() > low) --axis.first_step;
  while (axis.tick(axis.first_step + 1) <= low) ++axis.first_step;
  while (axis.high() < high) ++axis.last_step;
  while (axis.tick(axis.last_step - 1) >= high) --axis.last_step;
  return axis.last_step - axis.first_step;
}

// What every round axis must be: it holds the values, its ticks are finite and ascending, at
// most `intervals` steps of 1, 2 or 5 times a power of ten apart, labelled with the whole steps
// written exactly, and no smaller round step would have held the values in as few steps.
void expect_round_axis_holds(float low_single, float high_single, int intervals) {
  const double low = low_single;
  const double high = high_single;
  SCOPED_TRACE(testing::Message() << std::hexfloat << low << " to " << high << " in " << intervals);
  const round_axis axis = choose_round_axis(low, high, intervals);
  ASSERT_TRUE(axis.step_digit == 1 || axis.step_digit == 2 || axis.step_digit == 5);
  ASSERT_LT(axis.first_step, axis.last_step);
  ASSERT_LE(axis.last_step - axis.first_step, std::max(intervals, 2));
  ASSERT_LE(axis.low(), low);
  ASSERT_GE(axis.high(), high);
  double previous = -std::numeric_limits<double>::infinity();
  for (std::int64_t index = axis.first_step; index <= axis.last_step; ++index) {
    const double tick = axis.tick(index);
    ASSERT_TRUE(std::isfinite(tick));
    ASSERT_GT(tick, previous);
    previous = tick;
    const std::string label = tick_label(axis, index);
    const std::int64_t whole = index * axis.step_digit;
    EXPECT_EQ(significant_digits(label), significant_digits(std::to_string(whole < 0 ? -whole : whole))) << label;
    double read = 0;
    const auto result = std::from_chars(label.data(), label.data() + label.size(), read);
    ASSERT_EQ(result.ec, std::errc{}) << label;
    EXPECT_LE(std::abs(read - tick), std::abs(tick) * 1e-15) << label;
  }
  if (high > low) {
    // The next smaller round step: 5 below 1, 2 below 5, 1 below 2.
    const int digit = axis.step_digit == 1 ? 5 : axis.step_digit == 5 ? 2 : 1;
    const int power = axis.step_digit == 1 ? axis.step_power - 1 : axis.step_power;
    EXPECT_GT(fewest_steps(low, high, digit, power), std::max(intervals, 2));
  }
}

constexpr float largest = std::numeric_limits<float>::max();
constexpr float smallest = std::numeric_limits<float>::denorm_min();
constexpr float smallest_normal = std::numeric_limits<float>::min();

struct EdgeAxisCase {
  const char* what;
  float low;
  float high;
  const char* first_label;
  const char* last_label;
};

TEST(RoundAxis, EveryFiniteRangeOfSinglesHasARoundAxis) {
  const std::vector<EdgeAxisCase> cases = {
      {"the largest single alone", largest, largest, "3e+38", "3.8e+38"},
      {"the largest of either sign", -largest, largest, "-4e+38", "4e+38"},
      {"zero to the largest", 0, largest, "0", "4e+38"},
      {"the most negative alone", -largest, -largest, "-3.8e+38", "-3e+38"},
      {"the smallest single alone", smallest, smallest, "1.2e-45", "1.6e-45"},
      {"zero to the smallest", 0, smallest, "0", "1.5e-45"},
      {"the smallest of either sign", -smallest, smallest, "-2e-45", "2e-45"},
      {"the smallest normal single alone", smallest_normal, smallest_normal, "1.05e-38", "1.3e-38"},
      {"the smallest to the largest", smallest, largest, "0", "4e+38"},
      {"two neighbours at 1", 1, std::nextafter(1.0F, 2.0F), "1", "1.00000015"},
      {"two neighbours at 1e30", 1e30F, std::nextafter(1e30F, 2e30F), "1e+30", "1.0000001e+30"},
      {"two neighbours below the largest", std::nextafter(largest, 0.0F), largest, "3.40282325e+38",
       "3.4028235e+38"},
      {"zero alone", 0, 0, "-1", "1"},
      {"negative zero to zero", -0.0F, 0, "-1", "1"},
      {"a print-out's impulses", 243.2F, 251.7F, "242", "252"},
  };
  for (const EdgeAxisCase& c : cases) {
    SCOPED_TRACE(c.what);
    expect_round_axis_holds(c.low, c.high, 5);
    const round_axis axis = choose_round_axis(c.low, c.high, 5);
    EXPECT_EQ(tick_label(axis, axis.first_step), c.first_label);
    EXPECT_EQ(tick_label(axis, axis.last_step), c.last_label);
    for (const int intervals : {1, 2, 3, 4, 6, 8, 10}) expect_round_axis_holds(c.low, c.high, intervals);
  }
}

// Random bit patterns of singles (every finite one equally likely: huge, tiny, subnormal, of
// either sign), random pairs of them, pairs a few units in the last place apart (the narrowest
// ranges for their size) and single values. The engine's numbers are the same on every system.
TEST(RoundAxis, RandomRangesOfSinglesGetRoundAxesThatHoldThem) {
  std::mt19937 engine(20240523);
  const auto random_single = [&] {
    for (;;) {
      const float value = std::bit_cast<float>(static_cast<std::uint32_t>(engine()));
      if (std::isfinite(value)) return value;
    }
  };
  for (int i = 0; i < 200000; ++i) {
    const float a = random_single();
    const int intervals = 2 + static_cast<int>(engine() % 9);
    float b = random_single();
    if (i % 4 == 1) {
      // A neighbour some units in the last place away, towards zero or away from it.
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(a);
      const std::uint32_t apart = 1 + engine() % 64;
      const std::uint32_t other = (bits & 0x7fffffffU) >= 0x7f000000U ? bits - apart : bits + apart;
      b = std::bit_cast<float>(other);
    } else if (i % 4 == 2) {
      b = a;
    } else if (i % 4 == 3) {
      b = -a * static_cast<float>(engine() % 1000) / 1000;
    }
    if (!std::isfinite(b)) b = a;
    expect_round_axis_holds(std::min(a, b), std::max(a, b), intervals);
    if (testing::Test::HasFatalFailure() || testing::Test::HasNonfatalFailure()) return;
  }
}

}  // namespace
}  // namespace tornevix
