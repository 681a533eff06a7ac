// The values of one case block: filled by the case block reader, written by the results table
// writer. One record serves the whole run and is overwritten block after block.
#pragma once

#include <array>

#include "classic/failure_report.hpp"
#include "classic/texts.hpp"

namespace tornevix {

// Ingredient tables have the indices 0 to 10; index 0 is never used, so a block holds at most
// 10 ingredient lines.
inline constexpr int highest_ingredient_index = 10;
inline constexpr int chamber_value_count = 9;
inline constexpr int exhaust_value_count = 9;
inline constexpr int frozen_value_count = 9;
inline constexpr int shifting_value_count = 10;

struct case_record {
  float ingredient_count = 0;  // n, 0 to 10
  std::array<text, highest_ingredient_index + 1> ingredient_lines;
  std::array<text, highest_ingredient_index + 1> ingredient_names;
  std::array<float, highest_ingredient_index + 1> ingredient_amounts{};
  std::array<std::uint64_t, highest_ingredient_index + 1> ingredient_line_numbers{};  // where each stood
  float density_lb_per_cu_in = 0;  // written under "DENSITY LB/CU-IN"
  float density_g_per_cc = 0;      // written under "DENSITY GM/CC"
  std::array<float, chamber_value_count> chamber_values{};
  float chamber_molecular_weight = 0;
  std::array<float, exhaust_value_count> exhaust_values{};
  float exhaust_molecular_weight = 0;
  std::array<float, frozen_value_count> frozen_values{};
  std::array<float, shifting_value_count> shifting_values{};
};

// A count or loop counter used as an ingredient table index: 0 to 10, else failure 9 at `where`
// (failure 6 when it is no text position at all).
std::size_t ingredient_index(float counter, failure_place where);

}  // namespace tornevix
