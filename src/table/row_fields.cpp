/*
 * Works out what a row's fields need from its stored values: the order of its ingredients by
 * column, values spread over columns, and two ratios. A value that cannot be given comes back as
 * an empty optional, distinct from zero.
 */
#include "table/row_fields.hpp"

#include <algorithm>
#include <cassert>

namespace tornevix {

// Sorts indexes and leaves the row untouched: columns 5, 2, 7 give the order 1, 0, 2. Equal
// columns keep their order in the row.
ingredients_by_column sort_by_column(const case_row& row) {
  assert(row.ingredient_count <= highest_ingredient_index);
  ingredients_by_column sorted;
  sorted.count = row.ingredient_count;
  for (std::size_t k = 0; k < sorted.count; ++k) {
    // Insertion sort: ten entries at most.
    std::size_t at = k;
    while (at > 0 && row.columns[sorted.order[at - 1]] > row.columns[k]) {
      sorted.order[at] = sorted.order[at - 1];
      --at;
    }
    sorted.order[at] = static_cast<std::uint8_t>(k);
  }
  return sorted;
}

std::vector<std::optional<float>> values_by_column(const std::vector<column_value>& values, std::size_t columns) {
  std::vector<std::optional<float>> by_column(columns);
  for (const column_value& value : values)
    if (value.column < columns) by_column[value.column] = value.value;
  return by_column;
}

// The negated test also turns away a weight that is not a number.
std::optional<double> share_percent(float amount, const std::optional<float>& total_weight) {
  if (!total_weight || !(*total_weight > 0)) return std::nullopt;
  return static_cast<double>(amount) / static_cast<double>(*total_weight) * 100.0;
}

// Amounts of 80 under oxidizer columns and 20 under others give 4. A row without oxidizers gives
// 0, one with nothing else gives no value.
std::optional<double> oxidizer_to_fuel(const comparison_table& table, const case_row& row) {
  if (table.oxidizer_columns.empty()) return std::nullopt;
  double oxidizers = 0;
  double rest = 0;
  const std::size_t count = std::min<std::size_t>(row.ingredient_count, row.columns.size());
  for (std::size_t k = 0; k < count; ++k) {
    // A column past the end of the flags counts as no oxidizer.
    const bool oxidizer =
        row.columns[k] < table.oxidizer_columns.size() && table.oxidizer_columns[row.columns[k]];
    (oxidizer ? oxidizers : rest) += static_cast<double>(row.amounts[k]);
  }
  // Sums of singles in double arithmetic: a quotient over a positive sum is finite.
  if (!(rest > 0)) return std::nullopt;
  return oxidizers / rest;
}

}  // namespace tornevix
