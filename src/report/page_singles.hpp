// The report page's single propellants: the cases that belong to no sweep, as two scatter plots
// of the shifting impulse, against the density (only where the density is real, not a
// placeholder) and against the chamber temperature. Each point is named on hover, the best few
// also beside their points (placed clear of the others), and all of them in a list, highest
// impulse first.
#pragma once

#include <cstddef>
#include <string>

#include "report/page.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// At most this many points in each plot and entries in the list (those of the highest impulse),
// and this many of them named beside their points.
inline constexpr std::size_t drawn_single_points = 1000;
inline constexpr std::size_t labelled_single_points = 5;

// Appends the section, when at least 2 cases belong to no sweep.
void append_single_propellants(std::string& out, const comparison_table& table, const report_settings& settings);

}  // namespace tornevix
