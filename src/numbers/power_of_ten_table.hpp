// The exact powers of ten 10^0 to 10^18, formed by the compiler, each with the reciprocal of its
// significand for a division without a division instruction.
#pragma once

#include <cstdint>

#include "numbers/u128_arithmetic.hpp"
#include "numbers/wide_float.hpp"

namespace tornevix::wide_detail {

// 10^k for k in 0..18 as a wide value (exact) and the reciprocal of its significand.
struct table_power_of_ten {
  wide_float value;
  std::uint64_t reciprocal;
};

struct table_powers_of_ten {
  table_power_of_ten by_power[19];
};

constexpr table_powers_of_ten form_table_powers_of_ten() {
  table_powers_of_ten table{};
  std::uint64_t power = 1;
  for (int k = 0; k <= 18; ++k, power *= 10) {
    const int shift = leading_zeros(power);
    const std::uint64_t significand = power << shift;
    table.by_power[k] = {{false, -shift, significand}, chosen::reciprocal_of(significand)};
  }
  return table;
}

inline constexpr table_powers_of_ten table_powers = form_table_powers_of_ten();

}  // namespace tornevix::wide_detail
