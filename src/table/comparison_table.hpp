// The file mode's table: every case of every print-out read, in argument order and case order,
// with its ingredient amounts under columns matched by name and the 41 fixed values after them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "reading/record/case_record.hpp"
#include "reading/record/failure_words.hpp"
#include "table/case_extras.hpp"

namespace tornevix {

// One case, converted. `columns[i]` is the ingredient column (an index into
// comparison_table::ingredient_columns) under which `amounts[i]` stands; the other ingredient
// columns of the row are empty.
struct case_row {
  std::uint32_t source = 0;       // index into comparison_table::sources
  std::uint32_t case_number = 0;  // the case's ordinal within its print-out, from 1
  std::uint8_t ingredient_count = 0;
  std::array<std::uint32_t, highest_ingredient_index> columns{};
  std::array<float, highest_ingredient_index> amounts{};
  std::array<float, fixed_value_count> values{};  // in the order of the fixed columns
};

// Where a species column's product is: the chamber's product list or the exhaust's.
enum class product_place : std::uint8_t { chamber, exhaust };

// A species column of the table: a product, as its list writes it, in one place.
struct species_heading {
  product_place place = product_place::chamber;
  std::string name;
  bool operator==(const species_heading&) const = default;
};

// What the report page tells of a row beyond its fields, where the rows were read with their
// details: whether the print-out's own density is a placeholder (motor_density.hpp), and the
// motor group's warnings, joined (motor_warnings.hpp).
struct row_note {
  bool placeholder_density = false;
  std::string warnings;
};

struct comparison_table {
  std::vector<std::string> sources;              // the file names as given, "-" for standard input
  std::vector<std::string> ingredient_columns;   // the heading of each ingredient column, in order
  std::vector<std::string> element_columns;      // the symbol of each element column (mixture)
  std::vector<species_heading> species_columns;  // each species column (species)
  std::vector<case_row> rows;
  // For the groups beyond amounts and performance: the extras of the first rows, in row order (as
  // many as the report page's table shows), and each row's motor design values (its charts draw
  // them for every case).
  std::vector<case_extras> extras;
  std::vector<motor_fields> motor;
  std::vector<row_note> notes;           // each row's, for the report page; none: not read
  std::vector<source_failure> failures;  // in argument order
  // Which ingredient columns are oxidizers (--oxidizer), one flag per column; empty when none is
  // named. O/F, the mixture group's column and the report's x, is their weight over the rest.
  std::vector<bool> oxidizer_columns;
};

}  // namespace tornevix
