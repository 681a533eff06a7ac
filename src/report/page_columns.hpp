// Which of the table's columns the report page's table shows, and the note of those it leaves
// out. It shows them all while its rows times its columns stay within page_table_cells (and its
// columns within page_table_columns). Past that it keeps SOURCE, CASE and every column that is no
// one ingredient's, element's or species', and of the columns that are (an ingredient's amount,
// D-H, DENS, COMPOSITION and SHARE, an element's ATOMS, a species' moles) those of the
// ingredients, elements and species that the most of the page's rows have, as many as fit; among
// equals, ingredients before elements before species, each in column order. The columns stay in
// the table's order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "table/comparison_table.hpp"
#include "table/formats.hpp"

namespace tornevix {

// How many columns of one asked group the table has, and how many of them the page leaves out.
struct group_columns {
  column_group group = column_group::amounts;
  std::size_t columns = 0;
  std::size_t left_out = 0;
};

// What one ingredient, element or species is on the page: how many of them the table has, how
// many the page keeps, and the columns each takes (0: the asked groups give it none).
struct kept_names {
  std::size_t names = 0;
  std::size_t kept = 0;
  std::size_t columns_each = 0;
};

struct page_columns {
  std::vector<bool> shown;  // for each heading of table_headings: whether the page shows its column
  std::size_t shown_count = 0;
  std::vector<group_columns> groups;  // the asked groups, in order
  kept_names ingredients, elements, species;
  bool cut() const { return shown_count < shown.size(); }
};

// The columns the page may show for `rows` rows of its table.
std::size_t page_column_room(std::size_t rows);

// The page's columns for its first `rows` rows of `table` (whose extras those rows have).
page_columns choose_page_columns(const comparison_table& table, const column_groups& groups, std::size_t rows);

// The note of what the page leaves out, when it leaves out any column.
void append_columns_note(std::string& out, const page_columns& columns);

}  // namespace tornevix
