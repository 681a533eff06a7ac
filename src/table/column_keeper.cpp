#include "table/column_keeper.hpp"

#include "reading/line_fields.hpp"

namespace tornevix {

std::uint32_t column_keeper::column_of(std::string_view name, std::uint32_t occurrence) {
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].occurrence == occurrence && columns[c].name == name) return static_cast<std::uint32_t>(c);
  columns.push_back({std::string(name), occurrence});
  return static_cast<std::uint32_t>(columns.size() - 1);
}

case_row column_keeper::row_of(const case_record& record) {
  const std::size_t count = record.ingredient_count;
  bool same = count == last_names.size();
  for (std::size_t i = 0; same && i < count; ++i)
    same = trim_blanks(record.ingredient_names[i + 1]) == last_names[i];
  if (!same) {
    last_names.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view name = trim_blanks(record.ingredient_names[i + 1]);
      std::uint32_t occurrence = 0;
      for (std::size_t j = 0; j < i; ++j) occurrence += last_names[j] == name ? 1u : 0u;
      last_names[i] = std::string(name);
      last_columns[i] = column_of(name, occurrence);
    }
  }
  case_row row;
  row.ingredient_count = static_cast<std::uint8_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    row.columns[i] = last_columns[i];
    row.amounts[i] = record.ingredient_amounts[i + 1];
  }
  row.values = values_in_column_order(record);
  return row;
}

}  // namespace tornevix
