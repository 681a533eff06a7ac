// The report's table: the columns and numbers of the tool's table output (SOURCE, CASE, the
// ingredient columns, the 41 fixed headings), with a heading row that stays in view and buttons
// that sort by a column when scripts run. A table of one case is a list instead, a heading and its
// value a line: its ingredients in the case's order, then the 41 fixed values.
#pragma once

#include <cstddef>
#include <string>

#include "report/values.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// A page holds at most this many rows; the full table is in the table output.
inline constexpr std::size_t report_table_rows = 2000;

void append_report_table(std::string& out, const comparison_table& table, const number_style& numbers);

}  // namespace tornevix
