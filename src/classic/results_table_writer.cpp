#include "classic/results_table_writer.hpp"

#include "numbers/wide_number_text.hpp"

namespace tornevix {

namespace {

constexpr int results_file = 2;
constexpr std::int16_t tab_code = 9;

// The record's values after the ingredient amounts, in column order.
std::array<float, fixed_headings.size()> values_in_column_order(const case_record& record) {
  std::array<float, fixed_headings.size()> values{};
  std::size_t at = 0;
  values[at++] = record.density_lb_per_cu_in;
  values[at++] = record.density_g_per_cc;
  for (float value : record.chamber_values) values[at++] = value;
  values[at++] = record.chamber_molecular_weight;
  for (float value : record.exhaust_values) values[at++] = value;
  values[at++] = record.exhaust_molecular_weight;
  for (float value : record.frozen_values) values[at++] = value;
  for (float value : record.shifting_values) values[at++] = value;
  return values;
}

}  // namespace

void write_heading_row(run_files& files, const case_record& record) {
  constexpr auto where = failure_place::build_heading_row;
  const text tab = char_text(*files.store, tab_code, where);
  text heading(*files.store, {}, where);
  for (float i = 1; i <= record.ingredient_count; i = i + 1) {
    const text& name = record.ingredient_names[ingredient_index(i, where)];
    heading = join_texts(join_texts(heading, as_one_field(name.view()), where), tab, where);
  }
  for (std::size_t h = 0; h < fixed_headings.size(); ++h) {
    heading = join_texts(heading, fixed_headings[h], where);
    if (h + 1 < fixed_headings.size()) heading = join_texts(heading, tab, where);
  }
  write_text(files, results_file, heading.view(), failure_place::write_heading_row);
  write_line_end(files, results_file, failure_place::write_heading_row);
}

void write_case_row(run_files& files, const case_record& record, decimal_mark mark) {
  const text tab = char_text(*files.store, tab_code, failure_place::write_field_tab);
  for (float i = 1; i <= record.ingredient_count; i = i + 1) {
    const float amount = record.ingredient_amounts[ingredient_index(i, failure_place::write_amount_item)];
    write_number_item(files, results_file, amount, failure_place::write_amount_item, mark);
    write_text(files, results_file, tab.view(), failure_place::write_field_tab);
  }
  const auto values = values_in_column_order(record);
  for (std::size_t v = 0; v < values.size(); ++v) {
    write_number_item(files, results_file, values[v], failure_place::write_value_item, mark);
    if (v + 1 < values.size()) write_text(files, results_file, tab.view(), failure_place::write_field_tab);
  }
  write_line_end(files, results_file, failure_place::write_row_end);
}

}  // namespace tornevix
