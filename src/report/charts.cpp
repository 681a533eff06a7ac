#include "report/charts.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "report/html_text.hpp"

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

void append_attribute_number(std::string& out, float value) {
  append_report_number(out, value, number_style{});  // machine-readable: shortest, with a point
}

void append_double(std::string& out, double value) {
  char chars[32];
  const auto result = std::to_chars(chars, chars + sizeof chars, value);
  out.append(chars, result.ptr);
}

void append_int(std::string& out, long long value) { out += std::to_string(value); }

double position(double value, double low, double high, double from, double to) {
  return from + (value - low) / (high - low) * (to - from);
}

void append_svg_start(std::string& out, std::string_view kind, int width, int height, std::string_view label) {
  out += "<svg class=\"chart ";
  out += kind;
  out += "\" viewBox=\"0 0 ";
  append_int(out, width);
  out += ' ';
  append_int(out, height);
  out += "\" role=\"img\" aria-label=\"";
  append_html_text(out, label);
  out += '"';
}

void append_data(std::string& out, std::string_view name, double value) {
  out += " data-";
  out += name;
  out += "=\"";
  append_double(out, value);
  out += '"';
}

void append_text_data(std::string& out, std::string_view name, std::string_view value) {
  out += " data-";
  out += name;
  out += "=\"";
  append_html_text(out, value);
  out += '"';
}

void append_legend_entry(std::string& out, double x, std::string_view heading, std::string_view colour,
                         bool dashed) {
  out += "<g class=\"legend-entry\"><line x1=\"";
  append_coordinate(out, x);
  out += "\" x2=\"";
  append_coordinate(out, x + 22);
  out += "\" y1=\"14\" y2=\"14\" stroke=\"";
  out += colour;
  out += "\" stroke-width=\"2\"";
  if (dashed) out += " stroke-dasharray=\"6 3\"";
  out += "/><text x=\"";
  append_coordinate(out, x + 28);
  out += "\" y=\"";
  append_int(out, legend_baseline);
  out += "\">";
  append_html_text(out, heading);
  out += "</text></g>";
}

// The plot area's edges as data attributes, which end the chart's opening tag, then its title.
struct plot_box {
  double left, right, top, bottom;
};

void append_plot_box_and_title(std::string& out, const plot_box& box, std::string_view label) {
  append_data(out, "plot-left", box.left);
  append_data(out, "plot-right", box.right);
  append_data(out, "plot-top", box.top);
  append_data(out, "plot-bottom", box.bottom);
  out += "><title>";
  append_html_text(out, label);
  out += "</title>";
}

// One tick: its grid line from (x1, y1) to (x2, y2) and its label at (label_x, label_y).
struct tick_place {
  double x1, x2, y1, y2;
  double label_x, label_y;
};

void append_tick(std::string& out, const tick_place& at, std::string_view anchor, const std::string& label) {
  out += "<line class=\"grid\" x1=\"";
  append_coordinate(out, at.x1);
  out += "\" x2=\"";
  append_coordinate(out, at.x2);
  out += "\" y1=\"";
  append_coordinate(out, at.y1);
  out += "\" y2=\"";
  append_coordinate(out, at.y2);
  out += "\"/><text x=\"";
  append_coordinate(out, at.label_x);
  out += "\" y=\"";
  append_coordinate(out, at.label_y);
  out += "\" text-anchor=\"";
  out += anchor;
  out += "\">";
  out += label;
  out += "</text>";
}

// Tick lines across the plot and their labels, for the x axis (vertical lines) or the y axis.
void append_x_ticks(std::string& out, const round_axis& axis, double left, double right, double top,
                    double bottom) {
  out += "<g class=\"axis x-axis\">";
  for (std::int64_t index = axis.first_step; index <= axis.last_step; ++index) {
    const double x = position(axis.tick(index), axis.low(), axis.high(), left, right);
    append_tick(out, {x, x, top, bottom + 4, x, bottom + 16}, "middle", tick_label(axis, index));
  }
  out += "</g>";
}

void append_y_ticks(std::string& out, const round_axis& axis, double left, double right, double top,
                    double bottom) {
  out += "<g class=\"axis y-axis\">";
  for (std::int64_t index = axis.first_step; index <= axis.last_step; ++index) {
    const double y = position(axis.tick(index), axis.low(), axis.high(), bottom, top);
    append_tick(out, {left - 4, right, y, y, left - 7, y + 4}, "end", tick_label(axis, index));
  }
  out += "</g>";
}

