#include "table/delimited_rows.hpp"

#include "reading/record/tsv_field.hpp"
#include "table/column_headings.hpp"
#include "table/delimited_fields.hpp"
#include "table/number_fields.hpp"
#include "table/row_visit.hpp"

namespace tornevix {

namespace {

char separator_of(const table_style& style) {
  if (style.format == table_format::tsv) return '\t';
  return style.decimal_comma ? ';' : ',';
}

std::string_view line_end_of(const table_style& style) {
  return style.format == table_format::csv ? std::string_view("\r\n") : std::string_view("\n");
}

// A text field (a name, a file name, a heading); one that a spreadsheet would take for a formula
// gets a leading ' (as OWASP advises for CSV files), so that it shows as the text it is. The '
// comes first: a TSV field's leading tab or CR is a blank after it.
void append_text_field(std::string& out, std::string_view bytes, const table_style& style) {
  std::string with_apostrophe;
  if (looks_like_formula(bytes)) bytes = with_apostrophe.append("'").append(bytes);
  if (style.format == table_format::csv) append_csv_field(out, bytes, separator_of(style));
  else append_tsv_field(out, bytes);
}

// Fields after the first: each begins with its separator.
struct fields {
  std::string& out;
  const table_style& style;
  char separator;

  void empty(std::size_t count = 1) { out.append(count, separator); }
  void number(const std::optional<float>& value) {
    out += separator;
    if (value) append_delimited_number(out, *value, style);
  }
  void derived(const std::optional<double>& value) {
    out += separator;
    if (value) append_derived_number(out, *value, style);
  }
  void whole(const std::optional<std::uint32_t>& value) {
    out += separator;
    if (value) append_whole_number(out, *value);
  }
  void text(std::string_view value) {
    out += separator;
    append_text_field(out, value, style);
  }
};

}  // namespace

void append_delimited_heading(std::string& out, const comparison_table& table, const table_style& style) {
  const std::vector<std::string> headings = table_headings(table, style);
  for (std::size_t h = 0; h < headings.size(); ++h) {
    if (h > 0) out += separator_of(style);
    append_text_field(out, headings[h], style);
  }
  out.append(line_end_of(style));
}

void append_delimited_row(std::string& out, const comparison_table& table, const case_row& row,
                          const case_extras* extras, const table_style& style) {
  append_text_field(out, table.sources[row.source], style);
  out += separator_of(style);
  append_whole_number(out, row.case_number);
  fields to{out, style, separator_of(style)};
  visit_row_fields(to, table, row, extras, style.groups);
  out.append(line_end_of(style));
}

}  // namespace tornevix
