// The report page's pressure studies: where the cases of one set of ingredients (from any files)
// span two or more chamber pressures and a composition (the same amounts) was worked out at two or
// more of them, each quantity against the chamber pressure, one line per composition (up to
// twelve, chosen evenly along the study's x: O/F, or the first ingredient whose amount varies),
// and the best case at each pressure (the highest shifting impulse), with its composition named.
#pragma once

#include <cstddef>
#include <string>

#include "report/page.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// At most this many studies (the first, in the order of their first case), this many lines of
// compositions each, this many points on all their panels (longer lines are thinned as the
// sweeps' are) and this many pressures listed with their best case.
inline constexpr std::size_t drawn_pressure_studies = 6;
inline constexpr std::size_t drawn_compositions = 12;
inline constexpr std::size_t drawn_pressure_points = 6000;
inline constexpr std::size_t listed_pressures = 200;

// Appends the section, when the table holds a pressure study.
void append_pressure_studies(std::string& out, const comparison_table& table, const report_settings& settings);

}  // namespace tornevix
