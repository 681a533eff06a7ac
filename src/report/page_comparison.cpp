#include "report/page_comparison.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "report/charts.hpp"
#include "report/density_placeholder.hpp"
#include "report/html_text.hpp"
#include "report/page_bounds.hpp"
#include "report/page_parts.hpp"
#include "report/quantities.hpp"
#include "report/sweeps.hpp"
#include "report/values.hpp"

namespace tornevix {
namespace {

// A case in the running for a bar: its value and its row; for the best case of a sweep, the
// cases of its sweep.
struct bar_candidate {
  float value = 0;
  std::size_t row = 0;
  std::size_t sweep_cases = 0;
};

// Higher value first; the earlier row among equals.
bool better(const bar_candidate& a, const bar_candidate& b) {
  return a.value > b.value || (a.value == b.value && a.row < b.row);
}

// The best `most` candidates, best first, holding no more than twice as many at a time.
struct best_candidates {
  std::size_t most = 0;
  std::vector<bar_candidate> held;

  void add(const bar_candidate& candidate) {
    held.push_back(candidate);
    if (held.size() >= 2 * most + 1) keep_best();
  }
  void keep_best() {
    if (held.size() <= most) return;
    std::nth_element(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(most), held.end(), better);
    held.resize(most);
  }
  std::vector<bar_candidate> sorted() {
    keep_best();
    std::sort(held.begin(), held.end(), better);
    return held;
  }
};

// The sweeps of the table, each as the charts group them (one chart's print-outs), for bars of
// one a sweep.
struct sweep_bars {
  std::vector<sweep_plan> plans;
  sweep_groups grouped;
  std::vector<bool> in_sweep;  // for each print-out
};

sweep_bars sweeps_of(const comparison_table& table, const report_settings& settings) {
  sweep_bars sweeps;
  sweeps.plans = plan_sweeps(table, settings.x_ingredient);
  sweeps.grouped = group_sweeps(sweeps.plans, sweeps.plans.size());
  sweeps.in_sweep.assign(table.sources.size(), false);
  for (const sweep_plan& plan : sweeps.plans) sweeps.in_sweep[plan.source] = true;
  return sweeps;
}

// Which cases may have a bar of `quantity`: a finite value, and with `real_density_only` a density
// that is no placeholder (those are counted in `left_out`).
struct bar_rule {
  const comparison_table& table;
  const chart_quantity& quantity;
  bool real_density_only;
  std::size_t& left_out;
  bool usable(const case_row& row) const {
    if (!std::isfinite(row.values[quantity.column])) return false;
    if (real_density_only && density_is_placeholder(table, row)) {
      ++left_out;
      return false;
    }
    return true;
  }
};

// The best case of a sweep (of one chart's print-outs), with the number of its cases; none when
// none may have a bar.
std::optional<bar_candidate> best_of_sweep(const comparison_table& table, const sweep_group& group,
                                           const bar_rule& rule) {
  std::optional<bar_candidate> top;
  std::size_t cases = 0;
  for (const sweep_plan* plan : group.plans)
    for (const case_row* row : plan->rows) {
      if (!rule.usable(*row)) continue;
      const bar_candidate candidate{row->values[rule.quantity.column],
                                    static_cast<std::size_t>(row - table.rows.data()), 0};
      if (!top || better(candidate, *top)) top = candidate;
      ++cases;
    }
  if (top) top->sweep_cases = cases;
  return top;
}

// The bar of a candidate, labelled with its SOURCE (#CASE for a file of several).
chart_bar bar_of(const comparison_table& table, const bar_candidate& candidate,
                 const std::vector<std::size_t>& cases_of) {
  const case_row& row = table.rows[candidate.row];
  chart_bar bar;
  bar.source = source_name(table, row.source);
  const std::string suffix = row.source < cases_of.size() && cases_of[row.source] > 1
                                 ? " #" + std::to_string(row.case_number)
                                 : std::string();
  bar.label = std::string(bar.source) + suffix;
  if (candidate.sweep_cases > 0)
    bar.label.append(", the best of the ")
        .append(std::to_string(candidate.sweep_cases))
        .append(" cases of its sweep");
  bar.shown = shorten_in_middle(bar.source, suffix, bar_label_characters);
  bar.case_number = row.case_number;
  bar.value = candidate.value;
  bar.sweep_cases = candidate.sweep_cases;
  return bar;
}

// The best comparison_bars bars of `quantity`, highest first (the earlier case among equals): a bar
// for each case of no sweep, and one for each sweep, its best case, so that the many cases of a
// sweep do not crowd out the propellants of one case. With `real_density_only`, the cases whose
// density is a placeholder are left out and counted in `left_out`; `candidates` counts the bars
// there could be. Only the bars drawn are made: the candidates are a value and a row each.
std::vector<chart_bar> best_bars(const comparison_table& table, const sweep_bars& sweeps,
                                 const chart_quantity& quantity, bool real_density_only, std::size_t& left_out,
                                 std::size_t& candidates) {
  best_candidates best{comparison_bars, {}};
  left_out = 0;
  candidates = 0;
  const bar_rule rule{table, quantity, real_density_only, left_out};
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const case_row& row = table.rows[r];
    if (row.source < sweeps.in_sweep.size() && sweeps.in_sweep[row.source]) continue;
    if (!rule.usable(row)) continue;
    best.add({row.values[quantity.column], r, 0});
    ++candidates;
  }
  for (const sweep_group& group : sweeps.grouped.groups) {
    const std::optional<bar_candidate> top = best_of_sweep(table, group, rule);
    if (!top) continue;
    best.add(*top);
    ++candidates;
  }
  const std::vector<std::size_t> cases_of = cases_per_source(table);
  std::vector<chart_bar> bars;
  for (const bar_candidate& candidate : best.sorted()) bars.push_back(bar_of(table, candidate, cases_of));
  return bars;
}

void append_chart(std::string& out, const chart_quantity& quantity, std::string_view colour,
                  std::vector<chart_bar> bars, const number_style& labels) {
  if (bars.empty()) return;
  bar_chart chart;
  chart.heading = fixed_headings[quantity.column];
  chart.words = quantity.words;
  chart.axis_title = axis_title(quantity.words, quantity.unit);
  chart.colour = colour;
  chart.bars = std::move(bars);
  const std::size_t chart_start = out.size();
  keep_chart_or_note(out, chart_start, append_bar_chart(out, chart, labels));
}

}  // namespace

