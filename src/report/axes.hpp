// Chart axes at round values: the tick step is 1, 2 or 5 times a power of ten, the axis runs
// from a whole number of steps to a whole number of steps, and the tick labels are written from
// those whole numbers, so they read 0.15 and not 0.15000000000000002.
#pragma once

#include <cstdint>
#include <string>

namespace tornevix {

struct round_axis {
  std::int64_t first_step = 0;  // the axis begins at first_step × step
  std::int64_t last_step = 1;   // and ends at last_step × step
  int step_digit = 1;           // step = step_digit × 10^step_power, step_digit 1, 2 or 5
  int step_power = 0;

  double step() const;
  double low() const;
  double high() const;
  double tick(std::int64_t index) const;  // index × step
};

// The axis that holds every value from `low` to `high` with the smallest round step for which the
// axis spans at most `intervals` steps (taken as 2 when smaller): low() <= low and high() >= high
// as the ticks are computed. Equal values get a range of a tenth of their size on either side (1
// around zero). `low` and `high` are finite, low <= high, and within the range of a single (the
// values of a print-out are singles): every such range has its round axis, from the 1.4e-45 of
// the smallest single to the 3.4e38 of the largest of either sign, and its ticks are finite.
round_axis choose_round_axis(double low, double high, int intervals);

// The label of tick `index` (first_step to last_step): plain decimals, or a power-of-ten form
// such as 1.4e-05 or 1.5e+09 for values below 1e-4 or from 1e9 on.
std::string tick_label(const round_axis& axis, std::int64_t index);

}  // namespace tornevix
