// Whether a case's density is a placeholder rather than a propellant's: many print-outs show
// 0.00001 LB/CU-IN for an ingredient whose density was not given, and a mixture of them a density
// below 0.001 LB/CU-IN. Its D-ISP means nothing, and density charts leave it out. The rule is the
// motor group's (table/motor_density.hpp): by the row's note where the rows were read with their
// details, else by its ingredients' or its mixture's density.
#pragma once

#include <cstddef>

#include "platform/precondition.hpp"
#include "table/comparison_table.hpp"
#include "table/motor_density.hpp"

namespace tornevix {

// `row` is one of `table.rows`.
inline bool density_is_placeholder(const comparison_table& table, const case_row& row) {
  TORNEVIX_ASSERT(&row >= table.rows.data() && &row < table.rows.data() + table.rows.size());
  const auto r = static_cast<std::size_t>(&row - table.rows.data());
  if (r < table.notes.size()) return table.notes[r].placeholder_density;
  return print_out_density_is_placeholder(row, r < table.extras.size() ? &table.extras[r] : nullptr);
}

}  // namespace tornevix
