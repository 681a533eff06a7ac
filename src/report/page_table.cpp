#include "report/page_table.hpp"

#include <algorithm>

#include "report/html_text.hpp"

namespace tornevix {
namespace {

void append_heading_cell(std::string& out, std::string_view heading) {
  out += "<th scope=\"col\"><button type=\"button\">";
  append_html_text(out, heading);
  out += "</button></th>";
}

// One line of a case's list: its heading, then its value.
void append_list_line(std::string& out, std::string_view heading, std::string_view value) {
  out += "<tr><th scope=\"row\">";
  append_html_text(out, heading);
  out += "</th><td>";
  append_html_text(out, value);
  out += "</td></tr>\n";
}

// A table of one case reads down, heading beside value, rather than across a row too wide for
// the page.
void append_one_case(std::string& out, const comparison_table& table, const number_style& numbers) {
  const case_row& row = table.rows.front();
  out += "<table class=\"one-case\" id=\"case\"><tbody>\n";
  append_list_line(out, "SOURCE", row.source < table.sources.size() ? table.sources[row.source] : "");
  append_list_line(out, "CASE", std::to_string(row.case_number));
  const std::size_t count = std::min<std::size_t>(row.ingredient_count, row.columns.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (row.columns[i] < table.ingredient_columns.size()) {
      append_list_line(out, table.ingredient_columns[row.columns[i]], report_number(row.amounts[i], numbers));
    }
  }
  for (std::size_t v = 0; v < fixed_headings.size(); ++v) {
    append_list_line(out, fixed_headings[v], report_number(row.values[v], numbers));
  }
  out += "</tbody></table>";
}

}  // namespace

void append_report_table(std::string& out, const comparison_table& table, const number_style& numbers) {
  if (table.rows.size() == 1) {
    append_one_case(out, table, numbers);
    return;
  }
  const std::size_t shown = std::min(table.rows.size(), report_table_rows);
  if (shown < table.rows.size()) {
    out += "<p class=\"note\" id=\"table-cut\">The page shows the first ";
    out += std::to_string(shown);
    out += " of ";
    out += std::to_string(table.rows.size());
    out += " rows; the full table is in the tool's table output (TSV).</p>";
  }
  out += "<div class=\"table-box\"><table class=\"cases\" id=\"cases\"><thead><tr>";
  append_heading_cell(out, "SOURCE");
  append_heading_cell(out, "CASE");
  for (const std::string& name : table.ingredient_columns) append_heading_cell(out, name);
  for (const std::string_view heading : fixed_headings) append_heading_cell(out, heading);
  out += "</tr></thead><tbody>";
  const std::size_t column_count = table.ingredient_columns.size();
  std::vector<const float*> amounts(column_count, nullptr);
  for (std::size_t r = 0; r < shown; ++r) {
    const case_row& row = table.rows[r];
    out += "<tr><td>";
    if (row.source < table.sources.size()) append_html_text(out, table.sources[row.source]);
    out += "</td><td>";
    out += std::to_string(row.case_number);
    out += "</td>";
    std::fill(amounts.begin(), amounts.end(), nullptr);
    const std::size_t count = std::min<std::size_t>(row.ingredient_count, row.columns.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (row.columns[i] < column_count) amounts[row.columns[i]] = &row.amounts[i];
    }
    for (const float* amount : amounts) {
      out += "<td>";
      if (amount) append_report_number(out, *amount, numbers);
      out += "</td>";
    }
    for (const float value : row.values) {
      out += "<td>";
      append_report_number(out, value, numbers);
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>";
}

}  // namespace tornevix
