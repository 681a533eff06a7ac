// What both writers of the file mode's table look up in a row: which of its ingredients stands
// under each ingredient column, and the values of its extras under element and species columns.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "table/case_extras.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// The row's ingredients in the order of their columns: `order[k]` is the row's own index of the
// k-th of them (a case's amounts stand under distinct columns).
struct ingredients_by_column {
  std::array<std::uint8_t, highest_ingredient_index> order{};
  std::size_t count = 0;
};
ingredients_by_column sort_by_column(const case_row& row);

// The values under columns 0 to `columns` - 1, empty where the row has none.
std::vector<std::optional<float>> values_by_column(const std::vector<column_value>& values, std::size_t columns);

// An ingredient's share of the case's total weight, in percent: nothing without a total weight
// above 0.
std::optional<double> share_percent(float amount, const std::optional<float>& total_weight);

// O/F: the weight of the row's ingredients under the table's oxidizer columns over the weight of
// its others; nothing when no oxidizer is named or the others weigh 0 or less.
std::optional<double> oxidizer_to_fuel(const comparison_table& table, const case_row& row);

// Whether the mixture group has its O/F column: only where --oxidizer names the oxidizers, so that a
// run without it writes the columns it always did.
inline bool has_oxidizer_to_fuel(const comparison_table& table) { return !table.oxidizer_columns.empty(); }
// The mixture group's columns of no one ingredient or element: RUN, TOTAL WEIGHT and O/F.
inline std::size_t mixture_columns_of_no_name(const comparison_table& table) {
  return has_oxidizer_to_fuel(table) ? 3 : 2;
}

}  // namespace tornevix
