#include "report/charts.hpp"

#include <algorithm>
#include <cmath>

#include "report/html_text.hpp"
#include "report/svg_writer.hpp"

namespace tornevix {
namespace {

// Line panel geometry, in viewBox units (the width and plot sides are in the header).
constexpr int line_panel_height = 266;
constexpr int line_plot_top = 34;
constexpr int line_plot_bottom = 212;
constexpr int legend_baseline = 18;
constexpr int y_intervals = 5;

// Bar chart geometry.
constexpr int bar_chart_width = 480;
constexpr int bar_plot_left = 176;
constexpr int bar_plot_right = 420;
constexpr int bar_plot_top = 30;
constexpr int bar_row = 18;
constexpr int bar_thickness = 12;
constexpr int bar_intervals = 4;
constexpr std::size_t bar_label_characters = 24;

// A rough width of a label in the page's chart font, to lay legend entries side by side.
constexpr double character_width = 6.8;
constexpr double bold_character_width = 7.2;

double position(double value, double low, double high, double from, double to) {
  return from + (value - low) / (high - low) * (to - from);
}

// "<svg class="chart KIND" viewBox="0 0 WIDTH HEIGHT" role="img" aria-label="LABEL"", left open
// for the chart's own attributes.
void open_svg(svg_writer& svg, std::string_view kind, int width, int height, std::string_view label) {
  svg.open("svg")
      .attribute("class", "chart " + std::string(kind))
      .attribute("viewBox", "0 0 " + std::to_string(width) + ' ' + std::to_string(height))
      .attribute("role", "img")
      .attribute("aria-label", label);
}

void legend_entry(svg_writer& svg, double x, std::string_view heading, std::string_view colour, bool dashed) {
  svg.open("g").attribute("class", "legend-entry").close_start();
  svg.open("line")
      .attribute_coordinate("x1", x)
      .attribute_coordinate("x2", x + 22)
      .attribute("y1", "14")
      .attribute("y2", "14")
      .attribute("stroke", colour)
      .attribute("stroke-width", "2");
  if (dashed) svg.attribute("stroke-dasharray", "6 3");
  svg.close_empty();
  svg.open("text").attribute_coordinate("x", x + 28).attribute_int("y", legend_baseline).close_start();
  svg.text(heading).end();
  svg.end();
}

// The plot area's edges as data attributes, which end the chart's opening tag, then its title.
struct plot_box {
  double left, right, top, bottom;
};

void plot_box_and_title(svg_writer& svg, const plot_box& box, std::string_view label) {
  svg.attribute_shortest("data-plot-left", box.left)
      .attribute_shortest("data-plot-right", box.right)
      .attribute_shortest("data-plot-top", box.top)
      .attribute_shortest("data-plot-bottom", box.bottom)
      .close_start();
  svg.open("title").close_start().text(label).end();
}

// One tick: its grid line from (x1, y1) to (x2, y2) and its label at (label_x, label_y).
struct tick_place {
  double x1, x2, y1, y2;
  double label_x, label_y;
};

void tick(svg_writer& svg, const tick_place& at, std::string_view anchor, const std::string& label) {
  svg.open("line")
      .attribute("class", "grid")
      .attribute_coordinate("x1", at.x1)
      .attribute_coordinate("x2", at.x2)
      .attribute_coordinate("y1", at.y1)
      .attribute_coordinate("y2", at.y2)
      .close_empty();
  svg.open("text")
      .attribute_coordinate("x", at.label_x)
      .attribute_coordinate("y", at.label_y)
      .attribute("text-anchor", anchor)
      .close_start();
  svg.text(label).end();
}

// Tick lines across the plot and their labels, for the x axis (vertical lines) or the y axis.
void x_ticks(svg_writer& svg, const round_axis& axis, double left, double right, double top, double bottom) {
  svg.open("g").attribute("class", "axis x-axis").close_start();
  for (std::int64_t index = axis.first_step; index <= axis.last_step; ++index) {
    const double x = position(axis.tick(index), axis.low(), axis.high(), left, right);
    tick(svg, {x, x, top, bottom + 4, x, bottom + 16}, "middle", tick_label(axis, index));
  }
  svg.end();
}

void y_ticks(svg_writer& svg, const round_axis& axis, double left, double right, double top, double bottom) {
  svg.open("g").attribute("class", "axis y-axis").close_start();
  for (std::int64_t index = axis.first_step; index <= axis.last_step; ++index) {
    const double y = position(axis.tick(index), axis.low(), axis.high(), bottom, top);
    tick(svg, {left - 4, right, y, y, left - 7, y + 4}, "end", tick_label(axis, index));
  }
  svg.end();
}

// "case 17: NH4ClO4 68.02, IMPULSESHIFTING 251.3", the words of a point's tooltip and label.
void point_words(svg_writer& svg, const sweep_frame& frame, std::string_view heading, const chart_point& point) {
  svg.text("case ").text_int(point.case_number).text(": ").text(frame.x_heading).text(" ");
  svg.text_value(point.x, frame.labels).text(", ").text(heading).text(" ").text_value(point.y, frame.labels);
}

// Lower value first, the lower case number first among equals.
bool lower(const chart_point& a, const chart_point& b) {
  return a.y < b.y || (a.y == b.y && a.case_number < b.case_number);
}
bool higher(const chart_point& a, const chart_point& b) {
  return a.y > b.y || (a.y == b.y && a.case_number < b.case_number);
}

}  // namespace

std::vector<chart_point> thin_points(const std::vector<chart_point>& points, double x_low, double x_high,
                                     int columns) {
  if (columns < 1 || !(x_high > x_low)) return points;
  // The index in `points` of each column's lowest and highest point; -1 for an empty column.
  std::vector<std::ptrdiff_t> lowest(static_cast<std::size_t>(columns), -1);
  std::vector<std::ptrdiff_t> highest(static_cast<std::size_t>(columns), -1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    double at = std::floor(position(points[i].x, x_low, x_high, 0, columns));
    at = std::clamp(at, 0.0, static_cast<double>(columns - 1));
    const auto column = static_cast<std::size_t>(at);
    const auto index = static_cast<std::ptrdiff_t>(i);
    if (lowest[column] < 0 || lower(points[i], points[static_cast<std::size_t>(lowest[column])])) {
      lowest[column] = index;
    }
    if (highest[column] < 0 || higher(points[i], points[static_cast<std::size_t>(highest[column])])) {
      highest[column] = index;
    }
  }
  std::vector<bool> kept(points.size(), false);
  for (std::size_t column = 0; column < lowest.size(); ++column) {
    if (lowest[column] >= 0) kept[static_cast<std::size_t>(lowest[column])] = true;
    if (highest[column] >= 0) kept[static_cast<std::size_t>(highest[column])] = true;
  }
  std::vector<chart_point> thinned;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (kept[i]) thinned.push_back(points[i]);
  }
  return thinned;
}

