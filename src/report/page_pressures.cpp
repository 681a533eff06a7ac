/*
 * Finds sets of ingredients worked out at several chamber pressures and draws each set's
 * quantities against the pressure. The table's rows are grouped by ingredient set, then by exact
 * amounts, and each composition is placed along an x, named and, if there are many, sampled. Only
 * then are the lines and points of all studies counted, to set one limit of points per line that
 * every panel shares. Each study is then written as a caption, a legend, its panels, and the best
 * case at each pressure. The studies hold pointers into the table's rows, so the table must stay
 * unchanged until the section is written.
 */
#include "report/page_pressures.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "report/axes.hpp"
#include "report/charts.hpp"
#include "report/html_text.hpp"
#include "report/page_parts.hpp"
#include "report/panel_choice.hpp"
#include "report/quantities.hpp"
#include "report/values.hpp"
#include "table/row_fields.hpp"

namespace tornevix {
namespace {

// Amounts and pressures are told apart by their bits, so equality is exact: 68 and 68.01 are two
// pressures. Integers also give the keys a total order, which floats lack because of NaN.
std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// A case's ingredient columns, ascending, and its amounts in that order, as bits: two cases of
// one composition have the same.
struct composition_key {
  std::vector<std::uint32_t> columns;
  std::vector<std::uint32_t> amounts;
  // Compares the columns first, then the amounts, each lexicographically. The order has no meaning
  // as a ranking of amounts; it only has to bring equal compositions together when sorted.
  auto operator<=>(const composition_key&) const = default;
};

// Reads columns and amounts through the same sorted order, so entry k of both vectors is one
// ingredient, and two cases that list their ingredients in different orders still get equal keys.
composition_key key_of(const case_row& row) {
  const ingredients_by_column sorted = sort_by_column(row);
  composition_key key;
  for (std::size_t k = 0; k < sorted.count; ++k) {
    key.columns.push_back(row.columns[sorted.order[k]]);
    key.amounts.push_back(bits_of(row.amounts[sorted.order[k]]));
  }
  return key;
}

float pressure_of(const case_row& row) { return row.values[chamber_pressure.column]; }

// One composition of a study: its cases, at least one per pressure, in pressure order (the first
// case of each pressure), and where it stands along the study's x.
struct composition {
  // Never empty once compositions_of has made it, so later code takes front() without a check; any
  // row can stand for the amounts, as they are the same in all.
  std::vector<const case_row*> rows;
  double x = 0;
  std::string name;
};

// Filled in stages: ingredient_sets gives the columns and rows, find_studies the pressure count
// and compositions, and lay_out_compositions the drawn ones and x_words, reordering the
// compositions as it goes.
struct pressure_study {
  std::vector<std::uint32_t> columns;     // its ingredients
  std::vector<const case_row*> rows;      // every case of them, in table order
  std::vector<composition> compositions;  // those at two pressures or more, along x
  std::vector<composition> drawn;         // up to drawn_compositions of them, chosen evenly
  std::size_t pressures = 0;
  std::string x_words;  // what x is: O/F, or an ingredient
};

// The cases of the table by their set of ingredients, in the order of each set's first case.
std::vector<pressure_study> ingredient_sets(const comparison_table& table) {
  // Maps a set of columns to its index in `sets`. An index stays valid when the vector grows,
  // where a pointer or reference would not.
  std::map<std::vector<std::uint32_t>, std::size_t> set_of;
  std::vector<pressure_study> sets;
  for (const case_row& row : table.rows) {
    composition_key key = key_of(row);
    // Dropping cases without a finite pressure here lets all later sorting by pressure use plain
    // <, which NaN would break.
    if (key.columns.empty() || !std::isfinite(pressure_of(row))) continue;
    // The current size is the index the set will have if it is new. For a known set try_emplace
    // changes nothing and returns the old index, so the push below must happen only when `added`
    // is true.
    const auto [at, added] = set_of.try_emplace(key.columns, sets.size());
    if (added) sets.push_back({key.columns, {}, {}, {}, 0, {}});
    sets[at->second].rows.push_back(&row);
  }
  return sets;
}

// Sorts the bits so that equal pressures are neighbours, then counts what std::unique keeps: 34,
// 68, 34 gives 2. Only equality matters here, not the order of the values.
std::size_t distinct_pressures(const std::vector<const case_row*>& rows) {
  std::vector<std::uint32_t> pressures;
  pressures.reserve(rows.size());
  for (const case_row* row : rows) pressures.push_back(bits_of(pressure_of(*row)));
  std::sort(pressures.begin(), pressures.end());
  return static_cast<std::size_t>(std::unique(pressures.begin(), pressures.end()) - pressures.begin());
}

// The compositions of `rows` worked out at two pressures or more, each with its first case at
// each pressure, in pressure order.
std::vector<composition> compositions_of(const std::vector<const case_row*>& rows) {
  std::vector<const case_row*> sorted = rows;
  // Sorts by composition, then pressure. Stability leaves cases equal in both in table order, and
  // the loop below relies on that to keep the first of them.
  std::stable_sort(sorted.begin(), sorted.end(), [](const case_row* a, const case_row* b) {
    const composition_key ka = key_of(*a);
    const composition_key kb = key_of(*b);
    if (ka != kb) return ka < kb;
    return pressure_of(*a) < pressure_of(*b);
  });
  std::vector<composition> compositions;
  // Each turn takes one run of equal keys. The case at `start` always matches its own key, so
  // `end` moves at least one step and the loop ends.
  for (std::size_t start = 0; start < sorted.size();) {
    const composition_key key = key_of(*sorted[start]);
    composition one;
    std::size_t end = start;
    // Within a run the pressures ascend, so comparing with the last kept case is enough to skip
    // repeats: cases at 20, 20 and 40 leave the first and the third.
    for (; end < sorted.size() && key_of(*sorted[end]) == key; ++end)
      if (one.rows.empty() || bits_of(pressure_of(*one.rows.back())) != bits_of(pressure_of(*sorted[end])))
        one.rows.push_back(sorted[end]);
    // A composition at a single pressure would make no line, so it is dropped here; its cases
    // remain in the study's rows and still count for the best case and the pressure range.
    if (one.rows.size() >= 2) compositions.push_back(std::move(one));
    start = end;
  }
  return compositions;
}

// The studies of the table: sets of ingredients whose cases span two pressures or more, with a
// composition at two or more of them; in the order of their first case.
std::vector<pressure_study> find_studies(const comparison_table& table) {
  std::vector<pressure_study> studies;
  for (pressure_study& set : ingredient_sets(table)) {
    set.pressures = distinct_pressures(set.rows);
    // Two pressures in the set are not yet enough: one composition at 20 and another at 40 pass
    // this test, yet neither has two pressures, so compositions_of returns none and the set is no
    // study.
    if (set.pressures < 2) continue;
    set.compositions = compositions_of(set.rows);
    if (!set.compositions.empty()) studies.push_back(std::move(set));
    // Stops at the limit, so sets whose first case comes later in the table are not examined.
    if (studies.size() == drawn_pressure_studies) break;
  }
  return studies;
}

// "AMMONIUM PERCHLORATE 66, ALUMINUM 20, HTPB 14": a case's amounts, in column order.
std::string amounts_words(const comparison_table& table, const case_row& row, const number_style& style) {
  const ingredients_by_column sorted = sort_by_column(row);
  std::string words;
  for (std::size_t k = 0; k < sorted.count; ++k) {
    if (k > 0) words += ", ";
    const std::uint32_t column = row.columns[sorted.order[k]];
    // A column outside the table's list is written as "?" with its amount, so the other
    // ingredients are still named.
    words += column < table.ingredient_columns.size() ? table.ingredient_columns[column] : "?";
    words += ' ';
    append_report_number(words, row.amounts[sorted.order[k]], style);
  }
  return words;
}

// Where the compositions stand along x (O/F, or the first ingredient whose amount differs between
// them), their names, and the twelve drawn, chosen evenly along it.
void lay_out_compositions(const comparison_table& table, pressure_study& study, const number_style& style) {
  std::optional<std::uint32_t> varying;
  // O/F serves as x only if the first case of every composition has one; a single composition
  // without it sends the whole study to the ingredient instead, as one axis cannot mix the two.
  const bool by_o_f =
      !table.oxidizer_columns.empty() &&
      std::all_of(study.compositions.begin(), study.compositions.end(),
                  [&](const composition& one) { return oxidizer_to_fuel(table, *one.rows.front()).has_value(); });
  // Takes the first column, in ascending order, where some composition differs from the first
  // composition. With 70/16/14 and 70/18/12 the first column is the same in both, so the second
  // becomes x.
  for (const std::uint32_t column : study.columns) {
    const std::optional<float> first = amount_under(*study.compositions.front().rows.front(), column);
    const bool differs =
        std::any_of(study.compositions.begin(), study.compositions.end(), [&](const composition& one) {
          const std::optional<float> amount = amount_under(*one.rows.front(), column);
          // A missing amount counts as a difference, which also keeps the dereferences behind
          // their checks.
          return !first || !amount || bits_of(*amount) != bits_of(*first);
        });
    if (differs) {
      varying = column;
      break;
    }
  }
  // With neither O/F nor a varying ingredient, as for a lone composition without O/F, x is merely
  // the position in the list and the names come from the amounts.
  study.x_words = by_o_f ? "O/F" : varying ? table.ingredient_columns[*varying] : "composition";
  for (std::size_t i = 0; i < study.compositions.size(); ++i) {
    composition& one = study.compositions[i];
    const case_row& row = *one.rows.front();
    if (by_o_f) one.x = as_written(oxidizer_to_fuel(table, row).value_or(0));
    else if (varying) one.x = amount_under(row, *varying).value_or(0);
    else one.x = static_cast<double>(i);
  }
  // Brings equal x values together, which the naming below needs since it looks only at the two
  // neighbours. Compositions with the same x keep the order compositions_of gave them.
  std::stable_sort(study.compositions.begin(), study.compositions.end(),
                   [](const composition& a, const composition& b) { return a.x < b.x; });
  // A composition is named by its x where no other has the same x, else by its amounts.
  for (std::size_t i = 0; i < study.compositions.size(); ++i) {
    composition& one = study.compositions[i];
    // For x values 2, 2.5 and 2.5, the first is alone and is named by x; the other two would share
    // a name, so both are named by their amounts.
    const bool alone = (i == 0 || study.compositions[i - 1].x != one.x) &&
                       (i + 1 == study.compositions.size() || study.compositions[i + 1].x != one.x);
    if (alone && (by_o_f || varying)) {
      one.name = study.x_words;
      one.name += ' ';
      append_report_number(one.name, static_cast<float>(one.x), style);
    } else {
      one.name = amounts_words(table, *one.rows.front(), style);
    }
  }
  const std::size_t count = study.compositions.size();
  const std::size_t drawn = std::min(count, drawn_compositions);
  for (std::size_t k = 0; k < drawn; ++k) {
    // Spreads the picks from the first to the last composition, rounding to the nearest: 12 out of
    // 30 take 0, 3, 5 and so on up to 29. When all fit, `at` equals k. A single pick is handled
    // apart because the divisor would be zero.
    const std::size_t at = drawn == 1 ? 0 : (k * (count - 1) + (drawn - 1) / 2) / (drawn - 1);
    // Copies instead of moving, because the caption still needs the full list's size.
    study.drawn.push_back(study.compositions[at]);
  }
}

std::vector<chart_quantity> quantities_of(const comparison_table& table, const report_settings& settings) {
  std::vector<chart_quantity> quantities{shifting_impulse, frozen_impulse, chamber_temperature,
                                         shifting_characteristic_velocity, chamber_molecular_weight};
  // The motor quantities need both motor data in the table and the motor group among the asked
  // ones. append_pressure_studies counts this same list for its point limit, so the two uses stay
  // in step.
  if (!table.motor.empty() &&
      std::find(settings.groups.begin(), settings.groups.end(), column_group::motor) != settings.groups.end())
    quantities.insert(quantities.end(), {motor_k, motor_exhaust_molar_mass, motor_condensed_fraction});
  return quantities;
}

// The most points a line keeps: all, while the studies' panels draw no more than
// drawn_pressure_points; else an even share.
std::size_t points_per_line(std::size_t lines, std::size_t points) {
  if (points <= drawn_pressure_points || lines == 0) return points;
  // The share is rounded down but never below 4, so with very many lines the total can exceed
  // drawn_pressure_points. A budget of 6000 over 96 lines, for example, would give 62 points each.
  return std::max<std::size_t>(4, drawn_pressure_points / lines);
}

std::vector<chart_point> thinned_to(std::vector<chart_point> points, const round_axis& x_axis, std::size_t most) {
  // A line within the limit goes through untouched. Otherwise the thinning works over the range of
  // the panel's axis, not that of the line's own points, and gets half of `most`, at least 1, as
  // its count.
  if (points.size() <= most) return points;
  return thin_points(points, x_axis.low(), x_axis.high(), static_cast<int>(std::max<std::size_t>(most / 2, 1)));
}

// The best case at each pressure: the highest shifting impulse, the first case in table order
// among equals.
std::vector<const case_row*> best_at_each_pressure(const pressure_study& study) {
  std::vector<const case_row*> rows = study.rows;
  // Keeps table order within one pressure, which together with the strict > below makes the
  // earlier case win a tie.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const case_row* a, const case_row* b) { return pressure_of(*a) < pressure_of(*b); });
  std::vector<const case_row*> best;
  for (const case_row* row : rows) {
    const float impulse = row->values[shifting_impulse.column];
    // Skipped before it can be held as best: nothing compares greater than NaN, so it would block
    // all later cases at its pressure. A pressure without a finite impulse gets no entry.
    if (!std::isfinite(impulse)) continue;
    // For impulses 250, 262 and 262 at one pressure, the second replaces the first and the third
    // changes nothing.
    if (!best.empty() && bits_of(pressure_of(*best.back())) == bits_of(pressure_of(*row))) {
      if (impulse > best.back()->values[shifting_impulse.column]) best.back() = row;
    } else {
      best.push_back(row);
    }
  }
  return best;
}

std::string case_words(const comparison_table& table, const case_row& row) {
  return std::string(source_name(table, row.source)).append(" #").append(std::to_string(row.case_number));
}

void append_best_table(std::string& out, const comparison_table& table, const std::vector<const case_row*>& best,
                       const number_style& style) {
  out +=
      "<table class=\"best-at-pressure\"><thead><tr><th>Chamber pressure</th>"
      "<th>Highest shifting impulse (s)</th><th>Composition</th>"
      "<th>Case</th></tr></thead><tbody>";
  // `best` ascends in pressure, so a cut list shows the lowest pressures, and the note after the
  // table tells how many there are.
  const std::size_t listed = std::min(best.size(), listed_pressures);
  for (std::size_t i = 0; i < listed; ++i) {
    const case_row& row = *best[i];
    out += "<tr><td>";
    append_report_number(out, pressure_of(row), style);
    out += " atm (";
    append_report_number(out, row.values[fixed_column("P(PSI)CHAMBER")], style);
    out += " psi)</td><td>";
    append_report_number(out, row.values[shifting_impulse.column], style);
    out += "</td><td>";
    append_html_text(out, amounts_words(table, row, style));
    out += "</td><td><code>";
    append_html_text(out, case_words(table, row));
    out += "</code></td></tr>";
  }
  out += "</tbody></table>";
  if (listed < best.size()) {
    out += "<p class=\"note\">The list shows the first ";
    out += std::to_string(listed);
    out += " of ";
    out += std::to_string(best.size());
    out += " pressures.</p>";
  }
}

void append_composition_legend(std::string& out, const pressure_study& study) {
  out += "<ol class=\"legend\">";
  for (std::size_t i = 0; i < study.drawn.size(); ++i) {
    // The look depends only on the position in `drawn`; append_study uses the same index for the
    // lines, and that is what ties the legend to the panels.
    const line_look look = look_of_line(i);
    out += "<li data-name=\"";
    append_html_text(out, study.drawn[i].name);
    out += "\" data-colour=\"";
    out += look.colour;
    out += "\" data-dashes=\"";
    out += look.dashes;
    out += "\">";
    append_line_sample(out, look.colour, look.dashes);
    out += " <span class=\"line-name\">";
    append_html_text(out, study.drawn[i].name);
    out += "</span> (";
    // The rows hold one case per pressure, so their number is the number of pressures.
    append_count(out, study.drawn[i].rows.size(), "pressure", "pressures");
    out += ")</li>";
  }
  out += "</ol>";
}

// The study's caption: its ingredients, pressures and compositions.
void append_caption(std::string& out, const comparison_table& table, const pressure_study& study, float low,
                    float high, const number_style& style) {
  out += "<figure class=\"pressure-study\" data-pressures=\"";
  out += std::to_string(study.pressures);
  out += "\" data-compositions=\"";
  out += std::to_string(study.compositions.size());
  out += "\"><figcaption>";
  for (std::size_t c = 0; c < study.columns.size(); ++c) {
    if (c > 0) out += ", ";
    append_html_text(out, table.ingredient_columns[study.columns[c]]);
  }
  out += " at ";
  // Counts pressures over every case of the set, including those whose composition was dropped for
  // having just one pressure, so it can be higher than any legend entry.
  out += std::to_string(study.pressures);
  out += " chamber pressures, ";
  append_report_number(out, low, style);
  out += " to ";
  append_report_number(out, high, style);
  out += " atm: ";
  if (study.drawn.size() < study.compositions.size()) {
    out += std::to_string(study.drawn.size());
    out += " of ";
  }
  append_count(out, study.compositions.size(), "composition", "compositions");
  out += " worked out at two or more, by ";
  append_html_text(out, study.x_words);
  out += "</figcaption>";
}

// The line of one composition's `quantity` against the pressure, each point named by its
// composition and case.
line_series composition_line(const comparison_table& table, const composition& one,
                             const chart_quantity& quantity, line_look look, const round_axis& x_axis,
                             std::size_t most) {
  line_series series;
  series.heading = heading_of(quantity);
  series.name = one.name;
  series.words = quantity.words;
  series.unit = quantity.unit;
  series.colour = look.colour;
  series.dashes = look.dashes;
  std::vector<chart_point> points;
  for (const case_row* row : one.rows) {
    const std::optional<float> value = value_of(table, *row, quantity);
    // A case without a finite value is left out of this line only; the line then joins the points
    // on either side, and the case still appears in other quantities' lines.
    if (!value || !std::isfinite(*value)) continue;
    points.push_back({pressure_of(*row), *value, row->case_number});
  }
  series.points = thinned_to(std::move(points), x_axis, most);
  // Names are made after thinning, so that they match the points that are left, in the same order.
  // Each point is traced back to its row by case number and exact pressure, which relies on
  // thinning handing points back unaltered.
  for (const chart_point& point : series.points)
    for (const case_row* row : one.rows)
      if (row->case_number == point.case_number && bits_of(pressure_of(*row)) == bits_of(point.x)) {
        series.point_names.push_back(one.name + ", " + case_words(table, *row));
        break;
      }
  return series;
}

// The panel of the best case at each pressure.
void append_best_panel(std::string& out, const comparison_table& table, const std::vector<const case_row*>& best,
                       const sweep_frame& frame, std::size_t most) {
  line_panel panel;
  panel.kind = "pressure-panel best-panel";
  panel.quantity_title = "Highest shifting impulse at each pressure";
  panel.y_title = axis_title(shifting_impulse.words, shifting_impulse.unit);
  line_series series;
  series.heading = heading_of(shifting_impulse);
  series.words = shifting_impulse.words;
  series.unit = shifting_impulse.unit;
  series.colour = black;
  for (const case_row* row : best)
    series.points.push_back({pressure_of(*row), row->values[shifting_impulse.column], row->case_number});
  series.points = thinned_to(std::move(series.points), frame.x_axis, most);
  // The pressure alone finds the row, since `best` has one case for each. The composition changes
  // from point to point, so each name spells out the amounts where composition_line can use the
  // line's name.
  for (const chart_point& point : series.points)
    for (const case_row* row : best)
      if (bits_of(pressure_of(*row)) == bits_of(point.x)) {
        series.point_names.push_back(amounts_words(table, *row, frame.labels) + ", " + case_words(table, *row));
        break;
      }
  panel.series.push_back(std::move(series));
  const std::size_t chart_start = out.size();
  keep_chart_or_note(out, chart_start, append_line_panel(out, frame, panel));
}

void append_study(std::string& out, const comparison_table& table, const pressure_study& study,
                  const report_settings& settings, std::size_t most) {
  const number_style style{settings.numbers, settings.decimal_comma};
  // The range covers all the study's cases, not just the drawn compositions, because the best-case
  // panel shares this frame and may show any of them.
  float low = pressure_of(*study.rows.front());
  float high = low;
  for (const case_row* row : study.rows) {
    low = std::min(low, pressure_of(*row));
    high = std::max(high, pressure_of(*row));
  }
  sweep_frame frame;
  frame.x_heading = fixed_headings[chamber_pressure.column];
  frame.x_words = chamber_pressure.words;
  frame.x_title = axis_title(chamber_pressure.words, chamber_pressure.unit);
  frame.x_axis = choose_round_axis(low, high, 6);
  frame.labels = style;
  append_caption(out, table, study, low, high, style);
  std::vector<left_out_panel> left_out;
  std::vector<chart_quantity> shown;
  for (const chart_quantity& quantity : quantities_of(table, settings)) {
    // Judged on all the study's rows, and given the quantities accepted so far, so the order of
    // quantities_of matters. Whatever is not shown is kept with its verdict, to be reported above
    // the panels.
    const panel_verdict verdict = judge_panel(table, study.rows, quantity, shown, false);
    if (verdict.kind == panel_verdict_kind::shown) shown.push_back(quantity);
    else left_out.push_back({quantity, verdict});
  }
  append_left_out_panels(out, left_out, style);
  append_composition_legend(out, study);
  out += "<div class=\"panels\">";
  for (const chart_quantity& quantity : shown) {
    line_panel panel;
    panel.kind = "pressure-panel";
    panel.quantity_title = quantity.words;
    panel.y_title = axis_title(quantity.words, quantity.unit);
    for (std::size_t i = 0; i < study.drawn.size(); ++i)
      panel.series.push_back(
          composition_line(table, study.drawn[i], quantity, look_of_line(i), frame.x_axis, most));
    // The length is taken in a statement of its own: in the call below the chart is appended while
    // the arguments are evaluated, and a size read there might already include it.
    const std::size_t chart_start = out.size();
    keep_chart_or_note(out, chart_start, append_line_panel(out, frame, panel));
  }
  // Worked out once for both panel and table. The two shorten it differently: the panel thins its
  // points, while the table keeps the first pressures in full.
  const std::vector<const case_row*> best = best_at_each_pressure(study);
  append_best_panel(out, table, best, frame, most);
  out += "</div>";
  out += "<h3>The best case at each pressure</h3>";
  append_best_table(out, table, best, style);
  out += "</figure>";
}

}  // namespace

void append_pressure_studies(std::string& out, const comparison_table& table, const report_settings& settings) {
  std::vector<pressure_study> studies = find_studies(table);
  // Leaves before anything is written, so a table without a study gets no empty section.
  if (studies.empty()) return;
  const number_style style{settings.numbers, settings.decimal_comma};
  std::size_t lines = 0;
  std::size_t points = 0;
  for (pressure_study& study : studies) {
    // Has to come before the counting, since it fills `drawn`.
    lay_out_compositions(table, study, style);
    const std::size_t panels = quantities_of(table, settings).size();
    for (const composition& one : study.drawn) {
      lines += panels;
      // An upper estimate, made before any panel is judged: 12 compositions at 8 pressures and 5
      // quantities count as 60 lines and 480 points, even if some panels are then left out. The
      // best-case panels are not counted.
      points += panels * one.rows.size();
    }
  }
  // One limit for all studies, so it can be set only after the loop has seen the last of them.
  const std::size_t most = points_per_line(lines, points);
  out += "<section id=\"pressures\"><h2>Against chamber pressure</h2>";
  for (const pressure_study& study : studies) append_study(out, table, study, settings, most);
  out += "</section>";
}

}  // namespace tornevix
