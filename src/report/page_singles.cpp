/*
 * Gathers the cases whose print-out is no sweep, ranks them by shifting impulse and writes them as
 * two scatter plots and a table. The selection comes first; its rows are then named, and the same
 * rows and names, matched by index, go to both plots and to the list. The ranking is done once:
 * the plots take their first points as the best, and the list keeps the order it is given. The
 * rows are pointers into the table, which must stay unchanged while the section is written.
 */
#include "report/page_singles.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "report/axes.hpp"
#include "report/charts.hpp"
#include "report/density_placeholder.hpp"
#include "report/html_text.hpp"
#include "report/line_names.hpp"
#include "report/page_parts.hpp"
#include "report/quantities.hpp"
#include "report/sweeps.hpp"
#include "report/values.hpp"

namespace tornevix {
namespace {

constexpr int scatter_intervals = 6;

// The cases of no sweep with a finite impulse, highest impulse first (the earlier case among
// equals), at most drawn_single_points of them; and how many there are in all.
struct single_cases {
  std::vector<const case_row*> rows;
  // Counted before the cut to drawn_single_points, so the text can give the full number.
  std::size_t all = 0;
};

single_cases singles_of(const comparison_table& table, const report_settings& settings) {
  // Indexed by source. The sweeps section plans with the same x ingredient, so a print-out is
  // judged alike in both; one whose sweep chart is left out for want of room still counts as a
  // sweep and does not turn up here.
  std::vector<bool> in_sweep(table.sources.size(), false);
  for (const sweep_plan& plan : plan_sweeps(table, settings.x_ingredient)) in_sweep[plan.source] = true;
  single_cases singles;
  // A NaN impulse must not get through: it compares false with everything and would break the
  // ordering that the sort below needs.
  for (const case_row& row : table.rows)
    if (row.source < in_sweep.size() && !in_sweep[row.source] &&
        std::isfinite(row.values[shifting_impulse.column]))
      singles.rows.push_back(&row);
  singles.all = singles.rows.size();
  const auto higher = [](const case_row* a, const case_row* b) {
    const float x = a->values[shifting_impulse.column];
    const float y = b->values[shifting_impulse.column];
    // The pointers lead into table.rows, so the lower address is the earlier case. The partial
    // sort is not stable, so without this tie-break equal impulses could come out in any order.
    return x > y || (x == y && a < b);
  };
  const std::size_t kept = std::min(singles.rows.size(), drawn_single_points);
  // Only the first `kept` places are put in order; what lies behind them is unordered and is
  // dropped by the resize.
  std::partial_sort(singles.rows.begin(), singles.rows.begin() + static_cast<std::ptrdiff_t>(kept),
                    singles.rows.end(), higher);
  singles.rows.resize(kept);
  return singles;
}

// Each kept case's name: the distinct part of its print-out's name, with its case number where
// the print-out has several.
std::vector<std::string> names_of(const comparison_table& table, const std::vector<const case_row*>& rows) {
  // Sorted and without duplicates, so each print-out gives its name once and can be found again by
  // binary search. Rows of sources 7, 2, 7 give {2, 7}.
  std::vector<std::uint32_t> sources;
  sources.reserve(rows.size());
  for (const case_row* row : rows) sources.push_back(row->source);
  std::sort(sources.begin(), sources.end());
  sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
  std::vector<std::string_view> source_names;
  source_names.reserve(sources.size());
  for (const std::uint32_t source : sources) source_names.push_back(source_name(table, source));
  const std::vector<std::string> parts = shortest_distinct_parts(source_names);
  // Counted over the whole table, not the kept rows: a case keeps its number even when the others
  // of its print-out were cut.
  const std::vector<std::size_t> cases_of = cases_per_source(table);
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (const case_row* row : rows) {
    // `parts` runs parallel to `sources`: with {2, 7}, a row of source 7 finds index 1 and takes
    // parts[1].
    const auto at =
        static_cast<std::size_t>(std::lower_bound(sources.begin(), sources.end(), row->source) - sources.begin());
    std::string name = parts[at];
    if (row->source < cases_of.size() && cases_of[row->source] > 1)
      name.append(" #").append(std::to_string(row->case_number));
    names.push_back(std::move(name));
  }
  return names;
}

// One scatter: the shifting impulse against `x` of the kept cases that have it (and, for the
// density, a real one), the best few named beside their points.
void append_scatter(std::string& out, const comparison_table& table, const std::vector<const case_row*>& rows,
                    const std::vector<std::string>& names, const chart_quantity& x, bool real_density_only,
                    const number_style& style) {
  line_series series;
  series.heading = fixed_headings[shifting_impulse.column];
  series.words = shifting_impulse.words;
  series.unit = shifting_impulse.unit;
  series.colour = blue;
  series.joined = false;
  line_panel panel;
  panel.kind = "scatter-panel";
  double low = 0;
  double high = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const case_row& row = *rows[i];
    const float along = row.values[x.column];
    if (!std::isfinite(along) || (real_density_only && density_is_placeholder(table, row))) continue;
    // The first point sets both ends, as starting from 0 would stretch the axis: densities 1.6 and
    // 1.8 give 1.6 to 1.8, not 0 to 1.8. The test for an empty series requires this to come before
    // the push_back.
    low = series.points.empty() ? along : std::min<double>(low, along);
    high = series.points.empty() ? along : std::max<double>(high, along);
    series.points.push_back({along, row.values[shifting_impulse.column], row.case_number});
    series.point_names.push_back(names[i]);
    // The rows are in impulse order: the first are the best.
    if (panel.labels.size() < labelled_single_points) panel.labels.push_back({series.points.back(), names[i]});
  }
  // A plot whose points all stand at one x, or one y, shows nothing.
  const auto [lowest, highest] =
      std::minmax_element(series.points.begin(), series.points.end(),
                          [](const chart_point& a, const chart_point& b) { return a.y < b.y; });
  // The size is tested first because on an empty series both iterators are the end and must not be
  // dereferenced. They point into series.points, so this also has to precede the move of the
  // series.
  if (series.points.size() < 2 || !(high > low) || !(highest->y > lowest->y)) return;
  sweep_frame frame;
  frame.x_heading = fixed_headings[x.column];
  frame.x_words = x.words;
  frame.x_title = axis_title(x.words, x.unit);
  frame.x_axis = choose_round_axis(low, high, scatter_intervals);
  frame.labels = style;
  // The flag, not `x`, picks the panel's title below, so it must be true for the density and false
  // for the chamber temperature.
  panel.y_title = axis_title(shifting_impulse.words, shifting_impulse.unit);
  panel.quantity_title =
      real_density_only ? "Shifting impulse against density" : "Shifting impulse against chamber temperature";
  panel.series.push_back(std::move(series));
  // Read in a statement of its own: the arguments of a call are evaluated in no fixed order, and
  // append_line_panel writes to `out`.
  const std::size_t chart_start = out.size();
  keep_chart_or_note(out, chart_start, append_line_panel(out, frame, panel));
}

void append_list(std::string& out, const comparison_table& table, const std::vector<const case_row*>& rows,
                 const std::vector<std::string>& names, std::size_t all, const number_style& style) {
  out += "<details class=\"singles\"><summary>The ";
  append_count(out, all, "single propellant", "single propellants");
  out +=
      ", highest shifting impulse first</summary><table class=\"singles\"><thead><tr><th>Case</th>"
      "<th>Shifting impulse (s)</th><th>Density (g/cm\u00b3)</th>"
      "<th>Chamber temperature (K)</th><th>File</th></tr></thead><tbody>";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const case_row& row = *rows[i];
    out += "<tr><td>";
    append_html_text(out, names[i]);
    out += "</td><td>";
    append_report_number(out, row.values[shifting_impulse.column], style);
    out += "</td><td>";
    // A case with a placeholder density is missing from the density plot but keeps its row here,
    // with words in place of the number.
    if (density_is_placeholder(table, row)) out += "a placeholder";
    else append_report_number(out, row.values[density.column], style);
    out += "</td><td>";
    append_report_number(out, row.values[chamber_temperature.column], style);
    out += "</td><td><code>";
    append_html_text(out, source_name(table, row.source));
    out += "</code></td></tr>";
  }
  out += "</tbody></table>";
  // With 1200 such cases the summary says 1200, the table has 1000 rows and this note accounts for
  // the difference.
  if (rows.size() < all) {
    out += "<p class=\"note\" id=\"singles-cut\">The plots and the list show the ";
    out += std::to_string(rows.size());
    out += " of the highest impulse.</p>";
  }
  out += "</details>";
}

}  // namespace

