// The report's charts as inline SVG: the line panels of a sweep and the bars of a comparison.
//
// Every chart is one <svg class="chart"> with a viewBox, so it scales with the page. Its plot
// area and axis ranges are on the svg element, in viewBox units and in the values' own units:
//   data-plot-left, data-plot-right, data-plot-top, data-plot-bottom
//   data-x-low, data-x-high            (and, for line panels, data-y-low, data-y-high)
// A plotted point (<circle class="point">, carrying data-case, data-x and data-y) stands at
//   cx = plot-left + (x - x-low) / (x-high - x-low) × (plot-right - plot-left)
//   cy = plot-bottom - (y - y-low) / (y-high - y-low) × (plot-bottom - plot-top)
// (its series, <g class="series">, carries data-column, and data-source in a panel of several
// print-outs) and a bar (<rect class="bar">, carrying data-source, data-case and data-value) runs along x
// from the position of 0 (or x-low, when the axis does not hold 0) to the position of its value.
// The browser draws a viewBox unit as (rendered width / viewBox width) pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/axes.hpp"
#include "report/svg_writer.hpp"
#include "report/values.hpp"

namespace tornevix {

struct chart_point {
  float x = 0;  // an amount, or the case number
  float y = 0;
  std::uint32_t case_number = 0;
};

// Points in x order (then case order), for drawing at most 2 per column: in each column the
// lowest and the highest value are kept (the one of the lowest case number among equals), so
// peaks and troughs survive. `columns` columns span x from x_low to x_high (a pixel column each,
// at most; fewer when the page has no room for so many points).
std::vector<chart_point> thin_points(const std::vector<chart_point>& points, double x_low, double x_high,
                                     int columns);

// The same thinning given one point at a time, in any order, so that a line's points need not
// all be held to be thinned: each column's lowest and highest point so far. The points of one line
// have distinct case numbers.
struct column_extremes {
  double x_low = 0;
  double x_high = 1;
  std::vector<std::optional<chart_point>> lowest, highest;  // one each per column
};
column_extremes start_column_extremes(double x_low, double x_high, int columns);
void add_point(column_extremes& extremes, const chart_point& point);
// The points kept, in x order (then case order).
std::vector<chart_point> kept_points(const column_extremes& extremes);

// The highest value, the one of the lowest case number among equals (none for no points).
std::optional<chart_point> highest_point(const std::vector<chart_point>& points);

struct line_series {
  std::string_view heading;  // the table heading of the values (data-column)
  std::string_view source;   // the print-out of the line, in a panel of several; else empty
  std::string name;          // what the panel's legend and the tooltips call it; empty: `words`
  std::string_view words;    // the quantity, "Shifting impulse"
  std::string_view unit;     // "s"; empty for a ratio
  std::string_view colour;
  std::string_view dashes;               // its stroke-dasharray; empty: a solid line
  std::vector<chart_point> points;       // in x order, finite values only; thinned already
  bool joined = true;                    // false: points alone (a scatter)
  std::vector<std::string> point_names;  // a scatter's: each point's name, for its tooltip
};

// What the panels of one sweep share: the x axis and its titles.
struct sweep_frame {
  std::string_view source;     // the print-out; empty for panels of several
  std::string_view x_heading;  // an ingredient name, O/F, or CASE (data-x-column)
  std::string_view x_words;    // what tooltips call x: the ingredient's name, "O/F", "case"
  std::string x_title;         // the axis title, with its unit
  round_axis x_axis;
  number_style labels;  // the number form of the texts people read
};

// The highest point of a panel's first series, marked and labelled with its x and y (and the name
// of its line, in a panel of several).
struct panel_maximum {
  chart_point point;
  std::string name;
  std::string_view source;  // the print-out of its line, in a panel of several
};

// A label beside a point of a scatter, placed as labels are (label_placement.hpp).
struct point_label {
  chart_point point;
  std::string words;
};

struct line_panel {
  std::vector<line_series> series;  // they share the y axis
  std::string y_title;              // the axis title, with its unit
  // A panel of several print-outs names its quantity at its top (the page shows which line is
  // which print-out); a panel of one print-out shows a legend of its series there.
  std::string_view quantity_title;
  std::optional<panel_maximum> maximum;
  std::vector<point_label> labels;        // a scatter's
  std::string_view kind = "sweep-panel";  // its class: sweep-panel, pressure-panel, scatter-panel
  std::optional<round_axis> y_axis;       // a scatter's own y axis; else the series' range
};

// The width of a line panel, in viewBox units; its plot area spans at most this many columns,
// which thinning uses (one per unit).
inline constexpr int line_panel_width = 480;
inline constexpr int line_panel_plot_left = 64;
inline constexpr int line_panel_plot_right = 466;
inline constexpr int line_panel_plot_columns = line_panel_plot_right - line_panel_plot_left;

// One panel, in a <div class="panel">: the chart, and after it the labels that found no free place
// in it, in words (<p class="label-outside">). Answers whether every number of it had a text (see
// svg_writer.hpp).
svg_failure append_line_panel(std::string& out, const sweep_frame& frame, const line_panel& panel);

struct chart_bar {
  std::string label;  // SOURCE, or SOURCE #CASE: the tooltip
  std::string shown;  // the label as drawn, shortened in the middle when long
  std::string_view source;
  std::uint32_t case_number = 0;
  float value = 0;
  std::size_t sweep_cases = 0;  // the best case of a sweep of this many cases; 0: a case of no sweep
};

// Bars of one quantity.
struct bar_chart {
  std::string_view heading;  // the table heading of the values
  std::string_view words;    // the quantity, "Shifting impulse"
  std::string axis_title;    // with its unit
  std::string_view colour;
  std::vector<chart_bar> bars;  // in the order drawn
};

// Horizontal bars, one per entry, with room on the left for the longest label as drawn; answers
// as append_line_panel does.
svg_failure append_bar_chart(std::string& out, const bar_chart& chart, const number_style& labels);

// A short sample of a line, for a legend outside the charts: its colour and its dashes.
void append_line_sample(std::string& out, std::string_view colour, std::string_view dashes);

}  // namespace tornevix
