#include "report/sweeps.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <optional>

#include "report/values.hpp"
#include "table/row_fields.hpp"

namespace tornevix {
namespace {

// Amounts are compared by their bits: the same bits are the same amount as the table shows it.
std::optional<std::uint32_t> amount_bits(const case_row& row, std::uint32_t column) {
  // Comparing bits makes 0 and -0 different amounts, and a NaN equal to another of the same bits.
  const std::optional<float> amount = amount_under(row, column);
  if (!amount) return std::nullopt;
  return std::bit_cast<std::uint32_t>(*amount);
}

// Needs at least one row. Amounts 10, 12, 10 give true; 10, 10, 10 give false, and so do 10,
// missing, 12, as a case without an amount has no place along x.
bool fills_and_varies(const std::vector<const case_row*>& rows, std::uint32_t column) {
  const std::optional<std::uint32_t> first = amount_bits(*rows.front(), column);
  if (!first) return false;
  bool varies = false;
  for (const case_row* row : rows) {
    const std::optional<std::uint32_t> amount = amount_bits(*row, column);
    if (!amount) return false;
    if (*amount != *first) varies = true;
  }
  return varies;
}

// Whether any amount differs between the cases, under the columns some case fills (under the
// others every case is the same: empty).
bool any_amount_varies(const comparison_table& table, const std::vector<const case_row*>& rows,
                       const std::vector<std::uint32_t>& filled) {
  for (const std::uint32_t column : filled) {
    if (column >= table.ingredient_columns.size()) continue;
    const std::optional<std::uint32_t> first = amount_bits(*rows.front(), column);
    for (const case_row* row : rows) {
      if (amount_bits(*row, column) != first) return true;
    }
  }
  return false;
}

// The first column (named `name`, when it is not empty) that every case fills and whose amount
// varies; `filled` holds every column a case fills, ascending.
std::optional<std::uint32_t> x_column_of(const comparison_table& table, const std::vector<const case_row*>& rows,
                                         const std::vector<std::uint32_t>& filled, std::string_view name) {
  for (const std::uint32_t column : filled) {
    if (column >= table.ingredient_columns.size()) continue;
    if ((name.empty() || table.ingredient_columns[column] == name) && fills_and_varies(rows, column))
      return column;
  }
  return std::nullopt;
}

// Whether every case has an O/F and it is not the same in all.
bool o_f_varies(const comparison_table& table, const std::vector<const case_row*>& rows) {
  const std::optional<double> first = oxidizer_to_fuel(table, *rows.front());
  if (!first) return false;
  bool varies = false;
  for (const case_row* row : rows) {
    const std::optional<double> o_f = oxidizer_to_fuel(table, *row);
    if (!o_f) return false;
    varies = varies || *o_f != *first;
  }
  return varies;
}

std::vector<std::uint32_t> filled_columns(const std::vector<const case_row*>& rows) {
  std::vector<std::uint32_t> columns;
  for (const case_row* row : rows) {
    // The row's count is capped at the size of its column array, so the copy cannot run past the
    // end.
    const std::size_t count = std::min<std::size_t>(row->ingredient_count, row->columns.size());
    columns.insert(columns.end(), row->columns.begin(),
                   row->columns.begin() + static_cast<std::ptrdiff_t>(count));
  }
  // std::unique drops only neighbouring duplicates, hence the sort. The sorted order also lets
  // group_sweeps compare two ingredient sets with a plain ==, whatever order the cases list them
  // in.
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  return columns;
}

}  // namespace

std::vector<sweep_plan> plan_sweeps(const comparison_table& table, std::string_view asked_x) {
  // The name is matched as the table's headings are: blanks at either end do not count.
  while (!asked_x.empty() && asked_x.front() == ' ') asked_x.remove_prefix(1);
  while (!asked_x.empty() && asked_x.back() == ' ') asked_x.remove_suffix(1);
  std::vector<std::vector<const case_row*>> rows_of(table.sources.size());
  for (const case_row& row : table.rows) {
    if (row.source < rows_of.size()) rows_of[row.source].push_back(&row);
  }
  std::vector<sweep_plan> plans;
  for (std::uint32_t source = 0; source < rows_of.size(); ++source) {
    std::vector<const case_row*>& rows = rows_of[source];
    if (rows.size() < fewest_sweep_cases) continue;
    std::vector<std::uint32_t> filled = filled_columns(rows);
    if (!any_amount_varies(table, rows, filled)) continue;
    sweep_plan plan;
    plan.source = source;
    if (!asked_x.empty()) {
      plan.x_column = x_column_of(table, rows, filled, asked_x);
      plan.asked_x_unusable = !plan.x_column;
    }
    if (asked_x.empty() && !table.oxidizer_columns.empty()) {
      plan.x_o_f = o_f_varies(table, rows);
      plan.o_f_unusable = !plan.x_o_f;
    }
    if (!plan.x_column && !plan.x_o_f) plan.x_column = x_column_of(table, rows, filled, {});
    plan.ingredients = std::move(filled);
    plan.rows = std::move(rows);
    plans.push_back(std::move(plan));
  }
  return plans;
}

sweep_groups group_sweeps(const std::vector<sweep_plan>& plans, std::size_t most_groups) {
  sweep_groups grouped;
  for (const sweep_plan& plan : plans) {
    const auto same = std::find_if(grouped.groups.begin(), grouped.groups.end(), [&](const sweep_group& group) {
      const sweep_plan& first = *group.plans.front();
      return first.x_column == plan.x_column && first.x_o_f == plan.x_o_f &&
             first.ingredients == plan.ingredients;
    });
    if (same != grouped.groups.end()) {
      same->plans.push_back(&plan);
    } else if (grouped.groups.size() < most_groups) {
      grouped.groups.push_back({{&plan}});
    } else {
      ++grouped.plans_left_out;
      grouped.cases_left_out += plan.rows.size();
    }
  }
  return grouped;
}

}  // namespace tornevix
