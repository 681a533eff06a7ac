/*
 * Builds one set of columns from the print-outs' own, then hands out rows with their column
 * numbers changed to match. merge_print_outs runs first and records, for each print-out, which
 * table column each of its columns became. table_rows uses those records on copies of the rows, so
 * the results keep their own numbering and a stretch can be asked for again. Both must be given
 * the same results in the same order.
 */
#include "table/table_merge.hpp"

#include <map>
#include <tuple>

namespace tornevix {

merged_table merge_print_outs(const std::vector<std::string>& sources,
                              const std::vector<print_out_result>& results) {
  merged_table merged;
  comparison_table& table = merged.table;
  table.sources = sources;
  std::map<std::pair<std::string, std::uint32_t>, std::uint32_t> ingredients;
  std::map<std::pair<std::string, std::uint32_t>, std::uint32_t> elements;
  std::map<std::tuple<product_place, std::string, std::uint32_t>, std::uint32_t> species;
  for (std::size_t source = 0; source < results.size(); ++source) {
    const print_out_result& result = results[source];
    column_maps& maps = merged.maps.emplace_back();
    for (const ingredient_column& column : result.columns) {
      // The number offered is the one the next new column will get, and it is used only if the key
      // is new. With A and B in the table, a print-out with B and C gets the map 1, 2.
      const auto [found, added] = ingredients.try_emplace(
          {column.name, column.occurrence}, static_cast<std::uint32_t>(table.ingredient_columns.size()));
      if (added) table.ingredient_columns.push_back(column.name);
      // Recorded for known columns too, so the map has an entry at every column number of the
      // print-out.
      maps.ingredients.push_back(found->second);
    }
    for (const element_column& column : result.elements) {
      const auto [found, added] = elements.try_emplace({column.symbol, column.occurrence},
                                                       static_cast<std::uint32_t>(table.element_columns.size()));
      if (added) table.element_columns.push_back(column.symbol);
      maps.elements.push_back(found->second);
    }
    for (const species_column& column : result.species) {
      // The place is part of the key, so one name in two places gets two columns.
      const auto [found, added] = species.try_emplace({column.place, column.name, column.occurrence},
                                                      static_cast<std::uint32_t>(table.species_columns.size()));
      if (added) table.species_columns.push_back({column.place, column.name});
      maps.species.push_back(found->second);
    }
    for (const source_failure& failure : result.failures)
      table.failures.emplace_back(failure).source = static_cast<std::uint32_t>(source);
  }
  return merged;
}

platform::os_error table_rows(const std::vector<print_out_result>& results, const merged_table& merged,
                              std::size_t source, std::size_t first, std::size_t count,
                              std::vector<case_row>& rows, std::vector<case_extras>* extras) {
  const column_maps& maps = merged.maps[source];
  if (extras == nullptr) {
    if (const platform::os_error error = results[source].rows.copy(first, count, rows);
        error != platform::os_error::none)
      return error;
  } else {
    std::vector<std::string> bytes;
    if (const platform::os_error error = results[source].rows.copy(first, count, rows, bytes);
        error != platform::os_error::none)
      return error;
    extras->resize(bytes.size());
    for (std::size_t r = 0; r < bytes.size(); ++r) {
      case_extras& row_extras = (*extras)[r];
      // What this process wrote it reads back; bytes that are not its own give no extras.
      if (!decode_extras(bytes[r], row_extras)) row_extras = case_extras{};
      // The decoded columns are still the print-out's own and serve as indexes into its maps.
      for (column_value& atoms : row_extras.atoms) atoms.column = maps.elements[atoms.column];
      for (column_value& moles : row_extras.species) moles.column = maps.species[moles.column];
    }
  }
  for (case_row& row : rows) {
    row.source = static_cast<std::uint32_t>(source);
    // Only the first `ingredient_count` entries are in use. The new numbers need not ascend: a
    // print-out with B before A, in a table with A before B, turns 0, 1 into 1, 0.
    for (std::size_t i = 0; i < row.ingredient_count; ++i) row.columns[i] = maps.ingredients[row.columns[i]];
  }
  // Must follow the loop above, because the densities go by the table's ingredient columns.
  if (extras != nullptr)
    for (std::size_t r = 0; r < rows.size() && r < extras->size(); ++r)
      settle_motor_density(rows[r], (*extras)[r], merged.densities);
  return platform::os_error::none;
}

}  // namespace tornevix
