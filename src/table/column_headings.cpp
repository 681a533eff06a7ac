/*
 * Builds the heading row of a table, each heading either in words or as a key, as the style asks.
 * table_headings starts with the two columns that stand in every table and lets append_group add
 * the columns of each group in the order the style lists them. Columns for ingredients, elements
 * and species follow the table's own column lists, so those lists must be complete before the
 * headings are made. The order of the appends is the column order, and a row's cells have to be
 * laid out the same way.
 */
#include "table/column_headings.hpp"

#include "table/row_fields.hpp"

#include "table/fixed_columns.hpp"

namespace tornevix {

namespace {

bool keys(const table_style& style) { return style.headings == heading_form::keys; }

// "<NAME> WORDS" in words, "key <NAME>" as keys.
std::string named(const table_style& style, std::string_view name, std::string_view words, std::string_view key) {
  // The name changes sides between the forms: "ALUMINUM DENS" in words, "ingredient_density
  // ALUMINUM" as keys.
  if (keys(style)) return std::string(key).append(" ").append(name);
  return std::string(name).append(" ").append(words);
}

// A heading of one ingredient, element or species: "WORDS <NAME>" in words, "key <NAME>" as keys.
std::string prefixed(const table_style& style, std::string_view words, std::string_view key,
                     std::string_view name) {
  return std::string(keys(style) ? key : words).append(" ").append(name);
}

void append_mixture(std::vector<std::string>& into, const comparison_table& table, const table_style& style) {
  into.emplace_back(keys(style) ? "mixture_run" : "RUN");
  into.emplace_back(keys(style) ? "mixture_total_weight" : "TOTAL WEIGHT");
  // This column depends on the table, so the columns after it move by one with the test's answer;
  // a row's cells line up only if they follow the same test.
  if (has_oxidizer_to_fuel(table)) into.emplace_back(keys(style) ? "mixture_o_f" : "O/F");
  for (const std::string& name : table.ingredient_columns)
    into.push_back(prefixed(style, "SHARE", "mixture_share_percent", name));
  for (const std::string& symbol : table.element_columns)
    into.push_back(prefixed(style, "ATOMS", "mixture_gram_atoms", symbol));
}

void append_heat(std::vector<std::string>& into, const table_style& style) {
  for (std::size_t h = 0; h < heat_headings.size(); ++h) {
    // The key list covers one section and is gone through again for the next, with the prefix
    // telling them apart. If it has four keys, h = 1 gives heat_chamber_ with key 1, and h = 5
    // gives heat_exhaust_ with key 1 again. The worded headings are listed in full and need no
    // such step.
    if (keys(style))
      into.push_back(std::string(h < heat_json_keys.size() ? "heat_chamber_" : "heat_exhaust_")
                         .append(heat_json_keys[h % heat_json_keys.size()]));
    else into.emplace_back(heat_headings[h]);
  }
}

void append_species(std::vector<std::string>& into, const comparison_table& table, const table_style& style) {
  for (const species_heading& species : table.species_columns) {
    // The place is part of the heading, since a species found in both chamber and exhaust has a
    // column for each.
    const bool chamber = species.place == product_place::chamber;
    into.push_back(prefixed(style, chamber ? "CHAMBER" : "EXHAUST",
                            chamber ? "species_chamber_moles" : "species_exhaust_moles", species.name));
  }
}

void append_group(std::vector<std::string>& into, const comparison_table& table, const table_style& style,
                  column_group group) {
  switch (group) {
    case column_group::amounts:
      // In words the heading is the bare name; prefixed with empty words would put a blank before
      // it.
      for (const std::string& name : table.ingredient_columns)
        into.push_back(keys(style) ? prefixed(style, "", "ingredient_amount", name) : name);
      return;
    case column_group::performance:
      // One index serves both lists, so the keys must stand in the same order as the headings and
      // be no fewer.
      for (std::size_t v = 0; v < fixed_headings.size(); ++v)
        into.emplace_back(keys(style) ? fixed_json_keys[v] : fixed_headings[v]);
      return;
    case column_group::ingredients:
      // The three columns of one ingredient stay side by side, rather than all heats, then all
      // densities.
      for (const std::string& name : table.ingredient_columns) {
        into.push_back(named(style, name, "D-H", "ingredient_heat_of_formation"));
        into.push_back(named(style, name, "DENS", "ingredient_density"));
        into.push_back(named(style, name, "COMPOSITION", "ingredient_composition"));
      }
      return;
    case column_group::mixture: append_mixture(into, table, style); return;
    case column_group::heat: append_heat(into, style); return;
    case column_group::species: append_species(into, table, style); return;
    case column_group::motor:
      // The warnings column is no entry of the motor lists; it is added after them and ends the
      // group.
      for (std::size_t m = 0; m < motor_headings.size(); ++m)
        into.push_back(keys(style) ? std::string("motor_").append(motor_json_keys[m])
                                   : std::string(motor_headings[m]));
      into.push_back(keys(style) ? std::string("motor_").append(motor_warnings_json_key)
                                 : std::string(motor_warnings_heading));
      return;
  }
}

}  // namespace

std::vector<std::string> table_headings(const comparison_table& table, const table_style& style) {
  std::vector<std::string> headings{keys(style) ? "source" : "SOURCE", keys(style) ? "case" : "CASE"};
  // A group listed twice gets its columns twice, and a group not listed gets none.
  for (const column_group group : style.groups) append_group(headings, table, style, group);
  return headings;
}

}  // namespace tornevix