// "case 17: NH4ClO4 68.02, IMPULSESHIFTING 251.3", the words of a point's tooltip and label.
void append_point_words(std::string& out, const sweep_frame& frame, std::string_view heading,
                        const chart_point& point) {
  out += "case ";
  append_int(out, point.case_number);
  out += ": ";
  append_html_text(out, frame.x_heading);
  out += ' ';
  append_report_number(out, point.x, frame.labels);
  out += ", ";
  append_html_text(out, heading);
  out += ' ';
  append_report_number(out, point.y, frame.labels);
}

// Lower value first, the lower case number first among equals.
bool lower(const chart_point& a, const chart_point& b) {
  return a.y < b.y || (a.y == b.y && a.case_number < b.case_number);
}
bool higher(const chart_point& a, const chart_point& b) {
  return a.y > b.y || (a.y == b.y && a.case_number < b.case_number);
}

}  // namespace

void append_coordinate(std::string& out, double value) {
  char chars[48];
  const auto result = std::to_chars(chars, chars + sizeof chars, value, std::chars_format::fixed, 2);
  std::string_view text(chars, static_cast<std::size_t>(result.ptr - chars));
  while (text.back() == '0') text.remove_suffix(1);
  if (text.back() == '.') text.remove_suffix(1);
  if (text == "-0") text = "0";
  out.append(text);
}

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
void append_series(std::string& out, const sweep_frame& frame, const std::vector<line_series>& series,
                   const panel_mapping& map) {
  const auto x_of = [&](double x) { return map.x(x); };
  const auto y_of = [&](double y) { return map.y(y); };
  for (const line_series& one : series) {
    out += "<g class=\"series\"";
    append_text_data(out, "column", one.heading);
    out += " fill=\"";
    out += one.colour;
    out += "\"><polyline fill=\"none\" stroke=\"";
    out += one.colour;
    out += "\" stroke-width=\"1.6\"";
    if (one.dashed) out += " stroke-dasharray=\"6 3\"";
    out += " points=\"";
    for (std::size_t i = 0; i < one.points.size(); ++i) {
      if (i > 0) out += ' ';
      append_coordinate(out, x_of(one.points[i].x));
      out += ',';
      append_coordinate(out, y_of(one.points[i].y));
    }
    out += "\"/>";
    for (const chart_point& point : one.points) {
      out += "<circle class=\"point\" r=\"2.2\" cx=\"";
      append_coordinate(out, x_of(point.x));
      out += "\" cy=\"";
      append_coordinate(out, y_of(point.y));
      out += "\" data-case=\"";
      append_int(out, point.case_number);
      out += "\" data-x=\"";
      append_attribute_number(out, point.x);
      out += "\" data-y=\"";
      append_attribute_number(out, point.y);
      out += "\"><title>";
      append_point_words(out, frame, one.heading, point);
      out += "</title></circle>";
    }
    out += "</g>";
  }
}

// The ring on the maximum and its label, "max 251.3 at 68.02 (case 17)".
void append_maximum_label(std::string& out, const sweep_frame& frame, const std::vector<line_series>& series,
                          const std::optional<chart_point>& maximum, const panel_mapping& map) {
  constexpr double left = line_panel_plot_left;
  constexpr double top = line_plot_top;
  const auto x_of = [&](double x) { return map.x(x); };
  const auto y_of = [&](double y) { return map.y(y); };
  if (maximum && !series.empty()) {
    const double x = x_of(maximum->x);
    const double y = y_of(maximum->y);
    out += "<circle class=\"max-mark\" r=\"5\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.2\" cx=\"";
    append_coordinate(out, x);
    out += "\" cy=\"";
    append_coordinate(out, y);
    // "max 251.3 at 68.02 (case 17)", kept inside the panel: centred on the peak where there
    // is room, else against the side it would cross.
    std::string words = "max ";
    append_report_number(words, maximum->y, frame.labels);
    words += " at ";
    append_report_number(words, maximum->x, frame.labels);
    words += " (case ";
    append_int(words, maximum->case_number);
    words += ')';
    const double width = bold_character_width * static_cast<double>(words.size());
    const double start = std::clamp(x - width / 2, left, std::max(left, line_panel_width - 4 - width));
    out += "\"/><text class=\"max-label\" x=\"";
    append_coordinate(out, start);
    out += "\" y=\"";
    // Above the peak when there is room below the legend, else below it.
    append_coordinate(out, y - 9 > top + 6 ? y - 9 : y + 17);
    out += "\" data-column=\"";
    append_html_text(out, series.front().heading);
    out += "\" data-case=\"";
    append_int(out, maximum->case_number);
    out += "\" data-x=\"";
    append_attribute_number(out, maximum->x);
    out += "\" data-y=\"";
    append_attribute_number(out, maximum->y);
    out += "\">";
    out += words;  // digits, letters and blanks only
    out += "</text>";
  }
}

