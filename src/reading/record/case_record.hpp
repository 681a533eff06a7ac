// The values of one case of a print-out, as either layout's reader fills them. A reader that reads
// case after case fills one record again and again; fields above the current ingredient count
// keep what an earlier case left in them, and nothing reads them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tornevix {

// Ingredient tables have the indices 0 to 10; index 0 is never used, so a case holds at most 10
// ingredient lines.
inline constexpr std::size_t highest_ingredient_index = 10;
inline constexpr std::size_t chamber_value_count = 9;
inline constexpr std::size_t exhaust_value_count = 9;
inline constexpr std::size_t frozen_value_count = 9;
inline constexpr std::size_t shifting_value_count = 10;

struct case_record {
  std::size_t ingredient_count = 0;  // n, 0 to 10
  // The ingredient lines as read: the classic rules decode the amounts after the whole list.
  std::array<std::string, highest_ingredient_index + 1> ingredient_lines;
  std::array<std::string, highest_ingredient_index + 1> ingredient_names;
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

// The name of ingredient `i` (from 1) as its column is headed: without the blanks around it (the
// classic layout keeps those after a name).
inline std::string_view ingredient_heading_name(const case_record& record, std::size_t i) {
  const std::string_view name = record.ingredient_names[i];
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// The number of values after the ingredient amounts, in the table's column order.
inline constexpr std::size_t fixed_value_count =
    2 + chamber_value_count + 1 + exhaust_value_count + 1 + frozen_value_count + shifting_value_count;
static_assert(fixed_value_count == 41);

// The record's values after the ingredient amounts, in the table's column order: the densities,
// the chamber values and molecular weight, the same for the exhaust, the frozen and the shifting
// performance.
inline std::array<float, fixed_value_count> values_in_column_order(const case_record& record) {
  std::array<float, fixed_value_count> values{};
  std::size_t at = 0;
  values[at++] = record.density_lb_per_cu_in;
  values[at++] = record.density_g_per_cc;
  for (const float value : record.chamber_values) values[at++] = value;
  values[at++] = record.chamber_molecular_weight;
  for (const float value : record.exhaust_values) values[at++] = value;
  values[at++] = record.exhaust_molecular_weight;
  for (const float value : record.frozen_values) values[at++] = value;
  for (const float value : record.shifting_values) values[at++] = value;
  return values;
}

}  // namespace tornevix