std::optional<chart_point> highest_point(const std::vector<chart_point>& points) {
  std::optional<chart_point> best;
  for (const chart_point& point : points) {
    if (!best || higher(point, *best)) best = point;
  }
  return best;
}

namespace {

// Where a panel puts a value: the plot's edges and its two axes.
struct panel_mapping {
  const round_axis& x_axis;
  const round_axis& y_axis;
  double x(double value) const {
    return position(value, x_axis.low(), x_axis.high(), line_panel_plot_left, line_panel_plot_right);
  }
  double y(double value) const {
    return position(value, y_axis.low(), y_axis.high(), line_plot_bottom, line_plot_top);
  }
};

// Each series: its line and its marked points.
void series_lines(svg_writer& svg, const sweep_frame& frame, const std::vector<line_series>& series,
                  const panel_mapping& map) {
  for (const line_series& one : series) {
    svg.open("g").attribute("class", "series").attribute("data-column", one.heading);
    svg.attribute("fill", one.colour).close_start();
    std::vector<svg_point> line;
    line.reserve(one.points.size());
    for (const chart_point& point : one.points) line.push_back({map.x(point.x), map.y(point.y)});
    svg.open("polyline")
        .attribute("fill", "none")
        .attribute("stroke", one.colour)
        .attribute("stroke-width", "1.6");
    if (one.dashed) svg.attribute("stroke-dasharray", "6 3");
    svg.attribute_points("points", line).close_empty();
    for (std::size_t i = 0; i < one.points.size(); ++i) {
      const chart_point& point = one.points[i];
      svg.open("circle")
          .attribute("class", "point")
          .attribute("r", "2.2")
          .attribute_coordinate("cx", line[i].x)
          .attribute_coordinate("cy", line[i].y)
          .attribute_int("data-case", point.case_number)
          .attribute_value("data-x", point.x)
          .attribute_value("data-y", point.y)
          .close_start();
      svg.open("title").close_start();
      point_words(svg, frame, one.heading, point);
      svg.end().end();
    }
    svg.end();
  }
}

// "max 251.3 at 68.02 (case 17)": digits, letters and blanks only.
void maximum_words(svg_writer& svg, const sweep_frame& frame, const chart_point& maximum) {
  svg.text("max ").text_value(maximum.y, frame.labels).text(" at ").text_value(maximum.x, frame.labels);
  svg.text(" (case ").text_int(maximum.case_number).text(")");
}

// The ring on the maximum and its label.
void maximum_label(svg_writer& svg, const sweep_frame& frame, const std::vector<line_series>& series,
                   const std::optional<chart_point>& maximum, const panel_mapping& map) {
  if (!maximum || series.empty()) return;
  constexpr double left = line_panel_plot_left;
  constexpr double top = line_plot_top;
  const double x = map.x(maximum->x);
  const double y = map.y(maximum->y);
  svg.open("circle")
      .attribute("class", "max-mark")
      .attribute("r", "5")
      .attribute("fill", "none")
      .attribute("stroke", "#000")
      .attribute("stroke-width", "1.2")
      .attribute_coordinate("cx", x)
      .attribute_coordinate("cy", y)
      .close_empty();
  // The label is kept inside the panel: centred on the peak where there is room, else against
  // the side it would cross.
  std::string words;
  svg_writer measure(words);
  maximum_words(measure, frame, *maximum);
  const double width = bold_character_width * static_cast<double>(words.size());
  const double start = std::clamp(x - width / 2, left, std::max(left, line_panel_width - 4 - width));
  svg.open("text")
      .attribute("class", "max-label")
      .attribute_coordinate("x", start)
      // Above the peak when there is room below the legend, else below it.
      .attribute_coordinate("y", y - 9 > top + 6 ? y - 9 : y + 17)
      .attribute("data-column", series.front().heading)
      .attribute_int("data-case", maximum->case_number)
      .attribute_value("data-x", maximum->x)
      .attribute_value("data-y", maximum->y)
      .close_start();
  maximum_words(svg, frame, *maximum);
  svg.end();
}

}  // namespace