void append_line_panel(std::string& out, const sweep_frame& frame, const std::vector<line_series>& series,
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
  append_svg_start(out, "sweep-panel", line_panel_width, line_panel_height, label);
  append_text_data(out, "source", frame.source);
  append_text_data(out, "x-column", frame.x_heading);
  append_data(out, "x-low", x_axis.low());
  append_data(out, "x-high", x_axis.high());
  append_data(out, "y-low", y_axis.low());
  append_data(out, "y-high", y_axis.high());
  append_plot_box_and_title(out, {left, right, top, bottom}, label);
  append_y_ticks(out, y_axis, left, right, top, bottom);
  append_x_ticks(out, x_axis, left, right, top, bottom);
  out += "<text class=\"axis-title\" x=\"";
  append_coordinate(out, (left + right) / 2);
  out += "\" y=\"";
  append_int(out, line_panel_height - 8);
  out += "\" text-anchor=\"middle\">";
  append_html_text(out, frame.x_heading);
  out += "</text>";

  double legend_x = left;
  for (const line_series& one : series) {
    append_legend_entry(out, legend_x, one.heading, one.colour, one.dashed);
    legend_x += 28 + character_width * static_cast<double>(one.heading.size()) + 18;
  }

  const panel_mapping map{x_axis, y_axis};
  append_series(out, frame, series, map);
  append_maximum_label(out, frame, series, maximum, map);
  out += "</svg>";
}

void append_bar_chart(std::string& out, std::string_view heading, std::string_view colour,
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
  append_svg_start(out, "comparison", bar_chart_width, height, label);
  append_text_data(out, "column", heading);
  append_data(out, "x-low", axis.low());
  append_data(out, "x-high", axis.high());
  append_plot_box_and_title(out, {left, right, top, bottom}, label);
  append_x_ticks(out, axis, left, right, top, bottom);
  out += "<g class=\"legend-entry\"><rect x=\"";
  append_coordinate(out, left);
  out += "\" y=\"7\" width=\"14\" height=\"10\" fill=\"";
  out += colour;
  out += "\"/><text x=\"";
  append_coordinate(out, left + 20);
  out += "\" y=\"";
  append_int(out, legend_baseline - 1);
  out += "\">";
  append_html_text(out, heading);
  out += "</text></g>";

  for (std::size_t i = 0; i < bars.size(); ++i) {
    const chart_bar& bar = bars[i];
    const double row_top = top + static_cast<double>(i * bar_row);
    const double end = x_of(bar.value);
    out += "<g class=\"bar-row\"><title>";
    append_html_text(out, bar.label);
    out += ": ";
    append_html_text(out, heading);
    out += ' ';
    append_report_number(out, bar.value, labels);
    out += "</title><text class=\"bar-label\" x=\"";
    append_coordinate(out, left - 6);
    out += "\" y=\"";
    append_coordinate(out, row_top + bar_row / 2.0 + 4);
    out += "\" text-anchor=\"end\">";
    append_html_text(out, shorten_for_label(bar.label, bar_label_characters));
    out += "</text><rect class=\"bar\" x=\"";
    append_coordinate(out, std::min(base, end));
    out += "\" y=\"";
    append_coordinate(out, row_top + (bar_row - bar_thickness) / 2.0);
    out += "\" width=\"";
    append_coordinate(out, std::abs(end - base));
    out += "\" height=\"";
    append_int(out, bar_thickness);
    out += "\" fill=\"";
    out += colour;
    out += '"';
    append_text_data(out, "source", bar.source);
    out += " data-case=\"";
    append_int(out, bar.case_number);
    out += "\" data-value=\"";
    append_attribute_number(out, bar.value);
    out += "\"/><text class=\"bar-value\" x=\"";
    append_coordinate(out, std::max(base, end) + 4);
    out += "\" y=\"";
    append_coordinate(out, row_top + bar_row / 2.0 + 4);
    out += "\">";
    append_report_number(out, bar.value, labels);
    out += "</text></g>";
  }
  out += "</svg>";
}

}  // namespace tornevix
