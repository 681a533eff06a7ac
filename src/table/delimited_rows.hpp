// The file mode's tab-separated (TSV: LF line ends) and RFC 4180 (CSV: CR LF line ends, with
// --decimal-comma separated by ';') tables: the heading row, and one row per case with an empty
// field wherever the case has no value.
#pragma once

#include <string>

#include "table/case_extras.hpp"
#include "table/comparison_table.hpp"
#include "table/formats.hpp"

namespace tornevix {

void append_delimited_heading(std::string& out, const comparison_table& table, const table_style& style);
void append_delimited_row(std::string& out, const comparison_table& table, const case_row& row,
                          const case_extras* extras, const table_style& style);

}  // namespace tornevix