svg_failure append_line_panel(std::string& out, const sweep_frame& frame, const std::vector<line_series>& series,
                              const std::optional<chart_point>& maximum) {
  double y_min = 0;
  double y_max = 0;
  bool any = false;
  for (const line_series& one : series) {
    for (const chart_point& point : one.points) {
      if (!any || point.y < y_min) y_min = point.y;
      if (!any || point.y > y_max) y_max = point.y;
      any = true;
    }
  }
  const round_axis y_axis = choose_round_axis(y_min, y_max, y_intervals);
  const round_axis& x_axis = frame.x_axis;
  constexpr double left = line_panel_plot_left;
  constexpr double right = line_panel_plot_right;
  constexpr double top = line_plot_top;
  constexpr double bottom = line_plot_bottom;

  std::string label;
  for (const line_series& one : series) {
    label += label.empty() ? "" : " and ";
    label += one.heading;
  }
  label += " against ";
  label += frame.x_heading;
  svg_writer svg(out);
  open_svg(svg, "sweep-panel", line_panel_width, line_panel_height, label);
  svg.attribute("data-source", frame.source)
      .attribute("data-x-column", frame.x_heading)
      .attribute_shortest("data-x-low", x_axis.low())
      .attribute_shortest("data-x-high", x_axis.high())
      .attribute_shortest("data-y-low", y_axis.low())
      .attribute_shortest("data-y-high", y_axis.high());
  plot_box_and_title(svg, {left, right, top, bottom}, label);
  y_ticks(svg, y_axis, left, right, top, bottom);
  x_ticks(svg, x_axis, left, right, top, bottom);
  svg.open("text")
      .attribute("class", "axis-title")
      .attribute_coordinate("x", (left + right) / 2)
      .attribute_int("y", line_panel_height - 8)
      .attribute("text-anchor", "middle")
      .close_start();
  svg.text(frame.x_heading).end();

  double legend_x = left;
  for (const line_series& one : series) {
    legend_entry(svg, legend_x, one.heading, one.colour, one.dashed);
    legend_x += 28 + character_width * static_cast<double>(one.heading.size()) + 18;
  }

  const panel_mapping map{x_axis, y_axis};
  series_lines(svg, frame, series, map);
  maximum_label(svg, frame, series, maximum, map);
  svg.end();
  return svg.failure();
}

