#include "report/charts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report/html_text.hpp"
#include "report/label_placement.hpp"
#include "report/svg_writer.hpp"
#include "report/text_width.hpp"

namespace tornevix {
namespace {

// Line panel geometry, in viewBox units (the width and the plot's right side are in the header;
// its left side moves right for wide tick labels).
constexpr int line_panel_height = 266;
constexpr int line_plot_top = 34;
constexpr int line_plot_bottom = 212;
constexpr int legend_baseline = 18;
constexpr int y_intervals = 5;
constexpr double y_title_x = 14;  // the baseline of the y axis title, turned upright

// Bar chart geometry: the label room and the value room follow the texts.
constexpr int bar_plot_width = 244;
constexpr int bar_plot_top = 30;
constexpr int bar_row = 18;
constexpr int bar_thickness = 12;
constexpr int bar_intervals = 4;

// The charts' font sizes (the page's CSS gives svg.chart 12px, and .bar-value 11px).
constexpr double font_size = 12;
constexpr double bar_value_font_size = 11;

double position(double value, double low, double high, double from, double to) {
  return from + (value - low) / (high - low) * (to - from);
}

// "<svg class="chart KIND" viewBox="0 0 WIDTH HEIGHT" role="img" aria-label="LABEL"", left open
// for the chart's own attributes.
void open_svg(svg_writer& svg, std::string_view kind, double width, int height, std::string_view label) {
  svg.open("svg")
      .attribute("class", "chart " + std::string(kind))
      .attribute("viewBox", "0 0 " + std::string(coordinate_text(width).view()) + ' ' + std::to_string(height))
      .attribute("role", "img")
      .attribute("aria-label", label);
}

std::string_view shown_name(const line_series& series) {
  return series.name.empty() ? series.words : std::string_view(series.name);
}

void legend_entry(svg_writer& svg, double x, const line_series& series) {
  svg.open("g").attribute("class", "legend-entry").close_start();
  svg.open("line")
      .attribute_coordinate("x1", x)
      .attribute_coordinate("x2", x + 22)
      .attribute("y1", "14")
      .attribute("y2", "14")
      .attribute("stroke", series.colour)
      .attribute("stroke-width", "2");
  if (!series.dashes.empty()) svg.attribute("stroke-dasharray", series.dashes);
  svg.close_empty();
  svg.open("text").attribute_coordinate("x", x + 28).attribute_int("y", legend_baseline).close_start();
  svg.text(shown_name(series)).end();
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
void x_ticks(svg_writer& svg, const round_axis& axis, const plot_box& box) {
  svg.open("g").attribute("class", "axis x-axis").close_start();
  for (std::int64_t index = axis.first_step; index <= axis.last_step; ++index) {
    const double x = position(axis.tick(index), axis.low(), axis.high(), box.left, box.right);
    tick(svg, {x, x, box.top, box.bottom + 4, x, box.bottom + 19}, "middle", tick_label(axis, index));
  }
  svg.end();
}

void y_ticks(svg_writer& svg, const round_axis& axis, const plot_box& box) {
  svg.open("g").attribute("class", "axis y-axis").close_start();
  for (std::int64_t index = axis.first_step; index <= axis.last_step; ++index) {
    const double y = position(axis.tick(index), axis.low(), axis.high(), box.bottom, box.top);
    tick(svg, {box.left - 4, box.right, y, y, box.left - 7, y + 4}, "end", tick_label(axis, index));
  }
  svg.end();
}

// The widest tick label of an axis.
double widest_tick_label(const round_axis& axis, double size) {
  double widest = 0;
  for (std::int64_t index = axis.first_step; index <= axis.last_step; ++index) {
    widest = std::max(widest, text_width(tick_label(axis, index), size));
  }
  return widest;
}

// An axis title: centred under the plot, or turned upright beside it.
void x_axis_title(svg_writer& svg, std::string_view title, double centre, double baseline) {
  svg.open("text")
      .attribute("class", "axis-title x-title")
      .attribute_coordinate("x", centre)
      .attribute_coordinate("y", baseline)
      .attribute("text-anchor", "middle")
      .close_start();
  svg.text(title).end();
}

void y_axis_title(svg_writer& svg, std::string_view title, double centre) {
  // Turned a quarter left about the origin, so x runs up the panel (as -y) and y across it.
  svg.open("text")
      .attribute("class", "axis-title y-title")
      .attribute("transform", "rotate(-90)")
      .attribute_coordinate("x", -centre)
      .attribute_coordinate("y", y_title_x)
      .attribute("text-anchor", "middle")
      .close_start();
  svg.text(title).end();
}

// "case 17: AMMONIUM PERCHLORATE 68.02, Shifting impulse 251.3 s", the words of a point's tooltip,
// after the line's name in a panel of several ("68.05 atm (1000 psi), case 17: ...") and a
// scatter point's own name.
void point_words(svg_writer& svg, const sweep_frame& frame, const line_series& series, const chart_point& point,
                 std::string_view point_name) {
  if (!point_name.empty()) svg.text(point_name).text(": ");
  else if (!series.name.empty() && series.joined) svg.text(series.name).text(", ");
  if (point_name.empty()) svg.text("case ").text_int(point.case_number).text(": ");
  svg.text(frame.x_words).text(" ").text_value(point.x, frame.labels);
  svg.text(", ").text(series.words).text(" ").text_value(point.y, frame.labels);
  if (!series.unit.empty()) svg.text(" ").text(series.unit);
}

// Lower value first, the lower case number first among equals.
bool lower(const chart_point& a, const chart_point& b) {
  return a.y < b.y || (a.y == b.y && a.case_number < b.case_number);
}
bool higher(const chart_point& a, const chart_point& b) {
  return a.y > b.y || (a.y == b.y && a.case_number < b.case_number);
}

}  // namespace

column_extremes start_column_extremes(double x_low, double x_high, int columns) {
  column_extremes extremes;
  extremes.x_low = x_low;
  extremes.x_high = x_high;
  const auto count = static_cast<std::size_t>(std::max(columns, 1));
  extremes.lowest.resize(count);
  extremes.highest.resize(count);
  return extremes;
}

void add_point(column_extremes& extremes, const chart_point& point) {
  const std::size_t columns = extremes.lowest.size();
  // Without a range of x every point is in the first column.
  double at =
      extremes.x_high > extremes.x_low
          ? std::floor(position(point.x, extremes.x_low, extremes.x_high, 0, static_cast<double>(columns)))
          : 0;
  at = std::clamp(at, 0.0, static_cast<double>(columns - 1));
  const auto column = static_cast<std::size_t>(at);
  std::optional<chart_point>& low = extremes.lowest[column];
  std::optional<chart_point>& high = extremes.highest[column];
  if (!low || lower(point, *low)) low = point;
  if (!high || higher(point, *high)) high = point;
}

std::vector<chart_point> kept_points(const column_extremes& extremes) {
  std::vector<chart_point> kept;
  for (std::size_t column = 0; column < extremes.lowest.size(); ++column) {
    const std::optional<chart_point>& low = extremes.lowest[column];
    const std::optional<chart_point>& high = extremes.highest[column];
    if (!low || !high) continue;
    // One point, when the column's lowest is its highest (the same case); else both, in x order.
    if (low->case_number == high->case_number) {
      kept.push_back(*low);
    } else if (low->x < high->x || (low->x == high->x && low->case_number < high->case_number)) {
      kept.push_back(*low);
      kept.push_back(*high);
    } else {
      kept.push_back(*high);
      kept.push_back(*low);
    }
  }
  return kept;
}

std::vector<chart_point> thin_points(const std::vector<chart_point>& points, double x_low, double x_high,
                                     int columns) {
  if (columns < 1 || !(x_high > x_low)) return points;
  column_extremes extremes = start_column_extremes(x_low, x_high, columns);
  for (const chart_point& point : points) add_point(extremes, point);
  return kept_points(extremes);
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
  plot_box box;
  double x(double value) const { return position(value, x_axis.low(), x_axis.high(), box.left, box.right); }
  double y(double value) const { return position(value, y_axis.low(), y_axis.high(), box.bottom, box.top); }
};

// Each series: its line and its marked points; each line is added to what labels keep clear of.
void series_lines(svg_writer& svg, const sweep_frame& frame, const std::vector<line_series>& series,
                  const panel_mapping& map, label_room& room) {
  for (const line_series& one : series) {
    svg.open("g").attribute("class", "series").attribute("data-column", one.heading);
    if (!one.source.empty()) svg.attribute("data-source", one.source);
    if (!one.name.empty()) svg.attribute("data-name", one.name);
    svg.attribute("fill", one.colour).close_start();
    std::vector<svg_point> line;
    line.reserve(one.points.size());
    for (const chart_point& point : one.points) line.push_back({map.x(point.x), map.y(point.y)});
    if (one.joined) {
      svg.open("polyline")
          .attribute("fill", "none")
          .attribute("stroke", one.colour)
          .attribute("stroke-width", "1.6");
      if (!one.dashes.empty()) svg.attribute("stroke-dasharray", one.dashes);
      svg.attribute_points("points", line).close_empty();
      add_line(room, line);
    } else {
      for (const svg_point& point : line) add_line(room, {point});
    }
    for (std::size_t i = 0; i < one.points.size(); ++i) {
      const chart_point& point = one.points[i];
      svg.open("circle")
          .attribute("class", "point")
          .attribute("r", one.joined ? "2.2" : "3")
          .attribute_coordinate("cx", line[i].x)
          .attribute_coordinate("cy", line[i].y)
          .attribute_int("data-case", point.case_number)
          .attribute_value("data-x", point.x)
          .attribute_value("data-y", point.y)
          .close_start();
      svg.open("title").close_start();
      point_words(svg, frame, one, point, i < one.point_names.size() ? one.point_names[i] : std::string_view());
      svg.end().end();
    }
    svg.end();
  }
}

// A line's name in a maximum label is kept short.
constexpr std::size_t maximum_name_characters = 24;

// "max 251.3 at 68.02 (case 17)", or "max 251.3 at 68.02 (68.05 atm, case 17)".
void maximum_words(svg_writer& svg, const sweep_frame& frame, const panel_maximum& maximum) {
  svg.text("max ").text_value(maximum.point.y, frame.labels).text(" at ");
  svg.text_value(maximum.point.x, frame.labels).text(" (");
  if (!maximum.name.empty()) svg.text(shorten_in_middle(maximum.name, "", maximum_name_characters)).text(", ");
  svg.text("case ").text_int(maximum.point.case_number).text(")");
}

// What the page says under a panel of the labels that found no free place in it.
struct labels_outside {
  std::string html;
};

// The thin line from a point to its label, when the label stands off it.
void leader(svg_writer& svg, const svg_point& from, const std::optional<svg_point>& to) {
  if (!to) return;
  svg.open("line")
      .attribute("class", "leader")
      .attribute_coordinate("x1", from.x)
      .attribute_coordinate("y1", from.y)
      .attribute_coordinate("x2", to->x)
      .attribute_coordinate("y2", to->y)
      .attribute("stroke", "#555")
      .attribute("stroke-width", "0.8")
      .close_empty();
}

// The ring on a labelled point, which its label's leader may cross.
void ring(svg_writer& svg, std::string_view kind, double x, double y, label_room& room) {
  svg.open("circle")
      .attribute("class", kind)
      .attribute("r", "5")
      .attribute("fill", "none")
      .attribute("stroke", "#000")
      .attribute("stroke-width", "1.2")
      .attribute_coordinate("cx", x)
      .attribute_coordinate("cy", y)
      .close_empty();
  room.marks.push_back({x - 6, y - 6, x + 6, y + 6});
}

// The ring on the maximum and its label: at the first free place near the ring, else under the
// panel.
void maximum_label(svg_writer& svg, const sweep_frame& frame, const line_panel& panel, const panel_mapping& map,
                   label_room& room, labels_outside& outside) {
  if (!panel.maximum || panel.series.empty()) return;
  const panel_maximum& maximum = *panel.maximum;
  const double x = map.x(maximum.point.x);
  const double y = map.y(maximum.point.y);
  ring(svg, "max-mark", x, y, room);
  std::string words;
  svg_writer measure(words);
  maximum_words(measure, frame, maximum);
  const std::optional<label_place> at = place_label(room, x, y, text_width(words, font_size, true));
  const auto attributes = [&](svg_writer& to) {
    to.attribute("data-column", panel.series.front().heading);
    if (!maximum.source.empty()) to.attribute("data-source", maximum.source);
    to.attribute_int("data-case", maximum.point.case_number)
        .attribute_value("data-x", maximum.point.x)
        .attribute_value("data-y", maximum.point.y)
        .close_start();
  };
  if (!at) {
    svg_writer note(outside.html);
    note.open("p").attribute("class", "label-outside max-label");
    attributes(note);
    maximum_words(note, frame, maximum);
    note.end();
    return;
  }
  leader(svg, {x, y}, at->leader_end);
  svg.open("text")
      .attribute("class", "max-label")
      .attribute_coordinate("x", at->start.x)
      .attribute_coordinate("y", at->start.y);
  attributes(svg);
  maximum_words(svg, frame, maximum);
  svg.end();
}

// A scatter's labels, each at the first free place near its point, else under the panel.
void point_labels(svg_writer& svg, const line_panel& panel, const panel_mapping& map, label_room& room,
                  labels_outside& outside) {
  // The rings first: no label stands over another's point.
  for (const point_label& label : panel.labels)
    ring(svg, "label-mark", map.x(label.point.x), map.y(label.point.y), room);
  for (const point_label& label : panel.labels) {
    const double x = map.x(label.point.x);
    const double y = map.y(label.point.y);
    const std::optional<label_place> at = place_label(room, x, y, text_width(label.words, font_size));
    svg_writer note(outside.html);
    svg_writer& to = at ? svg : note;
    if (at) leader(svg, {x, y}, at->leader_end);
    to.open(at ? "text" : "p").attribute("class", at ? "point-label" : "label-outside point-label");
    if (at) to.attribute_coordinate("x", at->start.x).attribute_coordinate("y", at->start.y);
    to.attribute_int("data-case", label.point.case_number).close_start().text(label.words).end();
  }
}

// The legend of a panel of one print-out's series, or the quantity of a panel of several.
void panel_top(svg_writer& svg, const line_panel& panel, double left) {
  if (!panel.quantity_title.empty()) {
    svg.open("text")
        .attribute("class", "panel-title")
        .attribute_coordinate("x", left)
        .attribute_int("y", legend_baseline)
        .close_start();
    svg.text(panel.quantity_title).end();
    return;
  }
  if (panel.series.size() < 2) return;  // one line: the y axis names it
  double legend_x = left;
  for (const line_series& one : panel.series) {
    legend_entry(svg, legend_x, one);
    legend_x += 28 + text_width(shown_name(one), font_size) + 18;
  }
}

}  // namespace

svg_failure append_line_panel(std::string& out, const sweep_frame& frame, const line_panel& panel) {
  double y_min = 0;
  double y_max = 0;
  bool any = false;
  for (const line_series& one : panel.series) {
    for (const chart_point& point : one.points) {
      if (!any || point.y < y_min) y_min = point.y;
      if (!any || point.y > y_max) y_max = point.y;
      any = true;
    }
  }
  // A panel that labels its maximum has room above it for the label (within what a single holds).
  if (panel.maximum && any)
    y_max = std::min(y_max + (y_max - y_min) * 0.15, static_cast<double>(std::numeric_limits<float>::max()));
  const round_axis y_axis = panel.y_axis ? *panel.y_axis : choose_round_axis(y_min, y_max, y_intervals);
  const round_axis& x_axis = frame.x_axis;
  // Room on the left for the y axis title and the widest tick label.
  const double left = std::max(static_cast<double>(line_panel_plot_left),
                               std::ceil(y_title_x + 13 + widest_tick_label(y_axis, font_size)));
  const plot_box box{left, line_panel_plot_right, line_plot_top, line_plot_bottom};

  std::string label;
  for (const line_series& one : panel.series) {
    if (!one.source.empty()) {
      label = std::string(one.words) + " of " + std::to_string(panel.series.size()) + " print-outs";
      break;
    }
    label += label.empty() ? "" : " and ";
    label += one.words;
  }
  label += " against ";
  label += frame.x_words;
  out += "<div class=\"panel\">";
  labels_outside outside;
  svg_writer svg(out);
  open_svg(svg, std::string(panel.kind), line_panel_width, line_panel_height, label);
  if (!frame.source.empty()) svg.attribute("data-source", frame.source);
  svg.attribute("data-x-column", frame.x_heading)
      .attribute_shortest("data-x-low", x_axis.low())
      .attribute_shortest("data-x-high", x_axis.high())
      .attribute_shortest("data-y-low", y_axis.low())
      .attribute_shortest("data-y-high", y_axis.high());
  plot_box_and_title(svg, box, label);
  y_ticks(svg, y_axis, box);
  x_ticks(svg, x_axis, box);
  x_axis_title(svg, frame.x_title, (box.left + box.right) / 2, line_panel_height - 8);
  y_axis_title(svg, panel.y_title, (box.top + box.bottom) / 2);
  panel_top(svg, panel, box.left);

  const panel_mapping map{x_axis, y_axis, box};
  label_room room;
  room.bounds = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  series_lines(svg, frame, panel.series, map, room);
  maximum_label(svg, frame, panel, map, room, outside);
  point_labels(svg, panel, map, room, outside);
  svg.end();
  out += outside.html;
  out += "</div>";
  return svg.failure();
}

svg_failure append_bar_chart(std::string& out, const bar_chart& chart, const number_style& labels) {
  double low = 0;
  double high = 0;
  double widest_label = 0;
  double widest_value = 0;
  for (const chart_bar& bar : chart.bars) {
    low = std::min(low, static_cast<double>(bar.value));
    high = std::max(high, static_cast<double>(bar.value));
    widest_label = std::max(widest_label, text_width(bar.shown, font_size));
    widest_value = std::max(widest_value, text_width(report_number(bar.value, labels), bar_value_font_size));
  }
  const round_axis axis = choose_round_axis(low, high, bar_intervals);
  // Room for the longest label on the left, and for the longest value (and half a tick label)
  // on the right.
  const double left = std::max(60.0, std::ceil(widest_label + 12));
  const double right = left + bar_plot_width;
  const double width = right + std::max(40.0, std::ceil(widest_value + 10));
  constexpr double top = bar_plot_top;
  const double bottom = top + static_cast<double>(chart.bars.size() * bar_row);
  const int height = static_cast<int>(bottom) + 44;
  const auto x_of = [&](double x) { return position(x, axis.low(), axis.high(), left, right); };
  const double base = x_of(std::clamp(0.0, axis.low(), axis.high()));

  const std::string label = std::string(chart.words) + ", one bar per case, highest first";
  svg_writer svg(out);
  open_svg(svg, "comparison", width, height, label);
  // Drawn at its own size where the page has room (the page's style lets it shrink, never grow),
  // so that a wide label column does not make the text small.
  svg.attribute_coordinate("width", width)
      .attribute_int("height", height)
      .attribute("data-column", chart.heading)
      .attribute_shortest("data-x-low", axis.low())
      .attribute_shortest("data-x-high", axis.high());
  const plot_box box{left, right, top, bottom};
  plot_box_and_title(svg, box, label);
  x_ticks(svg, axis, box);
  x_axis_title(svg, chart.axis_title, (left + right) / 2, bottom + 36);
  svg.open("g").attribute("class", "legend-entry").close_start();
  svg.open("rect")
      .attribute_coordinate("x", left)
      .attribute("y", "7")
      .attribute("width", "14")
      .attribute("height", "10")
      .attribute("fill", chart.colour)
      .close_empty();
  svg.open("text").attribute_coordinate("x", left + 20).attribute_int("y", legend_baseline - 1).close_start();
  svg.text(chart.words).end();
  svg.end();

  for (std::size_t i = 0; i < chart.bars.size(); ++i) {
    const chart_bar& bar = chart.bars[i];
    const double row_top = top + static_cast<double>(i * bar_row);
    const double end = x_of(bar.value);
    svg.open("g").attribute("class", "bar-row").close_start();
    svg.open("title").close_start();
    svg.text(bar.label).text(": ").text(chart.words).text(" ").text_value(bar.value, labels).end();
    svg.open("text")
        .attribute("class", "bar-label")
        .attribute_coordinate("x", left - 6)
        .attribute_coordinate("y", row_top + bar_row / 2.0 + 4)
        .attribute("text-anchor", "end")
        .close_start();
    svg.text(bar.shown).end();
    svg.open("rect")
        .attribute("class", "bar")
        .attribute_coordinate("x", std::min(base, end))
        .attribute_coordinate("y", row_top + (bar_row - bar_thickness) / 2.0)
        .attribute_coordinate("width", std::abs(end - base))
        .attribute_int("height", bar_thickness)
        .attribute("fill", chart.colour)
        .attribute("data-source", bar.source)
        .attribute_int("data-case", bar.case_number)
        .attribute_value("data-value", bar.value);
    if (bar.sweep_cases > 0) svg.attribute_int("data-sweep-cases", static_cast<long long>(bar.sweep_cases));
    svg.close_empty();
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

void append_line_sample(std::string& out, std::string_view colour, std::string_view dashes) {
  svg_writer svg(out);
  svg.open("svg")
      .attribute("class", "line-sample")
      .attribute("viewBox", "0 0 28 10")
      .attribute("width", "28")
      .attribute("height", "10")
      .attribute("aria-hidden", "true")
      .close_start();
  svg.open("line")
      .attribute("x1", "1")
      .attribute("x2", "27")
      .attribute("y1", "5")
      .attribute("y2", "5")
      .attribute("stroke", colour)
      .attribute("stroke-width", "2");
  if (!dashes.empty()) svg.attribute("stroke-dasharray", dashes);
  svg.close_empty();
  svg.end();
}

}  // namespace tornevix
