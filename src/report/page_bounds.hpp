// How much of a table the report page shows: its table, its charts and its lists stop at these
// bounds, so that a page stays a few megabytes and opens in a browser whatever the run read, and
// the page says what it left out. The table output holds everything. The bounds are far above
// what a real study asks (a few hundred cases, tens of ingredients, a few dozen files).
#pragma once

#include <cstddef>

namespace tornevix {

// The table: at most this many rows (the first), and at most this many cells in all, so that a
// table of many rows shows fewer columns; never more than page_table_columns columns.
inline constexpr std::size_t report_table_rows = 2000;
inline constexpr std::size_t page_table_cells = 250000;
inline constexpr std::size_t page_table_columns = 2000;

// The sweeps: at most this many sweep charts (the first, in file order), at most this many lines
// in a chart of several print-outs (one per print-out, each its own look), and at most this many
// plotted points on the page in all. A line of more points than its share is thinned (charts.hpp).
inline constexpr std::size_t drawn_sweep_charts = 24;
inline constexpr std::size_t drawn_group_lines = 28;
inline constexpr std::size_t drawn_sweep_points = 12000;

// A line of more points than this is thinned even when the page has room for it.
inline constexpr std::size_t unthinned_line_points = 2000;

// The comparison: this many bars at most in each chart (the best).
inline constexpr std::size_t comparison_bars = 50;
// The cases with warnings the page lists, at most.
inline constexpr std::size_t warned_cases_listed = 200;

// The lists: at most this many files read, and this many failures (the first of each).
inline constexpr std::size_t listed_files = 2000;
inline constexpr std::size_t listed_failures = 1000;

}  // namespace tornevix
