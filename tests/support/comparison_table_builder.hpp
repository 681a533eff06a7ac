// Comparison tables built by hand for the tests of the file mode's formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "table/comparison_table.hpp"
#include "table/fixed_columns.hpp"

namespace tornevix::testing {

// A row of print-out `source`, case `case_number`, with `amounts` as (column, amount) pairs in
// the case's own order; its values all 0.
template <class Amounts>
case_row row_with_amounts(std::uint32_t source, std::uint32_t case_number, const Amounts& amounts) {
  case_row row;
  row.source = source;
  row.case_number = case_number;
  for (const auto& [column, amount] : amounts) {
    row.columns[row.ingredient_count] = column;
    row.amounts[row.ingredient_count] = amount;
    ++row.ingredient_count;
  }
  return row;
}

// The same row with `values` under the fixed headings.
inline case_row table_row(std::uint32_t source, std::uint32_t case_number,
                          std::initializer_list<std::pair<std::uint32_t, float>> amounts,
                          const std::array<float, fixed_headings.size()>& values) {
  case_row row = row_with_amounts(source, case_number, amounts);
  row.values = values;
  return row;
}

// The fixed values `first`, `first + step`, ... in column order.
inline std::array<float, fixed_headings.size()> stepped_values(float first, float step) {
  std::array<float, fixed_headings.size()> values{};
  for (std::size_t v = 0; v < values.size(); ++v) values[v] = first + step * static_cast<float>(v);
  return values;
}

}  // namespace tornevix::testing
