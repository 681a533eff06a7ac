/*
 * Turns case records into table rows and extras, giving each ingredient, element and species a
 * column number as it first turns up. The column lists are shared by the cases that pass through
 * one keeper, and grow only at the end, so a number handed out earlier keeps its meaning as later
 * cases add columns. row_of also remembers the last case's ingredient names and their columns, to
 * skip the search when the next case repeats them. extras_of fills the values beside the row, in
 * the row's ingredient order, and has the motor values computed from the record and its details.
 */
#include "table/column_keeper.hpp"

#include <algorithm>

#include "table/motor_values.hpp"

namespace tornevix {

// Name and occurrence together identify a column; when no column has both, a new one is added at
// the end.
std::uint32_t column_keeper::column_of(std::string_view name, std::uint32_t occurrence) {
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].occurrence == occurrence && columns[c].name == name) return static_cast<std::uint32_t>(c);
  columns.push_back({std::string(name), occurrence});
  return static_cast<std::uint32_t>(columns.size() - 1);
}

case_row column_keeper::row_of(const case_record& record) {
  const std::size_t count = record.ingredient_count;
  // The names must agree in number and in order for the remembered columns to serve; a changed
  // order alone leads to a new search.
  bool same = count == last_names.size();
  // The record counts its ingredients from 1, while the row and the remembered lists count from 0,
  // hence i + 1 here and below.
  for (std::size_t i = 0; same && i < count; ++i) same = ingredient_heading_name(record, i + 1) == last_names[i];
  if (!same) {
    last_names.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view name = ingredient_heading_name(record, i + 1);
      std::uint32_t occurrence = 0;
      // Counts the earlier ingredients of this case with the same name. In an empty table A, B, A
      // has occurrences 0, 0, 1 and gets columns 0, 1, 2; a next case of B, A then gets 1 and 0.
      // The names before i must already be stored for this to work.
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

std::uint32_t column_keeper::element_column_of(std::string_view symbol, std::uint32_t occurrence) {
  for (std::size_t c = 0; c < elements.size(); ++c)
    if (elements[c].occurrence == occurrence && elements[c].symbol == symbol)
      return static_cast<std::uint32_t>(c);
  elements.push_back({std::string(symbol), occurrence});
  return static_cast<std::uint32_t>(elements.size() - 1);
}

// The place takes part in the match, so one name in the chamber and in the exhaust makes two
// columns.
std::uint32_t column_keeper::species_column_of(product_place place, std::string_view name,
                                               std::uint32_t occurrence) {
  for (std::size_t c = 0; c < species.size(); ++c)
    if (species[c].place == place && species[c].occurrence == occurrence && species[c].name == name)
      return static_cast<std::uint32_t>(c);
  species.push_back({place, std::string(name), occurrence});
  return static_cast<std::uint32_t>(species.size() - 1);
}

namespace {

// The k-th occurrence of each name within one list: a name a list holds twice gets two columns.
template <class Names, class ColumnOf>
void place_each(const Names& names, std::vector<column_value>& into, ColumnOf&& column_of) {
  // The target is emptied first, so a caller with several lists has to collect each result before
  // the next call.
  into.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::uint32_t occurrence = 0;
    for (std::size_t j = 0; j < i; ++j) occurrence += names[j].first == names[i].first ? 1u : 0u;
    into.push_back({column_of(names[i].first, occurrence), names[i].second});
  }
}

// Positions within the record's chamber, frozen and shifting value arrays. Each array has its own
// order, so a number means something only with its array: 0 is the temperature among the chamber
// values and the impulse among the shifting ones.
constexpr std::size_t chamber_t_k_value = 0;
constexpr std::size_t chamber_p_atm_value = 2;
constexpr std::size_t chamber_cp_cv_value = 6;
constexpr std::size_t chamber_gas_value = 7;
constexpr std::size_t frozen_c_star_value = 4;
constexpr std::size_t shifting_impulse_value = 0;
constexpr std::size_t shifting_is_ex_value = 1;
constexpr std::size_t shifting_p_star_value = 3;
constexpr std::size_t shifting_c_star_value = 4;

}  // namespace

case_extras column_keeper::extras_of(const case_record& record, const case_details& details) {
  case_extras extras;
  extras.details_read = true;
  extras.run = details.run;
  extras.total_weight = details.total_weight;
  for (std::size_t i = 0; i < record.ingredient_count; ++i) {
    const ingredient_details& ingredient = details.ingredients[i + 1];
    extras.heat_of_formation[i] = ingredient.heat_of_formation;
    extras.density[i] = ingredient.density;
    extras.composition[i] = ingredient.composition;
  }
  // When no atoms were read the list stays empty, so the case adds no element columns and is not
  // taken as having amounts of zero.
  if (details.atoms_read()) {
    std::vector<std::pair<std::string_view, float>> atoms;
    for (const element_gram_atoms& element : details.atoms.elements)
      atoms.emplace_back(element.symbol(), element.gram_atoms);
    place_each(atoms, extras.atoms,
               [this](std::string_view symbol, std::uint32_t k) { return element_column_of(symbol, k); });
  }
  std::size_t at = 0;
  // Chamber first, then exhaust: positions 0 to 3 are the chamber's and 4 to 7 the exhaust's,
  // which fills the eight places of the array.
  for (const section_details* section : {&details.chamber, &details.exhaust}) {
    extras.heat[at++] = section->gas_molar_heat;
    extras.heat[at++] = section->total_molar_heat;
    extras.heat[at++] = section->gas_moles;
    extras.heat[at++] = section->condensed_moles;
  }
  std::vector<column_value> placed;
  // Occurrences are counted within one section, since each section has its own call of place_each;
  // its result is then added to the species collected so far.
  for (const product_place place : {product_place::chamber, product_place::exhaust}) {
    const section_details& section = place == product_place::chamber ? details.chamber : details.exhaust;
    if (!section.products_read()) continue;
    std::vector<std::pair<std::string_view, float>> products;
    for (const product_entry& product : section.products.products)
      products.emplace_back(product.name(), product.moles);
    place_each(products, placed, [this, place](std::string_view name, std::uint32_t k) {
      return species_column_of(place, name, k);
    });
    extras.species.insert(extras.species.end(), placed.begin(), placed.end());
  }
  motor_inputs inputs;
  inputs.total_weight_g = details.total_weight;
  inputs.density_g_per_cc = record.density_g_per_cc;
  inputs.chamber_cp_cv = record.chamber_values[chamber_cp_cv_value];
  inputs.chamber_t_k = record.chamber_values[chamber_t_k_value];
  inputs.chamber_p_atm = record.chamber_values[chamber_p_atm_value];
  // The moles line and the GAS column state the same number; the moles line where there is one.
  inputs.chamber_gas_moles = details.chamber.gas_moles.value_or(record.chamber_values[chamber_gas_value]);
  // The span only points at the products held in details, which stay in place through the
  // computation; without products the input keeps its default.
  if (details.chamber.products_read())
    inputs.chamber_products = std::span<const product_entry>(details.chamber.products.products);
  inputs.shifting_c_star_ft_per_s = record.shifting_values[shifting_c_star_value];
  inputs.shifting_impulse_s = record.shifting_values[shifting_impulse_value];
  inputs.shifting_is_ex = record.shifting_values[shifting_is_ex_value];
  inputs.shifting_p_star_atm = record.shifting_values[shifting_p_star_value];
  inputs.frozen_c_star_ft_per_s = record.frozen_values[frozen_c_star_value];
  const motor_values motor = compute_motor_values(inputs);
  // The order is that of the motor value positions: density at 0, c_star at 5, frozen_c_star at 7,
  // ideal_c_star at 8. A value moved or put in between would be read under another's position and
  // heading.
  extras.motor = {motor.density_kg_per_m3,
                  motor.k,
                  motor.chamber_t_k,
                  motor.exhaust_molar_mass_g_per_mol,
                  motor.condensed_mass_fraction,
                  motor.c_star_m_per_s,
                  motor.impulse_n_s_per_kg,
                  motor.frozen_c_star_m_per_s,
                  motor.ideal_c_star_m_per_s,
                  motor.isp_star_s};
  extras.motor_flags = motor.flags;
  return extras;
}

}  // namespace tornevix