svg_failure append_bar_chart(std::string& out, std::string_view heading, std::string_view colour,
                             const std::vector<chart_bar>& bars, const number_style& labels) {
  double low = 0;
  double high = 0;
  for (const chart_bar& bar : bars) {
    low = std::min(low, static_cast<double>(bar.value));
    high = std::max(high, static_cast<double>(bar.value));
  }
  const round_axis axis = choose_round_axis(low, high, bar_intervals);
  constexpr double left = bar_plot_left;
  constexpr double right = bar_plot_right;
  constexpr double top = bar_plot_top;
  const double bottom = top + static_cast<double>(bars.size() * bar_row);
  const int height = static_cast<int>(bottom) + 30;
  const auto x_of = [&](double x) { return position(x, axis.low(), axis.high(), left, right); };
  const double base = x_of(std::clamp(0.0, axis.low(), axis.high()));

  const std::string label = std::string(heading) + ", one bar per case, highest first";
  svg_writer svg(out);
  open_svg(svg, "comparison", bar_chart_width, height, label);
  svg.attribute("data-column", heading)
      .attribute_shortest("data-x-low", axis.low())
      .attribute_shortest("data-x-high", axis.high());
  plot_box_and_title(svg, {left, right, top, bottom}, label);
  x_ticks(svg, axis, left, right, top, bottom);
  svg.open("g").attribute("class", "legend-entry").close_start();
  svg.open("rect")
      .attribute_coordinate("x", left)
      .attribute("y", "7")
      .attribute("width", "14")
      .attribute("height", "10")
      .attribute("fill", colour)
      .close_empty();
  svg.open("text").attribute_coordinate("x", left + 20).attribute_int("y", legend_baseline - 1).close_start();
  svg.text(heading).end();
  svg.end();

  for (std::size_t i = 0; i < bars.size(); ++i) {
    const chart_bar& bar = bars[i];
    const double row_top = top + static_cast<double>(i * bar_row);
    const double end = x_of(bar.value);
    svg.open("g").attribute("class", "bar-row").close_start();
    svg.open("title").close_start();
    svg.text(bar.label).text(": ").text(heading).text(" ").text_value(bar.value, labels).end();
    svg.open("text")
        .attribute("class", "bar-label")
        .attribute_coordinate("x", left - 6)
        .attribute_coordinate("y", row_top + bar_row / 2.0 + 4)
        .attribute("text-anchor", "end")
        .close_start();
    svg.text(shorten_for_label(bar.label, bar_label_characters)).end();
    svg.open("rect")
        .attribute("class", "bar")
        .attribute_coordinate("x", std::min(base, end))
        .attribute_coordinate("y", row_top + (bar_row - bar_thickness) / 2.0)
        .attribute_coordinate("width", std::abs(end - base))
        .attribute_int("height", bar_thickness)
        .attribute("fill", colour)
        .attribute("data-source", bar.source)
        .attribute_int("data-case", bar.case_number)
        .attribute_value("data-value", bar.value)
        .close_empty();
    svg.open("text")
        .attribute("class", "bar-value")
        .attribute_coordinate("x", std::max(base, end) + 4)
        .attribute_coordinate("y", row_top + bar_row / 2.0 + 4)
        .close_start();
    svg.text_value(bar.value, labels).end();
    svg.end();
  }
  svg.end();
  return svg.failure();
}

}  // namespace tornevix
