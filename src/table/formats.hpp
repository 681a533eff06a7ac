// The file mode's output formats: TSV (the default), CSV and JSON Lines, and the two number
// forms (the shortest text that reads back to the same single, or the classic 16-digit form).
#pragma once

#include <string>
#include <string_view>

#include "table/comparison_table.hpp"

namespace tornevix {

enum class table_format : std::uint8_t { tsv, csv, jsonl };
enum class number_form : std::uint8_t { shortest, wide };

struct table_style {
  table_format format = table_format::tsv;
  number_form numbers = number_form::shortest;
  bool decimal_comma = false;
};

// The heading row (nothing for JSON Lines), with its line end.
void append_table_heading(std::string& out, const comparison_table& table, const table_style& style);
// One row, with its line end.
void append_table_row(std::string& out, const comparison_table& table, const case_row& row,
                      const table_style& style);

}  // namespace tornevix
