// The report's table: the columns and numbers of the tool's table output (SOURCE, CASE, then the
// asked groups: by default the ingredient columns and the 41 fixed headings), with a heading row
// that stays in view and buttons that sort by a column when scripts run. A table of one case is a
// list instead, a heading and its value a line.
#pragma once

#include <cstddef>
#include <string>

#include "report/page_bounds.hpp"
#include "table/comparison_table.hpp"
#include "table/formats.hpp"

namespace tornevix {

void append_report_table(std::string& out, const comparison_table& table, const table_style& style);

}  // namespace tornevix
