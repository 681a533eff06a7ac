#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

}  // namespace
}  // namespace tornevix
