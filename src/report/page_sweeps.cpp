#include "report/page_sweeps.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "report/axes.hpp"
#include "report/charts.hpp"
#include "report/html_text.hpp"
#include "report/line_names.hpp"
#include "report/page_bounds.hpp"
#include "report/page_parts.hpp"
#include "report/panel_choice.hpp"
#include "report/quantities.hpp"
#include "report/sweeps.hpp"
#include "report/values.hpp"
#include "table/row_fields.hpp"

namespace tornevix {
namespace {

constexpr int x_intervals = 6;

// The point of a row, when its x and y are finite.
std::optional<chart_point> point_of(const comparison_table& table, const sweep_plan& plan, const case_row& row,
                                    const chart_quantity& quantity) {
  const std::optional<float> y = value_of(table, row, quantity);
  if (!y) return std::nullopt;
  chart_point point;
  point.case_number = row.case_number;
  if (plan.x_o_f) point.x = as_written(oxidizer_to_fuel(table, row).value_or(0));
  else if (plan.x_column) point.x = amount_under(row, *plan.x_column).value_or(0);
  else point.x = static_cast<float>(row.case_number);
  point.y = *y;
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
  return point;
}

// One line to be drawn, before its points are had: its print-out, quantity and look, and the
// number and the x range of its points.
struct line_plan {
  const sweep_plan* plan = nullptr;
  chart_quantity quantity;
  line_look look;
  std::size_t points = 0;
  double x_low = 0;
  double x_high = 0;
};

line_plan plan_line(const comparison_table& table, const sweep_plan& plan, const chart_quantity& quantity,
                    line_look look) {
  line_plan line{&plan, quantity, look};
  for (const case_row* row : plan.rows) {
    const std::optional<chart_point> point = point_of(table, plan, *row, quantity);
    if (!point) continue;
    line.x_low = line.points == 0 ? point->x : std::min<double>(line.x_low, point->x);
    line.x_high = line.points == 0 ? point->x : std::max<double>(line.x_high, point->x);
    ++line.points;
  }
  return line;
}

// A panel to be drawn: one quantity, its lines sharing the y axis.
struct panel_plan {
  chart_quantity quantity;
  std::vector<line_plan> lines;
  std::string y_title;  // empty: the quantity's
};

// A sweep chart to be drawn: the lines of its first print-outs (a group draws at most
// drawn_group_lines of them) in panels sharing one x axis.
struct chart_plan {
  const sweep_group* group = nullptr;
  std::vector<const sweep_plan*> drawn;  // the print-outs whose lines it draws, in the order drawn
  line_naming naming;                    // of the drawn lines, in that order
  std::vector<panel_plan> panels;
  std::vector<left_out_panel> left_out;  // the panels that would show nothing
  round_axis x_axis;
};

// The motor design values, when the table has them.
std::vector<chart_quantity> motor_quantities(const comparison_table& table, const report_settings& settings) {
  if (table.motor.empty() ||
      std::find(settings.groups.begin(), settings.groups.end(), column_group::motor) == settings.groups.end())
    return {};
  return {motor_k, motor_exhaust_molar_mass, motor_condensed_fraction};
}

// The x axis of the panels: one for all their lines.
round_axis x_axis_of(const std::vector<panel_plan>& panels) {
  double x_low = 0;
  double x_high = 0;
  bool any = false;
  for (const panel_plan& panel : panels) {
    for (const line_plan& line : panel.lines) {
      if (line.points == 0) continue;
      x_low = any ? std::min(x_low, line.x_low) : line.x_low;
      x_high = any ? std::max(x_high, line.x_high) : line.x_high;
      any = true;
    }
  }
  return choose_round_axis(x_low, x_high, x_intervals);
}

// The drawn print-outs of a group, named by what varies between them and in the order of their
// names (their pressures, in a pressure study).
void name_drawn(chart_plan& chart, const comparison_table& table, const sweep_group& group,
                const report_settings& settings) {
  const std::size_t drawn = std::min(group.plans.size(), drawn_group_lines);
  std::vector<std::vector<const case_row*>> rows_of;
  std::vector<std::string_view> sources;
  for (std::size_t i = 0; i < drawn; ++i) {
    rows_of.push_back(group.plans[i]->rows);
    sources.push_back(source_name(table, group.plans[i]->source));
  }
  line_naming naming = name_lines(rows_of, sources, number_style{settings.numbers, settings.decimal_comma});
  for (const std::size_t i : naming.order) {
    chart.drawn.push_back(group.plans[i]);
    chart.naming.names.push_back(naming.names[i]);
    chart.naming.briefs.push_back(naming.briefs[i]);
  }
  chart.naming.by_pressure = naming.by_pressure;
}

// The rows of the drawn print-outs, for the choice of panels.
std::vector<const case_row*> drawn_rows(const chart_plan& chart) {
  std::vector<const case_row*> rows;
  for (const sweep_plan* plan : chart.drawn) rows.insert(rows.end(), plan->rows.begin(), plan->rows.end());
  return rows;
}

// One print-out: the impulses shifting and frozen in one panel (told apart by colour and by
// dash), then the chamber temperature, C* and the molecular weight. Several print-outs: a panel
// per quantity, one line per print-out. A quantity whose values are all the same, or that
// repeats one shown before (the exhaust molar mass is the molecular weight), gets no panel, and
// the chart says so.
chart_plan plan_chart(const comparison_table& table, const sweep_group& group, const report_settings& settings) {
  chart_plan chart;
  chart.group = &group;
  name_drawn(chart, table, group, settings);
  const std::vector<const case_row*> rows = drawn_rows(chart);
  std::vector<chart_quantity> shown;
  const auto add_panel = [&](const chart_quantity& quantity, std::vector<line_plan> lines, std::string y_title) {
    const panel_verdict verdict =
        judge_panel(table, rows, quantity, shown, lines.size() > 1 && chart.drawn.size() == 1);
    if (verdict.kind != panel_verdict_kind::shown) {
      chart.left_out.push_back({quantity, verdict});
      return;
    }
    shown.push_back(quantity);
    chart.panels.push_back({quantity, std::move(lines), std::move(y_title)});
  };
  if (group.plans.size() == 1) {
    const sweep_plan& plan = *group.plans.front();
    add_panel(shifting_impulse,
              {plan_line(table, plan, shifting_impulse, {blue, ""}),
               plan_line(table, plan, frozen_impulse, {orange, "6 3"})},
              "Impulse (s)");
    add_panel(chamber_temperature, {plan_line(table, plan, chamber_temperature, {vermillion, ""})}, "");
    add_panel(shifting_characteristic_velocity,
              {plan_line(table, plan, shifting_characteristic_velocity, {bluish_green, ""})}, "");
    add_panel(chamber_molecular_weight, {plan_line(table, plan, chamber_molecular_weight, {reddish_purple, ""})},
              "");
    for (const chart_quantity& quantity : motor_quantities(table, settings))
      add_panel(quantity, {plan_line(table, plan, quantity, {sky_blue, ""})}, "");
  } else {
    std::vector<chart_quantity> quantities{shifting_impulse, frozen_impulse, chamber_temperature,
                                           shifting_characteristic_velocity, chamber_molecular_weight};
    for (const chart_quantity& quantity : motor_quantities(table, settings)) quantities.push_back(quantity);
    for (const chart_quantity& quantity : quantities) {
      std::vector<line_plan> lines;
      for (std::size_t i = 0; i < chart.drawn.size(); ++i)
        lines.push_back(plan_line(table, *chart.drawn[i], quantity, look_of_line(i)));
      add_panel(quantity, std::move(lines), "");
    }
  }
  chart.x_axis = x_axis_of(chart.panels);
  return chart;
}

// How many points a line draws when it is drawn whole with at most `most` points, else thinned to
// 2 per column of at most a pixel column each, `most` / 2 columns at most.
std::size_t thinned_columns(std::size_t most) {
  return std::min<std::size_t>(line_panel_plot_columns, std::max<std::size_t>(most / 2, 1));
}
std::size_t drawn_points(std::size_t points, std::size_t most) {
  return points <= most ? points : 2 * thinned_columns(most);
}

// The most points a line of the page may draw whole: the most, up to unthinned_line_points, for
// which the lines, the others thinned, draw no more than drawn_sweep_points in all. A line of few
// points keeps them all; the room it leaves goes to the others.
std::size_t line_point_share(const std::vector<chart_plan>& charts) {
  const auto total = [&](std::size_t most) {
    std::size_t sum = 0;
    for (const chart_plan& chart : charts)
      for (const panel_plan& panel : chart.panels)
        for (const line_plan& line : panel.lines) sum += drawn_points(line.points, most);
    return sum;
  };
  // total() grows with `most`: the largest that fits, by halving the range.
  std::size_t low = 2;
  std::size_t high = unthinned_line_points;
  if (total(high) <= drawn_sweep_points) return high;
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    if (total(middle) <= drawn_sweep_points) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

// The line's points in x order (then case order): all of them when it has at most `most`, else
// thinned as they come, so that no more than the kept ones are held.
line_series make_series(const comparison_table& table, const line_plan& line, const round_axis& x_axis,
                        std::size_t most, std::string_view source, std::string name) {
  line_series series;
  series.heading = heading_of(line.quantity);
  series.source = source;
  series.name = std::move(name);
  series.words = line.quantity.words;
  series.unit = line.quantity.unit;
  series.colour = line.look.colour;
  series.dashes = line.look.dashes;
  const sweep_plan& plan = *line.plan;
  if (line.points <= most) {
    series.points.reserve(line.points);
    for (const case_row* row : plan.rows)
      if (const std::optional<chart_point> point = point_of(table, plan, *row, line.quantity))
        series.points.push_back(*point);
    std::stable_sort(series.points.begin(), series.points.end(), [](const chart_point& a, const chart_point& b) {
      return a.x < b.x || (a.x == b.x && a.case_number < b.case_number);
    });
    return series;
  }
  column_extremes extremes =
      start_column_extremes(x_axis.low(), x_axis.high(), static_cast<int>(thinned_columns(most)));
  for (const case_row* row : plan.rows)
    if (const std::optional<chart_point> point = point_of(table, plan, *row, line.quantity))
      add_point(extremes, *point);
  series.points = kept_points(extremes);
  return series;
}

// The sweeps' common frame: x and its titles.
sweep_frame frame_of(const comparison_table& table, const sweep_plan& plan, const report_settings& settings) {
  sweep_frame frame;
  if (plan.x_o_f) {
    frame.x_heading = "O/F";
    frame.x_words = "O/F";
    frame.x_title = std::string(o_f_axis_title);
  } else if (plan.x_column) {
    frame.x_heading = table.ingredient_columns[*plan.x_column];
    frame.x_words = frame.x_heading;
    frame.x_title = amount_axis_title(frame.x_heading);
  } else {
    frame.x_heading = "CASE";
    frame.x_words = "case";
    frame.x_title = std::string(case_axis_title);
  }
  frame.labels = number_style{settings.numbers, settings.decimal_comma};
  return frame;
}

bool any_thinned(const chart_plan& chart, std::size_t most) {
  for (const panel_plan& panel : chart.panels)
    for (const line_plan& line : panel.lines)
      if (line.points > most) return true;
  return false;
}

void append_notes(std::string& out, bool asked_x_unusable, bool o_f_unusable, const sweep_frame& frame,
                  const report_settings& settings, std::string_view which) {
  if (o_f_unusable) {
    out += "<p class=\"note\">O/F is not in every case of ";
    out += which;
    out += " or does not vary; x is ";
    append_html_text(out, frame.x_heading);
    out += ".</p>";
  }
  if (!asked_x_unusable) return;
  out += "<p class=\"note\"><code>";
  append_html_text(out, settings.x_ingredient);
  out += "</code> is not in every case of ";
  out += which;
  out += " or does not vary; x is ";
  append_html_text(out, frame.x_heading);
  out += ".</p>";
}

void append_thinned_note(std::string& out, std::size_t most) {
  out += "<p class=\"note thinned\" data-line-points=\"";
  out += std::to_string(most);
  out += "\">Thinned for drawing: each line of more than ";
  out += std::to_string(most);
  out += " points shows only its lowest and highest value in each of ";
  out += std::to_string(thinned_columns(most));
  out += " columns across x; the table holds every case.</p>";
}

// The print-outs of a group whose lines the chart leaves out.
void append_lines_cut(std::string& out, const chart_plan& chart) {
  const std::vector<const sweep_plan*>& plans = chart.group->plans;
  if (chart.drawn.size() == plans.size()) return;
  std::size_t cases = 0;
  for (std::size_t i = chart.drawn.size(); i < plans.size(); ++i) cases += plans[i]->rows.size();
  out += "<p class=\"note lines-cut\" data-files=\"";
  out += std::to_string(plans.size() - chart.drawn.size());
  out += "\">The chart draws the lines of the first ";
  out += std::to_string(chart.drawn.size());
  out += " of these ";
  out += std::to_string(plans.size());
  out += " files; it leaves out the other ";
  append_count(out, plans.size() - chart.drawn.size(), "file", "files");
  out += " (";
  append_count(out, cases, "case", "cases");
  out += "), which the table holds.</p>";
}

line_panel panel_of(std::vector<line_series> series, const panel_plan& plan) {
  line_panel panel;
  panel.series = std::move(series);
  panel.y_title = plan.y_title.empty() ? axis_title(plan.quantity.words, plan.quantity.unit) : plan.y_title;
  return panel;
}

// The highest shifting impulse of the drawn lines, of the first print-out and the lowest case
// number among equals; only a chart of several print-outs names the print-out.
std::optional<panel_maximum> chart_maximum(const comparison_table& table, const chart_plan& chart,
                                           const line_panel& impulses) {
  if (chart.drawn.size() == 1) {
    const std::optional<chart_point> highest = highest_point(impulses.series.front().points);
    if (!highest) return std::nullopt;
    return panel_maximum{*highest, {}, {}};
  }
  std::optional<panel_maximum> best;
  std::uint32_t best_source = 0;
  for (std::size_t i = 0; i < chart.drawn.size() && i < impulses.series.size(); ++i) {
    const std::optional<chart_point> highest = highest_point(impulses.series[i].points);
    // Among equals, the first print-out in table order.
    const bool higher = highest && (!best || highest->y > best->point.y ||
                                    (highest->y == best->point.y && chart.drawn[i]->source < best_source));
    if (higher) {
      best = panel_maximum{*highest, chart.naming.briefs[i], source_name(table, chart.drawn[i]->source)};
      best_source = chart.drawn[i]->source;
    }
  }
  return best;
}

// The panels, one at a time: the points of one panel are held while it is drawn. The first
// panel marks the highest shifting impulse.
void append_panels(std::string& out, const comparison_table& table, const sweep_frame& frame,
                   const chart_plan& chart, std::size_t most) {
  const bool several = chart.group->plans.size() > 1;
  out += "<div class=\"panels\">";
  for (std::size_t p = 0; p < chart.panels.size(); ++p) {
    const panel_plan& plan = chart.panels[p];
    std::vector<line_series> series;
    for (std::size_t l = 0; l < plan.lines.size(); ++l) {
      const line_plan& line = plan.lines[l];
      series.push_back(make_series(table, line, frame.x_axis, most,
                                   several ? source_name(table, line.plan->source) : "",
                                   several ? chart.naming.names[l] : std::string()));
    }
    line_panel panel = panel_of(std::move(series), plan);
    if (several) panel.quantity_title = plan.quantity.words;
    if (p == 0) panel.maximum = chart_maximum(table, chart, panel);
    const std::size_t chart_start = out.size();
    keep_chart_or_note(out, chart_start, append_line_panel(out, frame, panel));
  }
  out += "</div>";
}

// The legend of a chart of several print-outs: each drawn line, its name (what varies: the
// pressure, or the distinct part of the file's name; the whole name on hover) and number of cases.
void append_group_legend(std::string& out, const comparison_table& table, const chart_plan& chart) {
  out += "<ol class=\"legend\">";
  for (std::size_t i = 0; i < chart.drawn.size(); ++i) {
    const line_look look = look_of_line(i);
    const std::string_view source = source_name(table, chart.drawn[i]->source);
    out += "<li data-source=\"";
    append_html_text(out, source);
    out += "\" data-name=\"";
    append_html_text(out, chart.naming.names[i]);
    out += "\" data-colour=\"";
    out += look.colour;
    out += "\" data-dashes=\"";
    out += look.dashes;
    out += "\" title=\"";
    append_html_text(out, source);
    out += "\">";
    append_line_sample(out, look.colour, look.dashes);
    out += " <span class=\"line-name\">";
    append_html_text(out, chart.naming.names[i]);
    out += "</span> (";
    append_count(out, chart.drawn[i]->rows.size(), "case", "cases");
    out += ")</li>";
  }
  out += "</ol>";
}

// One chart: a figure with its caption, its notes, a legend for several print-outs, its panels.
void append_chart(std::string& out, const comparison_table& table, const chart_plan& chart,
                  const report_settings& settings, std::size_t most) {
  const sweep_group& group = *chart.group;
  sweep_frame frame = frame_of(table, *group.plans.front(), settings);
  frame.x_axis = chart.x_axis;
  std::size_t cases = 0;
  bool asked_x_unusable = false;
  bool o_f_unusable = false;
  for (const sweep_plan* plan : group.plans) {
    cases += plan->rows.size();
    asked_x_unusable = asked_x_unusable || plan->asked_x_unusable;
    o_f_unusable = o_f_unusable || plan->o_f_unusable;
  }
  const bool several = group.plans.size() > 1;
  if (several) {
    out += "<figure class=\"sweep sweep-group\" data-files=\"";
    out += std::to_string(group.plans.size());
    out += "\" data-cases=\"";
    out += std::to_string(cases);
    out += "\"><figcaption>";
    append_count(out, group.plans.size(), "file", "files");
    out += " with the same ingredients";
    if (chart.naming.by_pressure) {
      out += " at ";
      out += std::to_string(chart.drawn.size());
      out += " chamber pressures";
    }
    std::vector<std::string_view> names;
    for (const sweep_plan* plan : group.plans) names.push_back(source_name(table, plan->source));
    if (const std::string folders = common_folders(names); !folders.empty()) {
      out += " (in <code>";
      append_html_text(out, folders);
      out += "</code>)";
    }
    out += ", ";
    append_count(out, cases, "case", "cases");
  } else {
    frame.source = source_name(table, group.plans.front()->source);
    out += "<figure class=\"sweep\" data-source=\"";
    append_html_text(out, frame.source);
    out += "\" data-cases=\"";
    out += std::to_string(cases);
    out += "\"><figcaption><code>";
    append_html_text(out, frame.source);
    out += "</code>: ";
    append_count(out, cases, "case", "cases");
  }
  out += " against ";
  append_html_text(out, frame.x_heading);
  out += "</figcaption>";
  append_notes(out, asked_x_unusable, o_f_unusable, frame, settings, several ? "these files" : "this file");
  append_left_out_panels(out, chart.left_out, frame.labels);
  if (any_thinned(chart, most)) append_thinned_note(out, most);
  if (several) {
    append_lines_cut(out, chart);
    append_group_legend(out, table, chart);
  }
  append_panels(out, table, frame, chart, most);
  out += "</figure>";
}

// The print-outs that are sweeps and whose charts the page leaves out.
void append_charts_cut(std::string& out, const sweep_groups& grouped) {
  if (grouped.plans_left_out == 0) return;
  out += "<p class=\"note\" id=\"sweeps-cut\" data-files=\"";
  out += std::to_string(grouped.plans_left_out);
  out += "\">The page draws ";
  out += std::to_string(drawn_sweep_charts);
  out += " sweep charts at most: it leaves out ";
  append_count(out, grouped.plans_left_out, "more file that is a sweep", "more files that are sweeps");
  out += " (";
  append_count(out, grouped.cases_left_out, "case", "cases");
  out += "), which the table holds.</p>";
}

}  // namespace

void append_sweeps(std::string& out, const comparison_table& table, const report_settings& settings) {
  const std::vector<sweep_plan> sweeps = plan_sweeps(table, settings.x_ingredient);
  if (sweeps.empty()) return;
  const sweep_groups grouped = group_sweeps(sweeps, drawn_sweep_charts);
  std::vector<chart_plan> charts;
  for (const sweep_group& group : grouped.groups) charts.push_back(plan_chart(table, group, settings));
  const std::size_t most = line_point_share(charts);
  out += "<section id=\"sweeps\"><h2>Sweeps</h2>";
  append_charts_cut(out, grouped);
  for (const chart_plan& chart : charts) append_chart(out, table, chart, settings, most);
  out += "</section>";
}

}  // namespace tornevix
