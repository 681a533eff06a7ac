/*
 * Chooses which columns the page's table shows when the full table would be too wide, and words
 * the note about the rest. choose_page_columns compares the number of columns the asked groups
 * give with the room the row count leaves. If they fit, it keeps them all; if not, it ranks
 * ingredients, elements and species together by how many rows have them and keeps names from the
 * top until one does not fit. lay_out then turns the kept names into one flag for each column of
 * the full table. The widths of a name's columns must be set first, since a width of zero marks a
 * kind that takes no column.
 */
#include "report/page_columns.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "report/page_bounds.hpp"
#include "report/page_parts.hpp"
#include "table/fixed_columns.hpp"
#include "table/row_fields.hpp"

namespace tornevix {
namespace {

enum class name_kind : std::uint8_t { ingredient, element, species };

// An ingredient, element or species, by the number of the page's rows that have it.
struct ranked_name {
  // Counted over the rows the page shows, not the whole table, and used as the rank when room is
  // short.
  std::size_t rows = 0;
  name_kind kind = name_kind::ingredient;
  // Unique only together with the kind: ingredient 3 and species 3 are different names.
  std::uint32_t column = 0;  // its column among those of its kind
};

bool asked(const column_groups& groups, column_group group) {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The columns of each ingredient, element and species the asked groups give.
void set_columns_each(page_columns& columns, const column_groups& groups) {
  // A group that was not asked for adds nothing to a name's width.
  const auto each = [&](column_group group, std::size_t width) { return asked(groups, group) ? width : 0; };
  // One ingredient can have columns in several groups: with amounts, ingredients and mixture all
  // asked for it takes 1 + 3 + 1 = 5. These widths must agree with those lay_out adds, or the room
  // is shared out by a wrong count.
  columns.ingredients.columns_each =
      each(column_group::amounts, 1) + each(column_group::ingredients, 3) + each(column_group::mixture, 1);
  columns.elements.columns_each = each(column_group::mixture, 1);
  columns.species.columns_each = each(column_group::species, 1);
}

// SOURCE, CASE and the asked groups' columns of no one ingredient, element or species.
std::size_t columns_of_no_name(const comparison_table& table, const column_groups& groups) {
  // Amounts, ingredients and species add nothing below, as all their columns belong to names. What
  // is counted here stays on the page however little room there is.
  std::size_t count = 2;
  for (const column_group group : groups) {
    if (group == column_group::performance) count += fixed_headings.size();
    if (group == column_group::mixture) count += mixture_columns_of_no_name(table);
    if (group == column_group::heat) count += heat_headings.size();
    if (group == column_group::motor) count += motor_column_count;
  }
  return count;
}

// Each ingredient, element and species that takes a column, with the number of the first `rows`
// rows that have it.
std::vector<ranked_name> names_by_rows(const comparison_table& table, const page_columns& columns,
                                       std::size_t rows) {
  // Filled kind after kind and, within a kind, in column order, so a name's place is the start of
  // its kind plus its column. The counting below relies on this and needs no search.
  std::vector<ranked_name> names;
  const auto add_kind = [&](name_kind kind, const kept_names& of) {
    if (of.columns_each == 0) return;
    for (std::uint32_t column = 0; column < of.names; ++column) names.push_back({0, kind, column});
  };
  add_kind(name_kind::ingredient, columns.ingredients);
  add_kind(name_kind::element, columns.elements);
  add_kind(name_kind::species, columns.species);
  // Where each kind's names begin in `names`; none when the kind takes no column.
  const std::size_t ingredients_at = 0;
  // A kind that takes no column has no entries, so it must not push the next one along. With 4
  // ingredients and 3 elements, species begin at 7, and species 2 is entry 9; if elements take no
  // column, species begin at 4.
  const std::size_t elements_at = columns.ingredients.columns_each != 0 ? columns.ingredients.names : 0;
  const std::size_t species_at =
      elements_at + (columns.elements.columns_each != 0 ? columns.elements.names : std::size_t{0});
  // Both tests keep the index inside the kind's own stretch. Without them a value of a kind that
  // was left out would be counted for a name of another kind.
  const auto count = [&](std::size_t at, const kept_names& of, std::size_t column) {
    if (of.columns_each != 0 && column < of.names) ++names[at + column].rows;
  };
  for (std::size_t r = 0; r < std::min(rows, table.rows.size()); ++r) {
    const case_row& row = table.rows[r];
    for (std::size_t k = 0; k < std::min<std::size_t>(row.ingredient_count, row.columns.size()); ++k)
      count(ingredients_at, columns.ingredients, row.columns[k]);
    // The extras can be fewer than the rows. A row beyond them still counts for its ingredients,
    // which is why this test comes after they are counted.
    if (r >= table.extras.size()) continue;
    for (const column_value& atoms : table.extras[r].atoms) count(elements_at, columns.elements, atoms.column);
    for (const column_value& moles : table.extras[r].species) count(species_at, columns.species, moles.column);
  }
  return names;
}

// One flag for each name, indexed by its column within its kind, so that lay_out can walk the
// names in table order whatever their rank.
struct kept_columns {
  std::vector<bool> ingredients, elements, species;
};

// The names whose columns the page keeps: those of the most rows first, as many as `room` columns
// hold.
kept_columns keep_names(const comparison_table& table, page_columns& columns, std::size_t rows,
                        std::size_t room) {
  kept_columns kept{std::vector<bool>(columns.ingredients.names, false),
                    std::vector<bool>(columns.elements.names, false),
                    std::vector<bool>(columns.species.names, false)};
  std::vector<ranked_name> names = names_by_rows(table, columns, rows);
  // The sort has to be stable: names with equal row counts stay in the order ingredients,
  // elements, species, and by column within each, so the same table gives the same choice on each
  // run.
  std::stable_sort(names.begin(), names.end(),
                   [](const ranked_name& a, const ranked_name& b) { return a.rows > b.rows; });
  for (const ranked_name& name : names) {
    kept_names& of = name.kind == name_kind::ingredient ? columns.ingredients
                     : name.kind == name_kind::element  ? columns.elements
                                                        : columns.species;
    // Stops at the first name that does not fit and does not look for a narrower one further down.
    // With room for 4 and ingredients of 3 columns each, the first leaves 1, the second ends the
    // loop, and a species of 1 column after it is left out too. So no name is kept while one
    // ranked above it is dropped.
    if (of.columns_each > room) break;
    room -= of.columns_each;
    ++of.kept;
    std::vector<bool>& kept_of = name.kind == name_kind::ingredient ? kept.ingredients
                                 : name.kind == name_kind::element  ? kept.elements
                                                                    : kept.species;
    kept_of[name.column] = true;
  }
  return kept;
}

// The page's columns in the table's order, group after group, as table_headings has them.
void lay_out(page_columns& columns, const comparison_table& table, const column_groups& groups,
             const kept_columns& kept) {
  columns.shown = {true, true};  // SOURCE, CASE
  for (const column_group group : groups) {
    // Remembers where this group begins, so that the counts at the end of the loop cover its
    // columns alone.
    const std::size_t start = columns.shown.size();
    const auto add = [&](std::size_t count, bool shown) {
      columns.shown.insert(columns.shown.end(), count, shown);
    };
    const auto add_each = [&](const std::vector<bool>& of, std::size_t width) {
      // A name's columns are shown or left out together: flags {true, false} at a width of 3 give
      // three shown columns and then three hidden ones.
      for (const bool shown : of) add(width, shown);
    };
    switch (group) {
      case column_group::amounts: add_each(kept.ingredients, 1); break;
      case column_group::performance: add(fixed_headings.size(), true); break;
      case column_group::ingredients: add_each(kept.ingredients, 3); break;
      // The flags are matched to the table's columns by position alone. The order inside this
      // group, first the columns of no name, then ingredients, then elements, must therefore stay
      // that of table_headings; otherwise the page would show and hide the wrong columns.
      case column_group::mixture:
        add(mixture_columns_of_no_name(table), true);
        add_each(kept.ingredients, 1);
        add_each(kept.elements, 1);
        break;
      case column_group::heat: add(heat_headings.size(), true); break;
      case column_group::species: add_each(kept.species, 1); break;
      case column_group::motor: add(motor_column_count, true); break;
    }
    const std::size_t count = columns.shown.size() - start;
    const auto shown = static_cast<std::size_t>(
        std::count(columns.shown.begin() + static_cast<std::ptrdiff_t>(start), columns.shown.end(), true));
    // Holds the group's full width and how many of its columns were left out, the two numbers
    // append_columns_note quotes for it.
    columns.groups.push_back({group, count, count - shown});
  }
  columns.shown_count = static_cast<std::size_t>(std::count(columns.shown.begin(), columns.shown.end(), true));
}

std::string_view group_name(column_group group) {
  switch (group) {
    case column_group::amounts: return "amounts";
    case column_group::performance: return "performance";
    case column_group::ingredients: return "ingredients";
    case column_group::mixture: return "mixture";
    case column_group::heat: return "heat";
    case column_group::species: return "species";
    case column_group::motor: return "motor";
  }
  return "";
}

// ", " between the parts of a list, " and " before its last.
void append_separator(std::string& out, std::size_t at, std::size_t parts) {
  // For three parts the calls give nothing, ", " and " and "; for two, nothing and " and ".
  if (at == 0) return;
  out += at + 1 == parts ? " and " : ", ";
}

}  // namespace

// Few rows meet the limit on columns, many rows the limit on cells: up to 125 rows the room is
// 2000 columns, and at 2000 rows it is 250000 / 2000 = 125. No rows count as one, which avoids a
// division by zero.
std::size_t page_column_room(std::size_t rows) {
  return std::min(page_table_columns, page_table_cells / std::max<std::size_t>(rows, 1));
}

// `rows` is the number of rows the page will show. It sets the room and also which rows count in
// the ranking, so it should be the number the table is then written with.
page_columns choose_page_columns(const comparison_table& table, const column_groups& groups, std::size_t rows) {
  page_columns columns;
  columns.ingredients.names = table.ingredient_columns.size();
  columns.elements.names = table.element_columns.size();
  columns.species.names = table.species_columns.size();
  set_columns_each(columns, groups);
  const std::size_t fixed = columns_of_no_name(table, groups);
  const std::size_t all = fixed + columns.ingredients.names * columns.ingredients.columns_each +
                          columns.elements.names * columns.elements.columns_each +
                          columns.species.names * columns.species.columns_each;
  const std::size_t room = page_column_room(rows);
  kept_columns kept;
  // When all fits, the rows are not looked at and each name is kept, even one that none of the
  // shown rows has.
  if (all <= room) {
    kept = {std::vector<bool>(columns.ingredients.names, true), std::vector<bool>(columns.elements.names, true),
            std::vector<bool>(columns.species.names, true)};
    columns.ingredients.kept = columns.ingredients.names;
    columns.elements.kept = columns.elements.names;
    columns.species.kept = columns.species.names;
  } else {
    // The sizes are unsigned, so taking `fixed` from a smaller room would wrap to a huge number
    // and keep everything. With zero instead, all the names' columns go, but the fixed ones stay,
    // and the table can then be wider than the room.
    kept = keep_names(table, columns, rows, room > fixed ? room - fixed : 0);
  }
  lay_out(columns, table, groups, kept);
  return columns;
}

void append_columns_note(std::string& out, const page_columns& columns) {
  if (!columns.cut()) return;
  out += "<p class=\"note\" id=\"table-columns-cut\" data-columns=\"";
  out += std::to_string(columns.shown_count);
  out += "\" data-table-columns=\"";
  out += std::to_string(columns.shown.size());
  out += "\">The page's table shows ";
  out += std::to_string(columns.shown_count);
  out += " of the table's ";
  out += std::to_string(columns.shown.size());
  out += " columns: it leaves out ";
  // Only groups that lost columns are named, and they are gathered first because the separator
  // needs to know which one is last.
  std::vector<const group_columns*> cut;
  for (const group_columns& group : columns.groups)
    if (group.left_out > 0) cut.push_back(&group);
  for (std::size_t at = 0; at < cut.size(); ++at) {
    append_separator(out, at, cut.size());
    out += std::to_string(cut[at]->left_out);
    out += " of the ";
    out += std::to_string(cut[at]->columns);
    // The word "columns" is written for the first group only: "40 of the 60 columns of ingredients
    // and 5 of the 9 of species".
    out += at == 0 ? " columns of " : " of ";
    out += group_name(cut[at]->group);
  }
  out += ", and keeps those of the ";
  struct kind {
    const kept_names* of;
    std::string_view one, many;
  };
  std::vector<kind> kinds;
  // A kind that none of the asked groups gives a column is left out, so the sentence does not
  // claim to keep names the table would not show anyway.
  for (const kind& each :
       {kind{&columns.ingredients, "ingredient", "ingredients"}, kind{&columns.elements, "element", "elements"},
        kind{&columns.species, "species", "species"}})
    if (each.of->columns_each != 0) kinds.push_back(each);
  for (std::size_t at = 0; at < kinds.size(); ++at) {
    append_separator(out, at, kinds.size());
    append_count(out, kinds[at].of->kept, kinds[at].one, kinds[at].many);
  }
  out += " that most of its rows have. The tool's table output has every column.</p>";
}

}  // namespace tornevix
