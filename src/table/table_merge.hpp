// The file mode's one table across its print-outs: the columns of every print-out matched by name
// (ingredients by name and occurrence, elements by symbol, species by place and name), the union
// in order of first appearance, files in argument order; the rows stay where their reading put
// them and are had a stretch at a time with their columns the table's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "table/case_extras.hpp"
#include "table/comparison_table.hpp"
#include "table/motor_density.hpp"
#include "table/print_out_rows.hpp"

namespace tornevix {

// `maps[s]`: the table's column of each column of print-out s.
struct column_maps {
  std::vector<std::uint32_t> ingredients;
  std::vector<std::uint32_t> elements;
  std::vector<std::uint32_t> species;
};

struct merged_table {
  comparison_table table;  // its columns and failures; its rows stay in the print-outs' results
  std::vector<column_maps> maps;
  // The densities --density gives the table's ingredient columns, for the motor group.
  given_densities densities;
};

// `sources[s]` names print-out s of `results`; the table's rows and failures of it are source s.
merged_table merge_print_outs(const std::vector<std::string>& sources,
                              const std::vector<print_out_result>& results);

// Rows of print-out `source` from `first`, up to `count` of them, their columns the table's; with
// `extras`, their extras too, the motor density settled by the table's densities. Fails only when
// the rows cannot be read back from the scratch file.
platform::os_error table_rows(const std::vector<print_out_result>& results, const merged_table& merged,
                              std::size_t source, std::size_t first, std::size_t count,
                              std::vector<case_row>& rows, std::vector<case_extras>* extras);

}  // namespace tornevix
