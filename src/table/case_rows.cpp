/*
 * Converts a case record into a table row. column_keeper::place puts the ingredient amounts under
 * shared columns, adding a column when a name is new, and fill_values lays out the fixed values.
 * The keeper remembers the names and columns of the last case, so its calls build on one another,
 * while fill_values keeps no state.
 */
#include "table/case_rows.hpp"

#include "reading/value_list_scan.hpp"

namespace tornevix {

// Columns are only ever appended, so a position handed out earlier stays valid. The search is
// linear.
std::uint32_t column_keeper::column_of(std::string_view name, std::uint32_t occurrence) {
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].occurrence == occurrence && columns[c].name == name) return static_cast<std::uint32_t>(c);
  columns.push_back({std::string(name), occurrence});
  return static_cast<std::uint32_t>(columns.size() - 1);
}

void column_keeper::place(const case_record& record, case_row& row) {
  const auto count = static_cast<std::size_t>(record.ingredient_count);
  bool same = count == last_names.size();
  // The record's ingredients are numbered from 1, the row's from 0, hence i + 1.
  for (std::size_t i = 0; same && i < count; ++i)
    same = trim_blanks(record.ingredient_names[i + 1].view()) == last_names[i];
  if (!same) {
    last_names.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view name = trim_blanks(record.ingredient_names[i + 1].view());
      std::uint32_t occurrence = 0;
      // Only the names before i have been filled in for this case. Names A, B, A give occurrences
      // 0, 0, 1, so the second A gets its own column instead of sharing the first one's.
      for (std::size_t j = 0; j < i; ++j) occurrence += last_names[j] == name ? 1u : 0u;
      last_names[i] = std::string(name);
      last_columns[i] = column_of(name, occurrence);
    }
  }
  row.ingredient_count = static_cast<std::uint8_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    row.columns[i] = last_columns[i];
    row.amounts[i] = record.ingredient_amounts[i + 1];
  }
}

// The order of these assignments decides which column each value lands in, so it has to agree with
// the order of the fixed headings. The running index must stay within row.values.
void fill_values(const case_record& record, case_row& row) {
  std::size_t at = 0;
  row.values[at++] = record.density_lb_per_cu_in;
  row.values[at++] = record.density_g_per_cc;
  for (const float value : record.chamber_values) row.values[at++] = value;
  row.values[at++] = record.chamber_molecular_weight;
  for (const float value : record.exhaust_values) row.values[at++] = value;
  row.values[at++] = record.exhaust_molecular_weight;
  for (const float value : record.frozen_values) row.values[at++] = value;
  for (const float value : record.shifting_values) row.values[at++] = value;
}

// The failure carries a reading-past-the-end number, with its own words in place of the general
// ones.
source_failure no_case_found(std::uint32_t source) {
  return {source, failure_number::read_past_end, 0, "no case found: is this a print-out?"};
}

}  // namespace tornevix
