#include "report/page_table.hpp"

#include <algorithm>
#include <vector>

#include "platform/precondition.hpp"
#include "report/html_text.hpp"
#include "report/page_columns.hpp"
#include "table/column_headings.hpp"
#include "table/number_fields.hpp"
#include "table/row_visit.hpp"

namespace tornevix {
namespace {

void append_heading_cell(std::string& out, std::string_view heading) {
  out += "<th scope=\"col\"><button type=\"button\">";
  append_html_text(out, heading);
  out += "</button></th>";
}

// A row's fields as the table output writes them, without the blanks of the classic number form:
// those of the columns the page shows, the others passed over unwritten.
struct cell_texts {
  const table_style& style;
  const std::vector<bool>& shown;  // for each column of the row
  std::size_t column = 0;          // of the next field
  std::vector<std::string> cells;

  // The cell of the next field when the page shows it; none when it does not.
  std::string* next() {
    const bool show = column < shown.size() && shown[column];
    ++column;
    return show ? &cells.emplace_back() : nullptr;
  }
  void empty(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) next();
  }
  void number(const std::optional<float>& value) {
    std::string* cell = next();
    if (cell == nullptr || !value) return;
    append_delimited_number(*cell, *value, style);
    cell->erase(0, cell->find_first_not_of(' '));
    cell->erase(cell->find_last_not_of(' ') + 1);
  }
  void derived(const std::optional<double>& value) {
    std::string* cell = next();
    if (cell != nullptr && value) append_derived_number(*cell, *value, style);
  }
  void whole(const std::optional<std::uint32_t>& value) {
    std::string* cell = next();
    if (cell != nullptr && value) append_whole_number(*cell, *value);
  }
  void text(std::string_view value) {
    if (std::string* cell = next()) cell->assign(value);
  }
};

// SOURCE, CASE and the row's fields, of the columns the page shows.
std::vector<std::string> cells_of(const comparison_table& table, std::size_t r, const table_style& style,
                                  const page_columns& columns) {
  const case_row& row = table.rows[r];
  cell_texts to{style, columns.shown, 0, {}};
  to.text(row.source < table.sources.size() ? std::string_view(table.sources[row.source]) : std::string_view());
  to.text(std::to_string(row.case_number));
  visit_row_fields(to, table, row, r < table.extras.size() ? &table.extras[r] : nullptr, style.groups);
  return to.cells;
}

// The headings of the columns the page shows.
std::vector<std::string> shown_headings(const comparison_table& table, const table_style& style,
                                        const page_columns& columns) {
  std::vector<std::string> all = table_headings(table, style);
  TORNEVIX_ASSERT(all.size() == columns.shown.size());
  std::vector<std::string> shown;
  shown.reserve(columns.shown_count);
  for (std::size_t c = 0; c < std::min(all.size(), columns.shown.size()); ++c)
    if (columns.shown[c]) shown.push_back(std::move(all[c]));
  return shown;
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
// the page; the columns of no value of the case are left out.
void append_one_case(std::string& out, const comparison_table& table, const table_style& style) {
  const page_columns columns = choose_page_columns(table, style.groups, 1);
  const std::vector<std::string> headings = shown_headings(table, style, columns);
  const std::vector<std::string> cells = cells_of(table, 0, style, columns);
  append_columns_note(out, columns);
  out += "<table class=\"one-case\" id=\"case\"><tbody>\n";
  for (std::size_t c = 0; c < std::min(headings.size(), cells.size()); ++c)
    if (c < 2 || !cells[c].empty()) append_list_line(out, headings[c], cells[c]);
  out += "</tbody></table>";
}

}  // namespace

void append_report_table(std::string& out, const comparison_table& table, const table_style& style) {
  if (table.rows.size() == 1) {
    append_one_case(out, table, style);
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
  const page_columns columns = choose_page_columns(table, style.groups, shown);
  append_columns_note(out, columns);
  out += "<div class=\"table-box\"><table class=\"cases\" id=\"cases\"><thead><tr>";
  for (const std::string& heading : shown_headings(table, style, columns)) append_heading_cell(out, heading);
  out += "</tr></thead><tbody>";
  for (std::size_t r = 0; r < shown; ++r) {
    out += "<tr>";
    for (const std::string& cell : cells_of(table, r, style, columns)) {
      out += "<td>";
      append_html_text(out, cell);
      out += "</td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody></table></div>";
}

}  // namespace tornevix
