/*
 * Puts a case's placeholder marks and motor flags into words. motor_warnings builds the list in a
 * fixed order, density, shifting solution, then products, and joined_motor_warnings makes one text
 * of it. report_note uses the case's extras where its details were read; otherwise
 * joined_warnings_of_values works out what it can from the row's values and sends that through the
 * same wording.
 */
#include "table/motor_warnings.hpp"

#include "table/motor_density.hpp"
#include "table/motor_values.hpp"

namespace tornevix {

namespace {

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string_view>& names) {
  std::string words;
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (n > 0) words += n + 1 == names.size() ? " and " : ", ";
    words.append(names[n]);
  }
  return words;
}

std::string placeholder_words(const comparison_table& table, const case_row& row, const case_extras& extras) {
  // The placeholder is set but no ingredient is marked, so it was the mixture's own density that
  // fell below the line.
  if (extras.placeholder_ingredients == 0) return "placeholder density of the mixture";
  // The views point into the table's headings, so they are used up here while the table is alive.
  std::vector<std::string_view> names;
  for (std::size_t k = 0; k < row.ingredient_count; ++k)
    if ((extras.placeholder_ingredients & (1U << k)) != 0 && row.columns[k] < table.ingredient_columns.size())
      names.emplace_back(table.ingredient_columns[row.columns[k]]);  // headed without blanks around
  return "placeholder density of " + listed(names);
}

std::string shifting_words(std::uint8_t flags) {
  std::vector<std::string_view> why;
  if ((flags & motor_flag::shifting_is_ex_not_above_one) != 0) why.emplace_back("IS EX not above 1");
  if ((flags & motor_flag::shifting_p_star_not_below_chamber) != 0)
    why.emplace_back("P* not below the chamber pressure");
  if ((flags & motor_flag::shifting_c_star_off_ideal) != 0) why.emplace_back("C* more than 10% off the ideal c*");
  std::string words = "failed shifting solution: ";
  // IS EX and C* flags together give "failed shifting solution: IS EX not above 1, C* more than
  // 10% off the ideal c*".
  for (std::size_t w = 0; w < why.size(); ++w) words.append(w > 0 ? ", " : "").append(why[w]);
  return words;
}

// The chamber products that stop the condensed fraction for the reason `flag`.
std::string products_words(const comparison_table& table, const case_extras& extras, std::uint8_t flag) {
  std::vector<std::string_view> names;
  // The flags keep only the reason, so the names are found by asking product_stops_fraction again.
  // This lists each chamber product that stops for this reason, not just the first, which ended
  // the sum. Comparing with == works because that function returns a single flag or 0.
  for (const column_value& product : extras.species) {
    if (product.column >= table.species_columns.size()) continue;
    const species_heading& heading = table.species_columns[product.column];
    if (heading.place == product_place::chamber && product_stops_fraction(heading.name) == flag)
      names.emplace_back(heading.name);
  }
  const std::string_view words = flag == motor_flag::condensed_name_may_be_cut
                                     ? "product name cut at 8 characters: "
                                     : "condensed product of unknown formula: ";
  return std::string(words).append(listed(names)).append(" (no condensed fraction)");
}

}  // namespace

std::vector<std::string> motor_warnings(const comparison_table& table, const case_row& row,
                                        const case_extras& extras) {
  std::vector<std::string> warnings;
  // Without details the marks and flags say nothing about the case, so the list stays empty.
  if (!extras.details_read) return warnings;
  if (extras.placeholder_density) warnings.push_back(placeholder_words(table, row, extras));
  if ((extras.motor_flags & motor_flag::shifting_failed) != 0)
    warnings.push_back(shifting_words(extras.motor_flags));
  for (const std::uint8_t flag : {motor_flag::condensed_name_may_be_cut, motor_flag::condensed_formula_unknown})
    if ((extras.motor_flags & flag) != 0) warnings.push_back(products_words(table, extras, flag));
  return warnings;
}

std::string joined_warnings_of_values(const case_row& row) {
  constexpr std::size_t chamber_p_atm_column = 2 + 2;
  // Skips the two densities, the chamber, exhaust and frozen values and the single value after
  // each of the first two groups. These offsets must change together with the layout of
  // row.values.
  constexpr std::size_t shifting_column =
      2 + chamber_value_count + 1 + exhaust_value_count + 1 + frozen_value_count;
  motor_inputs inputs;
  // The inputs of the ideal c* are left absent, so only the IS EX and P* tests can set a flag
  // here.
  inputs.chamber_p_atm = row.values[chamber_p_atm_column];
  inputs.shifting_is_ex = row.values[shifting_column + 1];
  inputs.shifting_p_star_atm = row.values[shifting_column + 3];
  case_extras extras;
  // Set by hand, since motor_warnings returns nothing for extras whose details were not read.
  extras.details_read = true;
  extras.motor_flags =
      static_cast<std::uint8_t>(compute_motor_values(inputs).flags & motor_flag::shifting_failed);
  extras.placeholder_density = print_out_density_is_placeholder(row, nullptr);
  // An empty table is enough: the product flags were masked off, so no product is looked up.
  return joined_motor_warnings(comparison_table{}, row, extras);
}

row_note report_note(const comparison_table& table, const case_row& row, const case_extras* extras) {
  const bool details = extras != nullptr && extras->details_read;
  // The first member judges the print-out alone, while the words follow the settled marks: a
  // placeholder replaced by a given density is still true here but may bring no warning.
  return {print_out_density_is_placeholder(row, extras),
          details ? joined_motor_warnings(table, row, *extras) : joined_warnings_of_values(row)};
}

std::string joined_motor_warnings(const comparison_table& table, const case_row& row, const case_extras& extras) {
  std::string joined;
  for (const std::string& warning : motor_warnings(table, row, extras))
    joined.append(joined.empty() ? "" : "; ").append(warning);
  return joined;
}

}  // namespace tornevix
