// The file mode's output formats: TSV (the default), CSV and JSON Lines; the two number forms (the
// shortest text that reads back to the same single, or the classic 16-digit form); the column
// groups a table holds, and the words its headings are in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/case_extras.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

enum class table_format : std::uint8_t { tsv, csv, jsonl };
enum class number_form : std::uint8_t { shortest, wide };

// The groups of columns after SOURCE and CASE, in the order asked for:
//   amounts       the ingredient amounts, one column per ingredient name
//   performance   the 41 fixed values
//   ingredients   each ingredient's D-H, DENS and composition
//   mixture       the run number, the total weight, each ingredient's share of it, the gram atoms
//   heat          the molar specific heats and the moles of gas and condensed products
//   species       the moles of every product of the chamber and of the exhaust
//   motor         the values motor design programs ask for, worked out from the case's numbers
enum class column_group : std::uint8_t { amounts, performance, ingredients, mixture, heat, species, motor };
inline constexpr std::size_t column_group_count = 7;

// The headings: the print-out's words, or the JSON Lines keys (snake_case) for scripts.
enum class heading_form : std::uint8_t { words, keys };

// The groups a table holds, in order, each once; held without allocation.
struct column_groups {
  std::array<column_group, column_group_count> held{column_group::amounts, column_group::performance};
  std::size_t count = 2;
  const column_group* begin() const { return held.data(); }
  const column_group* end() const { return held.data() + count; }
};

struct table_style {
  table_format format = table_format::tsv;
  number_form numbers = number_form::shortest;
  bool decimal_comma = false;
  column_groups groups;
  heading_form headings = heading_form::words;
};

// Whether the style's groups need what a case states beyond its amounts and 41 values.
bool needs_extras(const table_style& style);
bool has_group(const table_style& style, column_group group);

// The heading row (nothing for JSON Lines), with its line end.
void append_table_heading(std::string& out, const comparison_table& table, const table_style& style);
// One row, with its line end. `extras`: the row's, with the table's element and species columns
// (needed when the style's groups need them; nothing else is read of it).
void append_table_row(std::string& out, const comparison_table& table, const case_row& row,
                      const case_extras* extras, const table_style& style);

}  // namespace tornevix
