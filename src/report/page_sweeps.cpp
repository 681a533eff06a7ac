/*
 * Draws the sweeps: append_sweeps has them planned and grouped, then writes one figure for each
 * group, of a single print-out or of several. Both kinds of figure go through the same steps:
 * series are made from the rows, put into panels, given one common x axis, searched for the
 * highest impulse, thinned if large, and written. The axis must be known before thinning, which
 * divides its range into columns. The impulse panel must come first, as the maximum is set on the
 * front panel.
 */
#include "report/page_sweeps.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "report/axes.hpp"
#include "report/charts.hpp"
#include "report/html_text.hpp"
#include "report/page_parts.hpp"
#include "report/quantities.hpp"
#include "report/sweeps.hpp"
#include "report/values.hpp"

namespace tornevix {
namespace {

constexpr int x_intervals = 6;

// A row's value of `quantity`; a motor design value from the table's extras, where it has one.
std::optional<float> value_of(const comparison_table& table, const case_row& row,
                              const chart_quantity& quantity) {
  // Motor values are not in the row but in table.extras, which runs parallel to table.rows. The
  // index comes from the row's address, so `row` must be an element of table.rows itself; with a
  // copy the subtraction would be undefined. A row beyond the end of extras, or without this
  // value, gives none.
  if (!quantity.motor) return row.values[quantity.column];
  const auto r = static_cast<std::size_t>(&row - table.rows.data());
  if (r >= table.extras.size() || !table.extras[r].motor[*quantity.motor]) return std::nullopt;
  return static_cast<float>(*table.extras[r].motor[*quantity.motor]);
}

std::vector<chart_point> series_points(const comparison_table& table, const sweep_plan& plan,
                                       const chart_quantity& quantity) {
  std::vector<chart_point> points;
  points.reserve(plan.rows.size());
  for (const case_row* row : plan.rows) {
    const std::optional<float> y = value_of(table, *row, quantity);
    if (!y) continue;
    chart_point point;
    point.case_number = row->case_number;
    // With an ingredient along x, a row that lacks it is drawn at 0. Without one, the case number
    // is x.
    point.x =
        plan.x_column ? amount_under(*row, *plan.x_column).value_or(0) : static_cast<float>(row->case_number);
    point.y = *y;
    // Points that are not finite are left out before the sort, whose comparison needs ordered
    // values, and before the axis is chosen from the ends of the series.
    if (std::isfinite(point.x) && std::isfinite(point.y)) points.push_back(point);
  }
  // The order matters to later steps: x_axis_of reads the first and last point as the range, and
  // thin_points expects points in x order. Equal x values are ordered by case number.
  std::stable_sort(points.begin(), points.end(), [](const chart_point& a, const chart_point& b) {
    return a.x < b.x || (a.x == b.x && a.case_number < b.case_number);
  });
  return points;
}

// A motor quantity carries its own heading; its `column` is not used, as it has no place among the
// fixed columns.
std::string_view heading_of(const chart_quantity& quantity) {
  return quantity.motor ? quantity.motor_heading : fixed_headings[quantity.column];
}

// `source` stays empty, as a panel of one print-out wants it; append_sweep_group fills it in.
line_series make_series(const comparison_table& table, const sweep_plan& plan, const chart_quantity& quantity,
                        line_look look) {
  line_series series;
  series.heading = heading_of(quantity);
  series.colour = look.colour;
  series.dashes = look.dashes;
  series.points = series_points(table, plan, quantity);
  return series;
}

// The motor design values, when the table has them.
std::vector<chart_quantity> motor_quantities(const comparison_table& table, const report_settings& settings) {
  // Needs both the extras and the motor group among the chosen columns, so the charts show motor
  // values just when the table was asked for them. Otherwise the list is empty and the callers'
  // loops add no panel.
  if (table.extras.empty() ||
      std::find(settings.groups.begin(), settings.groups.end(), column_group::motor) == settings.groups.end())
    return {};
  return {motor_k, motor_exhaust_molar_mass, motor_condensed_fraction};
}

// The x axis of the panels: one for all their series.
round_axis x_axis_of(const std::vector<line_panel>& panels) {
  // `any` marks whether a range has been found, so that the starting 0 does not become part of it:
  // series over 60 to 75 and 70 to 82 give 60 to 82. Without any point the range stays 0 to 0.
  double x_low = 0;
  double x_high = 0;
  bool any = false;
  for (const line_panel& panel : panels) {
    for (const line_series& series : panel.series) {
      if (series.points.empty()) continue;
      const double first = series.points.front().x;
      const double last = series.points.back().x;
      x_low = any ? std::min(x_low, first) : first;
      x_high = any ? std::max(x_high, last) : last;
      any = true;
    }
  }
  return choose_round_axis(x_low, x_high, x_intervals);
}

// The sweeps' common frame: x and its titles.
sweep_frame frame_of(const comparison_table& table, const sweep_plan& plan, const report_settings& settings) {
  // Leaves `source` and `x_axis` to the caller: the axis needs the finished panels, and the source
  // is set for a single print-out only.
  sweep_frame frame;
  frame.x_heading = plan.x_column ? std::string_view(table.ingredient_columns[*plan.x_column]) : "CASE";
  frame.x_title = plan.x_column ? amount_axis_title(frame.x_heading) : std::string(case_axis_title);
  frame.labels = number_style{settings.numbers, settings.decimal_comma};
  return frame;
}

// Thins the series of the print-outs of more than unthinned_sweep_cases cases; answers whether it
// thinned any.
bool thin_large_series(std::vector<line_panel>& panels, const std::vector<std::size_t>& cases_of_series,
                       const round_axis& x_axis) {
  // Entry i of cases_of_series belongs to series i of every panel, so it needs as many entries as
  // the fullest panel has series. The test is on the print-out's cases, not on the points left:
  // 2000 cases are drawn whole, while 2001 are thinned to at most 2 points in each of the 402
  // columns, or 804.
  bool thinned = false;
  for (line_panel& panel : panels) {
    for (std::size_t i = 0; i < panel.series.size(); ++i) {
      if (cases_of_series[i] <= unthinned_sweep_cases) continue;
      panel.series[i].points =
          thin_points(panel.series[i].points, x_axis.low(), x_axis.high(), line_panel_plot_columns);
      thinned = true;
    }
  }
  return thinned;
}

void append_notes(std::string& out, bool asked_x_unusable, bool thinned, const sweep_frame& frame,
                  const report_settings& settings, std::string_view which) {
  // The ingredient asked for is the user's text and the heading comes from the data, so both are
  // escaped; `which` is a fixed phrase of the callers and is not.
  if (asked_x_unusable) {
    out += "<p class=\"note\"><code>";
    append_html_text(out, settings.x_ingredient);
    out += "</code> is not in every case of ";
    out += which;
    out += " or does not vary; x is ";
    append_html_text(out, frame.x_heading);
    out += ".</p>";
  }
  if (thinned) {
    out +=
        "<p class=\"note\">Thinned for drawing: each pixel column shows its lowest and highest value "
        "of each line; the table holds every case.</p>";
  }
}

void append_panels(std::string& out, const sweep_frame& frame, const std::vector<line_panel>& panels) {
  out += "<div class=\"panels\">";
  for (const line_panel& panel : panels) {
    // Each panel has its own start, so one that fails is replaced by a note while the panels
    // before and after it stay.
    const std::size_t chart_start = out.size();
    keep_chart_or_note(out, chart_start, append_line_panel(out, frame, panel));
  }
  out += "</div>";
}

line_panel panel_of(std::vector<line_series> series, const chart_quantity& quantity) {
  line_panel panel;
  panel.series = std::move(series);
  panel.y_title = axis_title(quantity.words, quantity.unit);
  return panel;
}

// One print-out: the impulses shifting and frozen in one panel (told apart by colour and by
// dash), then the chamber temperature, C* and the molecular weight.
void append_one_sweep(std::string& out, const comparison_table& table, const sweep_plan& plan,
                      const report_settings& settings) {
  // The frame's views point into the table, as do those of the series, so nothing here may outlive
  // it.
  sweep_frame frame = frame_of(table, plan, settings);
  frame.source = source_name(table, plan.source);
  std::vector<line_panel> panels;
  // The shifting impulse is the first series of the first panel because the maximum below is taken
  // from there. Both impulses share the y axis and the title of the shifting one.
  panels.push_back(panel_of({make_series(table, plan, shifting_impulse, {blue, ""}),
                             make_series(table, plan, frozen_impulse, {orange, "6 3"})},
                            shifting_impulse));
  panels.push_back(
      panel_of({make_series(table, plan, chamber_temperature, {vermillion, ""})}, chamber_temperature));
  panels.push_back(panel_of({make_series(table, plan, shifting_characteristic_velocity, {bluish_green, ""})},
                            shifting_characteristic_velocity));
  panels.push_back(panel_of({make_series(table, plan, chamber_molecular_weight, {reddish_purple, ""})},
                            chamber_molecular_weight));
  for (const chart_quantity& quantity : motor_quantities(table, settings)) {
    line_series series = make_series(table, plan, quantity, {sky_blue, ""});
    // A value no case has (the print-out states no total weight) gets no panel.
    if (!series.points.empty()) panels.push_back(panel_of({std::move(series)}, quantity));
  }
  // Follows the last panel added, so the motor panels count towards the range as well and all
  // panels line up in x.
  frame.x_axis = x_axis_of(panels);
  // Searched in the full series, before thinning. An impulse series without points gives no
  // maximum and the panel is drawn without a mark; the empty source leaves the print-out's name
  // out of the label.
  if (const std::optional<chart_point> highest = highest_point(panels.front().series.front().points)) {
    panels.front().maximum = panel_maximum{*highest, {}};
  }
  // The number of cases is given twice because the impulse panel has two series, both of this
  // print-out; the other panels use the first entry.
  const bool thinned = thin_large_series(panels, {plan.rows.size(), plan.rows.size()}, frame.x_axis);

  out += "<figure class=\"sweep\" data-source=\"";
  append_html_text(out, frame.source);
  out += "\" data-cases=\"";
  out += std::to_string(plan.rows.size());
  out += "\"><figcaption><code>";
  append_html_text(out, frame.source);
  out += "</code>: ";
  append_count(out, plan.rows.size(), "case", "cases");
  out += " against ";
  append_html_text(out, frame.x_heading);
  out += "</figcaption>";
  append_notes(out, plan.asked_x_unusable, thinned, frame, settings, "this file");
  append_panels(out, frame, panels);
  out += "</figure>";
}

// The highest shifting impulse of the group, of the first print-out and the lowest case number
// among equals.
std::optional<panel_maximum> group_maximum(const comparison_table& table, const sweep_group& group,
                                           const line_panel& impulses) {
  // Series i of the panel must be that of plan i, which is how append_sweep_group fills it. The
  // strict `>` keeps the earlier print-out among equals: if the first and the third both reach
  // 262.1, the first is marked.
  std::optional<panel_maximum> best;
  for (std::size_t i = 0; i < group.plans.size(); ++i) {
    const std::optional<chart_point> highest = highest_point(impulses.series[i].points);
    if (highest && (!best || highest->y > best->point.y)) {
      best = panel_maximum{*highest, source_name(table, group.plans[i]->source)};
    }
  }
  return best;
}

// The legend of a group: each print-out's line, name and number of cases.
void append_group_legend(std::string& out, const comparison_table& table, const sweep_group& group) {
  out += "<ol class=\"legend\">";
  for (std::size_t i = 0; i < group.plans.size(); ++i) {
    // The same index as for the lines in append_sweep_group, so the sample shown here matches the
    // line drawn. Both have to go through the plans in the same order.
    const line_look look = look_of_line(i);
    const std::string_view source = source_name(table, group.plans[i]->source);
    out += "<li data-source=\"";
    append_html_text(out, source);
    out += "\" data-colour=\"";
    out += look.colour;
    out += "\" data-dashes=\"";
    out += look.dashes;
    out += "\">";
    append_line_sample(out, look.colour, look.dashes);
    out += " <code>";
    append_html_text(out, source);
    out += "</code>: ";
    append_count(out, group.plans[i]->rows.size(), "case", "cases");
    out += "</li>";
  }
  out += "</ol>";
}

// Several print-outs with the same ingredients and x: one panel per quantity, one line per
// print-out.
void append_sweep_group(std::string& out, const comparison_table& table, const sweep_group& group,
                        const report_settings& settings) {
  // The first plan speaks for the whole group, which relies on its plans sharing the x column. The
  // frame's source stays empty, as each series names its own.
  sweep_frame frame = frame_of(table, *group.plans.front(), settings);
  std::vector<line_panel> panels;
  std::vector<std::size_t> cases_of_series;
  std::size_t cases = 0;
  bool asked_x_unusable = false;
  // The shifting impulse has to stay first, since panels.front() gets the group's maximum. Motor
  // values are added behind.
  std::vector<chart_quantity> quantities{shifting_impulse, frozen_impulse, chamber_temperature,
                                         shifting_characteristic_velocity, chamber_molecular_weight};
  for (const chart_quantity& quantity : motor_quantities(table, settings)) quantities.push_back(quantity);
  for (const chart_quantity& quantity : quantities) {
    line_panel panel = panel_of({}, quantity);
    panel.quantity_title = heading_of(quantity);
    bool any_point = false;
    for (std::size_t i = 0; i < group.plans.size(); ++i) {
      line_series series = make_series(table, *group.plans[i], quantity, look_of_line(i));
      series.source = source_name(table, group.plans[i]->source);
      any_point = any_point || !series.points.empty();
      // A series without points is added too: the maximum and the thinning find a print-out by its
      // position, which would shift if one were skipped.
      panel.series.push_back(std::move(series));
    }
    // A value no case has (the print-outs state no total weight) gets no panel.
    if (any_point || !quantity.motor) panels.push_back(std::move(panel));
  }
  for (const sweep_plan* plan : group.plans) {
    // One entry for each plan, in the order of the series, as thin_large_series expects. The sum
    // goes into the caption: files of 21, 21 and 11 cases give 53.
    cases_of_series.push_back(plan->rows.size());
    cases += plan->rows.size();
    // One file in which the asked ingredient cannot serve as x is enough for the note to appear.
    asked_x_unusable = asked_x_unusable || plan->asked_x_unusable;
  }
  frame.x_axis = x_axis_of(panels);
  panels.front().maximum = group_maximum(table, group, panels.front());
  const bool thinned = thin_large_series(panels, cases_of_series, frame.x_axis);

  out += "<figure class=\"sweep sweep-group\" data-files=\"";
  out += std::to_string(group.plans.size());
  out += "\" data-cases=\"";
  out += std::to_string(cases);
  out += "\"><figcaption>";
  append_count(out, group.plans.size(), "file", "files");
  out += " with the same ingredients, ";
  append_count(out, cases, "case", "cases");
  out += " against ";
  append_html_text(out, frame.x_heading);
  out += "</figcaption>";
  append_notes(out, asked_x_unusable, thinned, frame, settings, "these files");
  append_group_legend(out, table, group);
  append_panels(out, frame, panels);
  out += "</figure>";
}

}  // namespace

void append_sweeps(std::string& out, const comparison_table& table, const report_settings& settings) {
  // Kept in a local for the whole loop, because the groups hold pointers to plans rather than
  // plans of their own.
  const std::vector<sweep_plan> sweeps = plan_sweeps(table, settings.x_ingredient);
  // Returns before the heading is written, so a table without a sweep leaves no empty section.
  if (sweeps.empty()) return;
  out += "<section id=\"sweeps\"><h2>Sweeps</h2>";
  for (const sweep_group& group : group_sweeps(sweeps)) {
    // A group of one gets the fuller single figure, with shifting and frozen impulse in one panel;
    // larger groups give each quantity its own panel and each print-out a line.
    if (group.plans.size() == 1) {
      append_one_sweep(out, table, *group.plans.front(), settings);
    } else {
      append_sweep_group(out, table, group, settings);
    }
  }
  out += "</section>";
}

}  // namespace tornevix
