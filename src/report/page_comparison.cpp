#include "report/page_comparison.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "report/charts.hpp"
#include "report/html_text.hpp"
#include "report/page_bounds.hpp"
#include "report/page_parts.hpp"
#include "report/quantities.hpp"
#include "report/values.hpp"

namespace tornevix {
namespace {

bool density_is_placeholder(const case_row& row) {
  // NaN is no density either.
  return !(row.values[fixed_column("DENSITY GM/CC")] >= placeholder_density_below);
}

// A case in the running for a bar: its value and its row.
struct bar_candidate {
  float value = 0;
  std::size_t row = 0;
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

// The best comparison_bars bars of `quantity`, highest first (the earlier case among equals);
// with `real_density_only`, the cases whose density is a placeholder are left out and counted in
// `left_out`. Only the bars drawn are made: the candidates are a value and a row each.
std::vector<chart_bar> best_bars(const comparison_table& table, const chart_quantity& quantity,
                                 bool real_density_only, std::size_t& left_out) {
  best_candidates best{comparison_bars, {}};
  left_out = 0;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const case_row& row = table.rows[r];
    const float value = row.values[quantity.column];
    if (!std::isfinite(value)) continue;
    if (real_density_only && density_is_placeholder(row)) {
      ++left_out;
      continue;
    }
    best.add({value, r});
  }
  const std::vector<std::size_t> cases_of = cases_per_source(table);
  std::vector<chart_bar> bars;
  for (const bar_candidate& candidate : best.sorted()) {
    const case_row& row = table.rows[candidate.row];
    chart_bar bar;
    bar.source = source_name(table, row.source);
    const std::string suffix = row.source < cases_of.size() && cases_of[row.source] > 1
                                   ? " #" + std::to_string(row.case_number)
                                   : std::string();
    bar.label = std::string(bar.source) + suffix;
    bar.shown = shorten_in_middle(bar.source, suffix, bar_label_characters);
    bar.case_number = row.case_number;
    bar.value = candidate.value;
    bars.push_back(std::move(bar));
  }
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
  std::vector<chart_bar> impulses = best_bars(table, shifting_impulse, false, no_density);
  std::vector<chart_bar> density_impulses = best_bars(table, shifting_density_impulse, true, no_density);
  out += "<section id=\"comparison\"><h2>Comparison</h2>";
  if (table.rows.size() > comparison_bars) {
    out += "<p class=\"note\" id=\"comparison-cut\">Of ";
    out += std::to_string(table.rows.size());
    out += " cases, each chart shows the best ";
    out += std::to_string(comparison_bars);
    out += ".</p>";
  }
  if (no_density > 0) {
    out += "<p class=\"note\" id=\"density-placeholder\" data-cases=\"";
    out += std::to_string(no_density);
    out += "\">D-ISP leaves out ";
    append_count(out, no_density, "case", "cases");
    out += " whose density is a placeholder (below 0.001 g/cc, as when a print-out shows 0.00001 LB/CU-IN).</p>";
  }
  out += "<div class=\"bars\">";
  const number_style labels{settings.numbers, settings.decimal_comma};
  append_chart(out, shifting_impulse, blue, std::move(impulses), labels);
  append_chart(out, shifting_density_impulse, bluish_green, std::move(density_impulses), labels);
  out += "</div></section>";
}

}  // namespace tornevix
