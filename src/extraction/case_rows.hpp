// A case record as a row of the file mode's table: its ingredients under the columns of their
// print-out, and its 41 values.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "extraction/case_record.hpp"
#include "extraction/comparison_table.hpp"
#include "extraction/print_out_reading.hpp"

namespace tornevix {

// Gives each case's ingredients their columns in `columns`, reusing the last case's when its
// names are the same (as in a sweep).
struct column_keeper {
  std::vector<ingredient_column>& columns;
  std::vector<std::string> last_names{};
  std::array<std::uint32_t, highest_ingredient_index> last_columns{};

  std::uint32_t column_of(std::string_view name, std::uint32_t occurrence);
  void place(const case_record& record, case_row& row);
};

void fill_values(const case_record& record, case_row& row);

source_failure no_case_found(std::uint32_t source);

}  // namespace tornevix
