#include "report/axes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/precondition.hpp"

namespace tornevix {
namespace {

// Powers of ten from 10^0 to 10^50 as doubles, each written as a literal, so that each is the
// nearest double to its exact value on every compiler. A step is 10^power times 1, 2 or 5 with
// power from -50 to 40: the steps of ranges of singles, from the 1.4e-45 of the smallest one to
// the 6.8e38 between the largest of either sign, lie far inside this.
constexpr std::array<double, 51> powers_of_ten{
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16,
    1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33,
    1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50};
constexpr int lowest_power = -50;
constexpr int highest_power = 40;

double power_of_ten(int power) { return powers_of_ten[static_cast<std::size_t>(power)]; }

// whole × 10^power, from the exact power of ten that is a double: multiplied for a step of 1 or
// more, divided for a smaller one (never multiplied by a rounded 10^-k).
double times_power_of_ten(double whole, int power) {
  return power >= 0 ? whole * power_of_ten(power) : whole / power_of_ten(-power);
}

// The quotient value/step, where step = digit × 10^power, computed so that a value on the grid
// comes out whole: divide by the exact power of ten that is a double, not multiply by a
// rounded 10^-k.
double in_steps(double value, int digit, int power) {
  const double scaled = power >= 0 ? value / power_of_ten(power) : value * power_of_ten(-power);
  return scaled / digit;
}

// Step numbers stay well inside 64 bits (and exact in a double): a range of singles needs at
// most some 10^9 steps between zero and its ends.
constexpr double largest_step_number = 9007199254740992.0 / 1024;  // 2^43

}  // namespace

double round_axis::step() const { return times_power_of_ten(step_digit, step_power); }
double round_axis::tick(std::int64_t index) const {
  return times_power_of_ten(static_cast<double>(index * step_digit), step_power);
}
double round_axis::low() const { return tick(first_step); }
double round_axis::high() const { return tick(last_step); }

namespace {

// The axis of steps of digit × 10^power whose ends are the nearest ticks, as they are computed,
// that hold low to high (low < high); none when its step numbers would be too large.
std::optional<round_axis> tightest_axis(double low, double high, int digit, int power) {
  const double first = std::floor(in_steps(low, digit, power));
  const double last = std::ceil(in_steps(high, digit, power));
  if (!(std::abs(first) <= largest_step_number && std::abs(last) <= largest_step_number)) return std::nullopt;
  round_axis axis;
  axis.first_step = static_cast<std::int64_t>(first);
  axis.last_step = static_cast<std::int64_t>(last);
  axis.step_digit = digit;
  axis.step_power = power;
  // The quotients are a rounding error from the ticks: the ends move to the ticks that hold the
  // values as drawn.
  while (axis.low() > low) --axis.first_step;
  while (axis.tick(axis.first_step + 1) <= low) ++axis.first_step;
  while (axis.high() < high) ++axis.last_step;
  while (axis.tick(axis.last_step - 1) >= high) --axis.last_step;
  return axis;
}

}  // namespace

round_axis choose_round_axis(double low, double high, int intervals) {
  TORNEVIX_ASSERT(std::isfinite(low) && std::isfinite(high) && low <= high);
  TORNEVIX_ASSERT(std::abs(low) <= std::numeric_limits<float>::max() &&
                  std::abs(high) <= std::numeric_limits<float>::max());
  // A range across a step boundary needs two steps however large the step: fewer cannot be met.
  if (intervals < 2) intervals = 2;
  if (!(high > low)) {
    // One value: a range of a tenth of it on either side (1 around zero).
    const double half = low == 0 ? 1 : std::abs(low) / 10;
    high = low + half;
    low -= half;
  }
  static constexpr std::array<int, 3> digits{1, 2, 5};
  int power = static_cast<int>(std::floor(std::log10((high - low) / intervals))) - 1;
  power = std::clamp(power, lowest_power, highest_power);
  for (; power <= highest_power; ++power) {
    for (const int digit : digits) {
      const std::optional<round_axis> axis = tightest_axis(low, high, digit, power);
      if (axis && axis->last_step - axis->first_step <= intervals) return *axis;
    }
  }
  // Not reached: at 10^40 every range of singles takes at most 2 steps.
  round_axis axis;
  axis.first_step = -1;
  axis.step_power = highest_power;
  return axis;
}

std::string tick_label(const round_axis& axis, std::int64_t index) {
  const std::int64_t whole = index * axis.step_digit;
  if (whole == 0) return "0";
  std::string digits = std::to_string(whole < 0 ? -whole : whole);
  const std::string sign = whole < 0 ? "-" : "";
  int power = axis.step_power;
  // Trailing zeros of the whole number belong to the power, so 20 × 10^-1 reads 2.
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++power;
  }
  const int magnitude = power + static_cast<int>(digits.size()) - 1;  // of the leading digit
  if (magnitude < -4 || magnitude >= 9) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa.append(".").append(digits, 1);
    const int shown = std::abs(magnitude);
    return sign + mantissa + (magnitude < 0 ? "e-" : "e+") + (shown < 10 ? "0" : "") + std::to_string(shown);
  }
  if (power >= 0) return sign + digits + std::string(static_cast<std::size_t>(power), '0');
  const auto decimals = static_cast<std::size_t>(-power);
  if (digits.size() > decimals) {
    return sign + digits.substr(0, digits.size() - decimals) + "." + digits.substr(digits.size() - decimals);
  }
  return sign + "0." + std::string(decimals - digits.size(), '0') + digits;
}

}  // namespace tornevix