void append_comparison(std::string& out, const comparison_table& table, const report_settings& settings) {
  std::size_t no_density = 0;
  std::size_t bars = 0;
  std::size_t density_bars = 0;
  const sweep_bars sweeps = sweeps_of(table, settings);
  std::vector<chart_bar> impulses = best_bars(table, sweeps, shifting_impulse, false, no_density, bars);
  std::vector<chart_bar> density_impulses =
      best_bars(table, sweeps, shifting_density_impulse, true, no_density, density_bars);
  out += "<section id=\"comparison\"><h2>Comparison</h2>";
  if (!sweeps.plans.empty()) {
    out +=
        "<p class=\"note\" id=\"comparison-sweeps\">Each sweep is one bar, its best case (the sweep charts "
        "above show the others).</p>";
  }
  if (bars > comparison_bars) {
    out += "<p class=\"note\" id=\"comparison-cut\">Of ";
    out += std::to_string(bars);
    out += sweeps.plans.empty() ? " cases" : " bars";
    out += ", each chart shows the best ";
    out += std::to_string(comparison_bars);
    out += ".</p>";
  }
  if (no_density > 0) {
    out += "<p class=\"note\" id=\"density-placeholder\" data-cases=\"";
    out += std::to_string(no_density);
    out += "\">D-ISP leaves out ";
    append_count(out, no_density, "case", "cases");
    out +=
        " whose density is a placeholder (an ingredient's or the mixture's below 0.001 LB/CU-IN, as when a "
        "print-out shows 0.00001 LB/CU-IN where no density was given).</p>";
  }
  out += "<div class=\"bars\">";
  const number_style labels{settings.numbers, settings.decimal_comma};
  append_chart(out, shifting_impulse, blue, std::move(impulses), labels);
  append_chart(out, shifting_density_impulse, bluish_green, std::move(density_impulses), labels);
  out += "</div></section>";
}

}  // namespace tornevix
