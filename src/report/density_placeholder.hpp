// Whether a case's density is a placeholder rather than a propellant's: many print-outs show
// 0.00001 LB/CU-IN for an ingredient whose density was not given, and a mixture of them a density
// below 0.001 g/cc (0.0003 GM/CC). Its D-ISP means nothing, and density charts leave it out.
#pragma once

#include "report/quantities.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

inline bool density_is_placeholder(const case_row& row) {
  // NaN is no density either.
  return !(row.values[density.column] >= placeholder_density_below);
}

}  // namespace tornevix
