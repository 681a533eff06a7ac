// The file mode's table in the asked format: the heading row and each row by its format's writer.
#include "table/formats.hpp"

#include <algorithm>
#include <cassert>

#include "table/delimited_rows.hpp"
#include "table/json_lines_rows.hpp"

namespace tornevix {

bool has_group(const table_style& style, column_group group) {
  return std::find(style.groups.begin(), style.groups.end(), group) != style.groups.end();
}

bool needs_extras(const table_style& style) {
  return std::any_of(style.groups.begin(), style.groups.end(), [](column_group group) {
    return group != column_group::amounts && group != column_group::performance;
  });
}

void append_table_heading(std::string& out, const comparison_table& table, const table_style& style) {
  if (style.format == table_format::jsonl) return;
  append_delimited_heading(out, table, style);
}

void append_table_row(std::string& out, const comparison_table& table, const case_row& row,
                      const case_extras* extras, const table_style& style) {
  assert(row.source < table.sources.size());
  if (style.format == table_format::jsonl) {
    // The command line refuses a decimal comma with JSON Lines: a JSON number has a point.
    assert(!style.decimal_comma);
    append_json_row(out, table, row, extras, style);
  } else {
    append_delimited_row(out, table, row, extras, style);
  }
}

}  // namespace tornevix
