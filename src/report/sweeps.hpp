// Which print-outs of the table are sweeps, and what their charts put along x.
//
// A print-out is a sweep when it has at least 3 cases and its cases' amounts are not all the
// same (an ingredient missing from a case differs from any amount). x is then the amount of the
// first ingredient column, in column order, that every case of the print-out fills and whose
// amount varies; the case number when there is none (the amounts vary, but no one ingredient is
// in every case).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/comparison_table.hpp"

namespace tornevix {

inline constexpr std::size_t fewest_sweep_cases = 3;

struct sweep_plan {
  std::uint32_t source = 0;
  std::vector<const case_row*> rows;       // the print-out's cases, in table order
  std::optional<std::uint32_t> x_column;   // the ingredient column along x; none: the case number
  bool asked_x_unusable = false;           // the asked ingredient is not in every case or does not vary
  bool x_o_f = false;                      // O/F along x (oxidizers named, no ingredient asked)
  bool o_f_unusable = false;               // oxidizers named, but O/F is not in every case or does not vary
  std::vector<std::uint32_t> ingredients;  // the ingredient columns its cases fill, ascending
};

// The sweeps of `table`, in source order. `asked_x`, when not empty, names the ingredient to put
// along x (the first column of that heading that every case of the print-out fills and whose
// amount varies); a print-out without such a column gets the usual x. Without it, where the table
// names oxidizers, x is O/F when every case has one and it varies.
std::vector<sweep_plan> plan_sweeps(const comparison_table& table, std::string_view asked_x);

// Sweeps drawn in one chart per quantity, one line per print-out: print-outs with the same
// ingredients (the same ingredient columns filled) and the same x, such as the chamber pressures
// of a pressure study. A sweep like no other is a group of its own.
struct sweep_group {
  std::vector<const sweep_plan*> plans;  // in source order
};

// The groups of `plans` (in source order), in the order of their first print-out: at most
// `most_groups` of them; the plans of no such group are left out and counted.
struct sweep_groups {
  std::vector<sweep_group> groups;
  std::size_t plans_left_out = 0;
  std::size_t cases_left_out = 0;
};
sweep_groups group_sweeps(const std::vector<sweep_plan>& plans, std::size_t most_groups);

}  // namespace tornevix
