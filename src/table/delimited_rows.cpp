#include "table/delimited_rows.hpp"

#include <cassert>

#include "table/column_headings.hpp"
#include "table/delimited_fields.hpp"
#include "table/number_fields.hpp"
#include "table/row_fields.hpp"

namespace tornevix {

namespace {

char separator_of(const table_style& style) {
  if (style.format == table_format::tsv) return '\t';
  return style.decimal_comma ? ';' : ',';
}

std::string_view line_end_of(const table_style& style) {
  return style.format == table_format::csv ? std::string_view("\r\n") : std::string_view("\n");
}

void append_text_field(std::string& out, std::string_view bytes, const table_style& style) {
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

// One field (or `width` fields) per ingredient column: the row's ingredients under theirs, by
// `write(k)` for the row's k-th ingredient, and empty fields under the others.
template <class Write>
void per_ingredient_column(fields& to, const comparison_table& table, const case_row& row, std::size_t width,
                           Write&& write) {
  const ingredients_by_column sorted = sort_by_column(row);
  std::size_t columns_written = 0;
  for (std::size_t k = 0; k < sorted.count; ++k) {
    const std::size_t column = row.columns[sorted.order[k]];
    // A case's ingredients stand under distinct columns: a name it holds twice has two columns.
    assert(column >= columns_written && column < table.ingredient_columns.size());
    to.empty((column - columns_written) * width);
    write(sorted.order[k]);
    columns_written = column + 1;
  }
  to.empty((table.ingredient_columns.size() - columns_written) * width);
}

void append_group(fields& to, const comparison_table& table, const case_row& row, const case_extras* extras,
                  column_group group) {
  switch (group) {
    case column_group::amounts:
      per_ingredient_column(to, table, row, 1, [&](std::size_t k) { to.number(row.amounts[k]); });
      return;
    case column_group::performance:
      for (const float value : row.values) to.number(value);
      return;
    case column_group::ingredients:
      per_ingredient_column(to, table, row, 3, [&](std::size_t k) {
        to.number(extras->heat_of_formation[k]);
        to.number(extras->density[k]);
        to.text(extras->composition[k]);
      });
      return;
    case column_group::mixture:
      to.whole(extras->run);
      to.number(extras->total_weight);
      per_ingredient_column(to, table, row, 1, [&](std::size_t k) {
        to.derived(share_percent(row.amounts[k], extras->total_weight));
      });
      for (const auto& atoms : values_by_column(extras->atoms, table.element_columns.size())) to.number(atoms);
      return;
    case column_group::heat:
      for (const auto& value : extras->heat) to.number(value);
      return;
    case column_group::species:
      for (const auto& moles : values_by_column(extras->species, table.species_columns.size())) to.number(moles);
      return;
    case column_group::motor:
      for (const auto& value : extras->motor) to.derived(value);
      return;
  }
}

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
  const case_extras none;
  for (const column_group group : style.groups)
    append_group(to, table, row, extras != nullptr ? extras : &none, group);
  out.append(line_end_of(style));
}

}  // namespace tornevix
