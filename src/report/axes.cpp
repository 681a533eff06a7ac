#include "report/axes.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

namespace tornevix {
namespace {

// Powers of ten from 10^-30 to 10^30 as doubles, each the nearest double to its exact value
// (std::pow is not required to be that exact). Values of a print-out stay far inside this.
constexpr int lowest_power = -30;
constexpr int highest_power = 30;

double power_of_ten(int power) {
  double value = 1;
  for (int i = 0; i < std::abs(power); ++i) value *= 10;  // exact up to 10^22, nearest beyond
  return power < 0 ? 1 / value : value;
}

// The quotient value/step, where step = digit × 10^power, computed so that a value on the grid
// comes out whole: divide by the exact power of ten that is a double, not multiply by a
// rounded 10^-k.
double in_steps(double value, int digit, int power) {
  const double scaled = power >= 0 ? value / power_of_ten(power) : value * power_of_ten(-power);
  return scaled / digit;
}

// A value a rounding error away from a whole number counts as whole.
constexpr double whole_tolerance = 1e-9;

}  // namespace

double round_axis::step() const {
  return step_power >= 0 ? step_digit * power_of_ten(step_power) : step_digit / power_of_ten(-step_power);
}
double round_axis::tick(std::int64_t index) const {
  const auto whole = static_cast<double>(index * step_digit);
  return step_power >= 0 ? whole * power_of_ten(step_power) : whole / power_of_ten(-step_power);
}
double round_axis::low() const { return tick(first_step); }
double round_axis::high() const { return tick(last_step); }

round_axis choose_round_axis(double low, double high, int intervals) {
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
  if (power < lowest_power) power = lowest_power;
  for (; power <= highest_power; ++power) {
    for (const int digit : digits) {
      const double first = std::floor(in_steps(low, digit, power) + whole_tolerance);
      const double last = std::ceil(in_steps(high, digit, power) - whole_tolerance);
      if (last - first <= intervals) {
        round_axis axis;
        axis.first_step = static_cast<std::int64_t>(first);
        axis.last_step = static_cast<std::int64_t>(last);
        if (axis.last_step == axis.first_step) ++axis.last_step;
        axis.step_digit = digit;
        axis.step_power = power;
        return axis;
      }
    }
  }
  return round_axis{};  // values beyond 10^30 are no print-out's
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
