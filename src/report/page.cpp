#include "report/page.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "report/axes.hpp"
#include "report/charts.hpp"
#include "report/html_text.hpp"
#include "report/page_table.hpp"
#include "report/sweeps.hpp"
#include "report/values.hpp"

namespace tornevix {
namespace {

// Okabe–Ito colours, which readers with any common colour-vision deficiency tell apart.
constexpr std::string_view blue = "#0072B2";
constexpr std::string_view orange = "#E69F00";
constexpr std::string_view vermillion = "#D55E00";
constexpr std::string_view bluish_green = "#009E73";
constexpr std::string_view reddish_purple = "#CC79A7";

constexpr int x_intervals = 6;

constexpr std::string_view page_style = R"css(
:root{font-family:system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;line-height:1.4;color:#111;background:#fff}
body{margin:0 auto;padding:0 1rem 2rem;max-width:75rem}
h1{font-size:1.5rem;margin:1rem 0 .25rem}
h2{font-size:1.2rem;margin:1.5rem 0 .5rem;border-bottom:1px solid #ccc}
h3{font-size:1rem;margin:1rem 0 .25rem}
code{font-family:ui-monospace,Menlo,Consolas,monospace;font-size:.9em;overflow-wrap:anywhere}
ul,ol{padding-left:1.5rem}
.failure code{color:#a00}
.note{color:#444;font-style:italic}
figure{margin:0 0 1.5rem}
figcaption{font-weight:600;margin-bottom:.25rem;overflow-wrap:anywhere}
.panels{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,26rem),1fr));gap:.5rem 1.5rem}
.bars{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,30rem),1fr));gap:.5rem 1.5rem}
svg.chart{display:block;width:100%;height:auto;font-size:12px;font-family:system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
svg.chart text{fill:#222}
svg.chart .grid{stroke:#ddd;stroke-width:1}
svg.chart .axis-title{font-weight:600}
svg.chart .max-label{font-weight:600;paint-order:stroke;stroke:#fff;stroke-width:3px;stroke-linejoin:round}
svg.chart .bar-value{font-size:11px}
.table-box{overflow:auto;max-height:80vh;border:1px solid #ccc}
table.cases{border-collapse:separate;border-spacing:0;font-size:.8rem;font-variant-numeric:tabular-nums}
table.cases th{position:sticky;top:0;z-index:1;background:#eee;border-bottom:1px solid #bbb;padding:0}
table.cases th button{font:inherit;font-weight:600;color:inherit;background:none;border:0;padding:.3rem .45rem;cursor:pointer;white-space:nowrap}
table.cases th[aria-sort=ascending] button::after{content:" \25B2"}
table.cases th[aria-sort=descending] button::after{content:" \25BC"}
table.cases td{padding:.15rem .45rem;border-bottom:1px solid #eee;text-align:right;white-space:nowrap}
table.cases td:first-child{text-align:left}
table.cases tbody tr:hover{background:#f4f8fb}
)css";

// Sorts the table by the clicked heading: numbers as numbers, empty cells last, equal rows kept
// in their order; a second click reverses.
constexpr std::string_view sort_script = R"js(
(function(){var t=document.getElementById('cases');if(!t)return;var b=t.tBodies[0],hs=t.tHead.rows[0].cells;
function key(s){if(s==='')return null;var n=Number(s.replace(',','.'));return isNaN(n)?s:n;}
Array.prototype.forEach.call(hs,function(h,i){h.querySelector('button').addEventListener('click',function(){
var up=h.getAttribute('aria-sort')!=='ascending';
Array.prototype.forEach.call(hs,function(o){o.removeAttribute('aria-sort');});
h.setAttribute('aria-sort',up?'ascending':'descending');
var rows=Array.prototype.map.call(b.rows,function(r,k){return [key(r.cells[i].textContent),k,r];});
rows.sort(function(a,c){var x=a[0],y=c[0],d;
if(x===null||y===null)return (x===null)-(y===null)||a[1]-c[1];
if(typeof x==='number'&&typeof y==='number')d=x-y;else{x=String(x);y=String(y);d=x<y?-1:x>y?1:0;}
return (up?d:-d)||a[1]-c[1];});
rows.forEach(function(r){b.appendChild(r[2]);});});});})();
)js";

void append_count(std::string& out, std::size_t count, std::string_view one, std::string_view many) {
  out += std::to_string(count);
  out += ' ';
  out += count == 1 ? one : many;
}

std::string_view source_name(const comparison_table& table, std::uint32_t source) {
  return source < table.sources.size() ? std::string_view(table.sources[source]) : std::string_view("?");
}

void append_header(std::string& out, const comparison_table& table) {
  std::vector<std::size_t> cases_of(table.sources.size(), 0);
  for (const case_row& row : table.rows) {
    if (row.source < cases_of.size()) ++cases_of[row.source];
  }
  out += "<header><h1>Tornevix report</h1><p class=\"summary\" id=\"summary\">";
  append_count(out, table.rows.size(), "case", "cases");
  out += " from ";
  append_count(out, table.sources.size(), "file", "files");
  out += ", ";
  if (table.failures.empty()) {
    out += "every file read whole.";
  } else {
    append_count(out, table.failures.size(), "failure", "failures");
    out += '.';
  }
  out += "</p></header><section id=\"files\"><h2>Files read</h2><ol class=\"files\">";
  for (std::uint32_t source = 0; source < table.sources.size(); ++source) {
    out += "<li><code>";
    append_html_text(out, table.sources[source]);
    out += "</code>: ";
    append_count(out, cases_of[source], "case", "cases");
    for (const source_failure& failure : table.failures) {
      if (failure.source == source) {
        out += ", failure ";
        out += std::to_string(number_of(failure.number));
      }
    }
    out += "</li>";
  }
  out += "</ol>";
  if (!table.failures.empty()) {
    out += "<h2>Failures</h2><ul class=\"failures\">";
    for (const source_failure& failure : table.failures) {
      // The words as standard error shows them: tornevix: FILE:LINE: WORDS (failure N).
      out += "<li class=\"failure\" data-number=\"";
      out += std::to_string(number_of(failure.number));
      out += "\"><code>tornevix: ";
      append_html_text(out, source_name(table, failure.source));
      if (failure.line != 0) {
        out += ':';
        out += std::to_string(failure.line);
      }
      out += ": ";
      append_html_text(out, failure.words);
      out += " (failure ";
      out += std::to_string(number_of(failure.number));
      out += ")</code></li>";
    }
    out += "</ul>";
  }
  out += "</section>";
}

// A chart that holds a number without a text in SVG is taken out again, and a note stands in
// its place: the page shows no broken drawing.
void keep_chart_or_note(std::string& out, std::size_t chart_start, svg_failure failure) {
  if (failure == svg_failure::none) return;
  out.resize(chart_start);
  out += "<p class=\"note chart-left-out\">A chart is left out here: ";
  out += failure == svg_failure::number_not_finite ? "a value in it is infinite or not a number."
                                                   : "a position in it is too far out to be drawn.";
  out += "</p>";
}

std::vector<chart_point> series_points(const sweep_plan& plan, std::size_t value_column) {
  std::vector<chart_point> points;
  points.reserve(plan.rows.size());
  for (const case_row* row : plan.rows) {
    chart_point point;
    point.case_number = row->case_number;
    point.x =
        plan.x_column ? amount_under(*row, *plan.x_column).value_or(0) : static_cast<float>(row->case_number);
    point.y = row->values[value_column];
    if (std::isfinite(point.x) && std::isfinite(point.y)) points.push_back(point);
  }
  std::stable_sort(points.begin(), points.end(), [](const chart_point& a, const chart_point& b) {
    return a.x < b.x || (a.x == b.x && a.case_number < b.case_number);
  });
  return points;
}

line_series make_series(const sweep_plan& plan, std::string_view heading, std::size_t column,
                        std::string_view colour, bool dashed) {
  line_series series;
  series.heading = heading;
  series.colour = colour;
  series.dashed = dashed;
  series.points = series_points(plan, column);
  return series;
}

void append_sweep(std::string& out, const comparison_table& table, const sweep_plan& plan,
                  const report_settings& settings) {
  constexpr std::size_t frozen = fixed_column("IMPULSEFROZEN");
  constexpr std::size_t shifting = fixed_column("IMPULSESHIFTING");
  constexpr std::size_t chamber_temperature = fixed_column("T(K)CHAMBER");
  constexpr std::size_t characteristic_velocity = fixed_column("C*SHIFTING");
  constexpr std::size_t molecular_weight = fixed_column("MOLWEIGHTCHAMBER");

  sweep_frame frame;
  frame.source = source_name(table, plan.source);
  frame.x_heading = plan.x_column ? std::string_view(table.ingredient_columns[*plan.x_column]) : "CASE";
  frame.labels = number_style{settings.numbers, settings.decimal_comma};

  std::vector<std::vector<line_series>> panels;
  panels.push_back({make_series(plan, fixed_headings[shifting], shifting, blue, false),
                    make_series(plan, fixed_headings[frozen], frozen, orange, true)});
  panels.push_back(
      {make_series(plan, fixed_headings[chamber_temperature], chamber_temperature, vermillion, false)});
  panels.push_back(
      {make_series(plan, fixed_headings[characteristic_velocity], characteristic_velocity, bluish_green, false)});
  panels.push_back(
      {make_series(plan, fixed_headings[molecular_weight], molecular_weight, reddish_purple, false)});

  double x_low = 0;
  double x_high = 0;
  bool any = false;
  for (const std::vector<line_series>& panel : panels) {
    for (const line_series& series : panel) {
      if (series.points.empty()) continue;
      x_low = any ? std::min(x_low, static_cast<double>(series.points.front().x)) : series.points.front().x;
      x_high = any ? std::max(x_high, static_cast<double>(series.points.back().x)) : series.points.back().x;
      any = true;
    }
  }
  frame.x_axis = choose_round_axis(x_low, x_high, x_intervals);
  const std::optional<chart_point> maximum = highest_point(panels.front().front().points);
  const bool thinned = plan.rows.size() > unthinned_sweep_cases;
  if (thinned) {
    for (std::vector<line_series>& panel : panels) {
      for (line_series& series : panel) {
        series.points =
            thin_points(series.points, frame.x_axis.low(), frame.x_axis.high(), line_panel_plot_columns);
      }
    }
  }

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
  if (plan.asked_x_unusable) {
    out += "<p class=\"note\"><code>";
    append_html_text(out, settings.x_ingredient);
    out += "</code> is not in every case of this file or does not vary; x is ";
    append_html_text(out, frame.x_heading);
    out += ".</p>";
  }
  if (thinned) {
    out +=
        "<p class=\"note\">Thinned for drawing: each pixel column shows its lowest and highest value "
        "of each line; the table holds every case.</p>";
  }
  out += "<div class=\"panels\">";
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const std::size_t chart_start = out.size();
    keep_chart_or_note(out, chart_start,
                       append_line_panel(out, frame, panels[i], i == 0 ? maximum : std::nullopt));
  }
  out += "</div></figure>";
}

std::vector<chart_bar> best_bars(const comparison_table& table, std::size_t column) {
  std::vector<std::size_t> cases_of(table.sources.size(), 0);
  for (const case_row& row : table.rows) {
    if (row.source < cases_of.size()) ++cases_of[row.source];
  }
  std::vector<chart_bar> bars;
  for (const case_row& row : table.rows) {
    const float value = row.values[column];
    if (!std::isfinite(value)) continue;
    chart_bar bar;
    bar.source = source_name(table, row.source);
    bar.label = std::string(bar.source);
    if (row.source < cases_of.size() && cases_of[row.source] > 1) {
      bar.label += " #";
      bar.label += std::to_string(row.case_number);
    }
    bar.case_number = row.case_number;
    bar.value = value;
    bars.push_back(std::move(bar));
  }
  std::stable_sort(bars.begin(), bars.end(),
                   [](const chart_bar& a, const chart_bar& b) { return a.value > b.value; });
  return bars;
}

void append_comparison(std::string& out, const comparison_table& table, const report_settings& settings) {
  constexpr std::size_t impulse = fixed_column("IMPULSESHIFTING");
  constexpr std::size_t density_impulse = fixed_column("D-ISPSHIFTING");
  out += "<section id=\"comparison\"><h2>Comparison</h2>";
  if (table.rows.size() > comparison_bars) {
    out += "<p class=\"note\" id=\"comparison-cut\">Of ";
    out += std::to_string(table.rows.size());
    out += " cases, each chart shows the best ";
    out += std::to_string(comparison_bars);
    out += ".</p>";
  }
  out += "<div class=\"bars\">";
  const number_style labels{settings.numbers, settings.decimal_comma};
  for (const auto& [column, colour] : {std::pair{impulse, blue}, std::pair{density_impulse, bluish_green}}) {
    std::vector<chart_bar> bars = best_bars(table, column);
    if (bars.size() > comparison_bars) bars.resize(comparison_bars);
    const std::size_t chart_start = out.size();
    keep_chart_or_note(out, chart_start, append_bar_chart(out, fixed_headings[column], colour, bars, labels));
  }
  out += "</div></section>";
}

}  // namespace

void append_html_report(std::string& out, const comparison_table& table, const report_settings& settings) {
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Tornevix report: ";
  append_count(out, table.rows.size(), "case", "cases");
  out += " from ";
  append_count(out, table.sources.size(), "file", "files");
  out += "</title>\n<style>";
  out += page_style;
  out += "</style></head>\n<body>";
  append_header(out, table);

  const std::vector<sweep_plan> sweeps = plan_sweeps(table, settings.x_ingredient);
  if (!sweeps.empty()) {
    out += "<section id=\"sweeps\"><h2>Sweeps</h2>";
    for (const sweep_plan& plan : sweeps) append_sweep(out, table, plan, settings);
    out += "</section>";
  }
  if (table.sources.size() >= 2 && !table.rows.empty()) append_comparison(out, table, settings);

  out += "<section id=\"table\"><h2>Table</h2>";
  append_report_table(out, table, number_style{settings.numbers, settings.decimal_comma});
  out += "</section>\n<script>";
  out += sort_script;
  out += "</script></body></html>\n";
}

}  // namespace tornevix