void append_single_propellants(std::string& out, const comparison_table& table, const report_settings& settings) {
  const single_cases singles = singles_of(table, settings);
  // Returns before anything is written, so no empty section is left behind.
  if (singles.rows.size() < 2) return;
  const number_style style{settings.numbers, settings.decimal_comma};
  const std::vector<std::string> names = names_of(table, singles.rows);
  out += "<section id=\"singles\"><h2>Single propellants</h2><p class=\"note\">";
  append_count(out, singles.all, "case", "cases");
  out += " of no sweep.";
  // Counted among the kept rows, since the plot draws only from these; placeholders cut for their
  // low impulse are not included.
  const auto placeholders = static_cast<std::size_t>(
      std::count_if(singles.rows.begin(), singles.rows.end(),
                    [&table](const case_row* row) { return density_is_placeholder(table, *row); }));
  if (placeholders > 0) {
    out += " The density plot leaves out ";
    append_count(out, placeholders, "case", "cases");
    out += " whose density is a placeholder (an ingredient's or the mixture's below 0.001 LB/CU-IN).";
  }
  out += "</p><div class=\"panels\">";
  // Either plot may add nothing, when its points are too few or do not spread; the list follows
  // regardless.
  append_scatter(out, table, singles.rows, names, density, true, style);
  append_scatter(out, table, singles.rows, names, chamber_temperature, false, style);
  out += "</div>";
  append_list(out, table, singles.rows, names, singles.all, style);
  out += "</section>";
}

}  // namespace tornevix
