// A case record as a row of the file mode's table: its ingredients under the columns of their
// print-out, matched by name, and its 41 values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/record/case_details.hpp"
#include "reading/record/case_record.hpp"
#include "table/case_extras.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// An ingredient column: the name (trimmed of blanks at both ends) and which occurrence of it in
// one case (0 for the first), so that a name a case holds twice gets two columns.
struct ingredient_column {
  std::string name;
  std::uint32_t occurrence = 0;
  bool operator==(const ingredient_column&) const = default;
};

// An element column (mixture: the gram atoms) and a species column (species: the moles of a
// product in the chamber or the exhaust), matched by name as ingredient columns are.
struct element_column {
  std::string symbol;
  std::uint32_t occurrence = 0;
  bool operator==(const element_column&) const = default;
};
struct species_column {
  product_place place = product_place::chamber;
  std::string name;  // as the list writes it, a condensed product's mark included
  std::uint32_t occurrence = 0;
  bool operator==(const species_column&) const = default;
};

// Gives each case's ingredients their columns in `columns`, reusing the last case's when its
// names are the same (as in a sweep); and its elements and species theirs.
struct column_keeper {
  std::vector<ingredient_column> columns;  // in order of first appearance
  std::vector<element_column> elements;
  std::vector<species_column> species;
  std::vector<std::string> last_names{};
  std::array<std::uint32_t, highest_ingredient_index> last_columns{};

  std::uint32_t column_of(std::string_view name, std::uint32_t occurrence);
  // The row of `record`: its amounts under their columns and its values (source and case number
  // are the caller's).
  case_row row_of(const case_record& record);
  // What the case states beyond its amounts and values, under this print-out's columns; the
  // motor design values worked out from it.
  case_extras extras_of(const case_record& record, const case_details& details);

  std::uint32_t element_column_of(std::string_view symbol, std::uint32_t occurrence);
  std::uint32_t species_column_of(product_place place, std::string_view name, std::uint32_t occurrence);
};

}  // namespace tornevix
