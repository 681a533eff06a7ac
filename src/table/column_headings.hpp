// The headings of the file mode's tables: SOURCE, CASE, then each asked group's columns, in the
// print-out's words or as the JSON Lines keys (snake_case, a group's path joined by '_'). A column
// of one ingredient, element or species names it after its key: "AMMONIUM PERCHLORATE D-H",
// "ATOMS CL", "CHAMBER Al2O3*"; as keys "ingredient_heat_of_formation AMMONIUM PERCHLORATE",
// "mixture_gram_atoms CL", "species_chamber_moles Al2O3*".
#pragma once

#include <string>
#include <vector>

#include "table/comparison_table.hpp"
#include "table/formats.hpp"

namespace tornevix {

// Every heading of the table's rows, in column order.
std::vector<std::string> table_headings(const comparison_table& table, const table_style& style);

}  // namespace tornevix
