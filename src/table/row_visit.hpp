// The fields of one row of the file mode's table, after SOURCE and CASE, in column order: each
// asked group's fields given to a sink, which writes them (TSV and CSV) or keeps them (the report
// page's table). A sink has these calls, each for one field (`empty` for `count` of them):
//   empty(count)  number(optional<float>)  derived(optional<double>)  whole(optional<uint32>)
//   text(string_view)
#pragma once

#include <cassert>
#include <optional>

#include "table/case_extras.hpp"
#include "table/comparison_table.hpp"
#include "table/formats.hpp"
#include "table/motor_warnings.hpp"
#include "table/row_fields.hpp"

namespace tornevix {

namespace row_visit {

// `width` fields per ingredient column: the row's ingredients under theirs, by `write(k)` for the
// row's k-th ingredient, and empty fields under the others.
template <class Sink, class Write>
void per_ingredient_column(Sink& to, const comparison_table& table, const case_row& row, std::size_t width,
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

template <class Sink>
void visit_group(Sink& to, const comparison_table& table, const case_row& row, const case_extras& extras,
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
        to.number(extras.heat_of_formation[k]);
        to.number(extras.density[k]);
        to.text(extras.composition[k]);
      });
      return;
    case column_group::mixture:
      to.whole(extras.run);
      to.number(extras.total_weight);
      if (has_oxidizer_to_fuel(table)) to.derived(oxidizer_to_fuel(table, row));
      per_ingredient_column(to, table, row, 1, [&](std::size_t k) {
        to.derived(share_percent(row.amounts[k], extras.total_weight));
      });
      for (const auto& atoms : values_by_column(extras.atoms, table.element_columns.size())) to.number(atoms);
      return;
    case column_group::heat:
      for (const auto& value : extras.heat) to.number(value);
      return;
    case column_group::species:
      for (const auto& moles : values_by_column(extras.species, table.species_columns.size())) to.number(moles);
      return;
    case column_group::motor:
      for (const auto& value : extras.motor) to.derived(value);
      to.text(joined_motor_warnings(table, row, extras));
      return;
  }
}

}  // namespace row_visit

// The row's fields after SOURCE and CASE, group after group; `extras` none: empty ones.
template <class Sink>
void visit_row_fields(Sink& to, const comparison_table& table, const case_row& row, const case_extras* extras,
                      const column_groups& groups) {
  const case_extras none;
  for (const column_group group : groups)
    row_visit::visit_group(to, table, row, extras != nullptr ? *extras : none, group);
}

}  // namespace tornevix
