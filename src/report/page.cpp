/*
 * Builds the report page by appending to one string from top to bottom, so the order of the calls
 * is the order of the page and nothing is put in afterwards. append_html_report writes the head,
 * then calls one function for each section, and ends with the sorting script. The functions share
 * no state but that string, the constant table and the settings. Names and messages from the table
 * pass through append_html_text on their way in, while numbers and fixed wording are appended as
 * they are. The failures and the warnings are left out whole, heading included, when there are
 * none.
 */
#include "report/page.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "report/html_text.hpp"
#include "report/page_comparison.hpp"
#include "report/page_parts.hpp"
#include "report/page_pressures.hpp"
#include "report/page_singles.hpp"
#include "report/page_sweeps.hpp"
#include "report/page_table.hpp"
#include "report/values.hpp"

namespace tornevix {
namespace {

// Goes between the style tags as it stands. The selectors repeat the class names the appending
// functions write, so a class renamed there loses its look until it is renamed here too. The box
// round the table scrolls by itself, and the headings stick to the top of that box, not of the
// window. In the panels, min(100%,26rem) lets a column shrink with a screen narrower than 26rem,
// where a plain 26rem would overflow it.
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
ol.legend{list-style:none;padding:0;margin:.25rem 0 .5rem;display:flex;flex-wrap:wrap;gap:.15rem 1.25rem;font-size:.85rem}
ol.legend svg{vertical-align:middle}
details.files summary,details.singles summary{cursor:pointer}
.panels{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,26rem),1fr));gap:.5rem 1.5rem}
.bars{display:flex;flex-wrap:wrap;align-items:flex-start;gap:.5rem 2.5rem}
svg.chart{display:block;width:100%;height:auto;font-size:12px;font-family:system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
svg.chart text{fill:#222}
svg.chart.comparison{width:auto;max-width:100%}
svg.chart .grid{stroke:#ddd;stroke-width:1}
svg.chart .axis-title,svg.chart .panel-title{font-weight:600}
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
table.one-case{border-collapse:collapse;font-size:.9rem;font-variant-numeric:tabular-nums}
table.one-case th{text-align:left;font-weight:600;padding:.15rem 1.5rem .15rem 0;border-bottom:1px solid #eee}
table.one-case td{text-align:right;padding:.15rem 0;border-bottom:1px solid #eee;overflow-wrap:anywhere}
.panel{min-width:0}
.label-outside{margin:.1rem 0 .4rem;font-size:.85rem;font-weight:600;overflow-wrap:anywhere}
table.best-at-pressure,table.singles{border-collapse:collapse;font-size:.85rem;font-variant-numeric:tabular-nums;max-width:100%}
table.best-at-pressure th,table.best-at-pressure td,table.singles th,table.singles td{text-align:left;padding:.15rem .6rem .15rem 0;border-bottom:1px solid #eee;overflow-wrap:anywhere}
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

// The note under a list that shows only its first `listed` of `all` entries.
void append_list_cut(std::string& out, std::string_view id, std::size_t listed, std::size_t all,
                     std::string_view entries) {
  // Equal counts mean the list is whole, so callers need no test of their own. With 1000 listed of
  // 1200 failures the note reads "The page lists the first 1000 of 1200 failures." Both `id` and
  // `entries` go in unescaped, so they must be plain text without markup.
  if (listed == all) return;
  out += "<p class=\"note\" id=\"";
  out += id;
  out += "\">The page lists the first ";
  out += std::to_string(listed);
  out += " of ";
  out += std::to_string(all);
  out += ' ';
  out += entries;
  out += ".</p>";
}

// The title, what was read, and the failures, which need the reader first.
void append_header(std::string& out, const comparison_table& table) {
  out += "<header><h1>Tornevix report</h1><p class=\"summary\" id=\"summary\">";
  append_count(out, table.rows.size(), "case", "cases");
  out += " from ";
  append_count(out, table.sources.size(), "file", "files");
  out += ", ";
  // The count here is of all failures, even when the list below stops at its bound.
  if (table.failures.empty()) {
    out += "every file read whole.";
  } else {
    append_count(out, table.failures.size(), "failure", "failures");
    out += '.';
  }
  out += "</p></header>";
  if (table.failures.empty()) return;
  out += "<section id=\"failures\"><h2>Failures</h2><ul class=\"failures\">";
  const std::size_t listed = std::min(table.failures.size(), listed_failures);
  for (std::size_t f = 0; f < listed; ++f) {
    const source_failure& failure = table.failures[f];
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
    // The field comes last and brings its own colon, so a failure without one ends at its words
    // with no stray separator.
    if (!failure.field.empty()) {
      out += ": ";
      append_html_text(out, failure.field);
    }
    out += " (failure ";
    out += std::to_string(number_of(failure.number));
    out += ")</code></li>";
  }
  out += "</ul>";
  append_list_cut(out, "failures-cut", listed, table.failures.size(), "failures");
  out += "</section>";
}

// The failure numbers of each of the first `listed` files, in the failures' order.
std::vector<std::vector<int>> failure_numbers_of(const comparison_table& table, std::size_t listed) {
  // One entry for each listed file, empty for a file without failures, so the caller can index it
  // by file number without a test.
  std::vector<std::vector<int>> numbers(listed);
  // Runs over all failures, not only those the failures section has room for, so a file can show a
  // number whose message the page does not list. The test on the file number also keeps the index
  // in range: with 2000 files listed, a failure of file 2000, counted from 0, is passed over.
  for (const source_failure& failure : table.failures)
    if (failure.source < listed) numbers[failure.source].push_back(number_of(failure.number));
  return numbers;
}

// The cases the motor group warns of, each with its warnings, after the failures: the first
// warned_cases_listed of them, and how many more.
void append_warnings(std::string& out, const comparison_table& table) {
  // The total is needed before the list is written: it stands in the sentence above the list, and
  // at zero it leaves the section out.
  std::size_t warned = 0;
  for (const row_note& note : table.notes) warned += note.warnings.empty() ? 0U : 1U;
  if (warned == 0) return;
  const std::vector<std::size_t> cases_of = cases_per_source(table);
  out += "<section id=\"warnings\"><h2>Warnings</h2><p class=\"note\" id=\"warned\" data-cases=\"";
  out += std::to_string(warned);
  out += "\">";
  append_count(out, warned, "case has", "cases have");
  out += " numbers a motor design program cannot take as they are.</p><ul class=\"warnings\">";
  std::size_t listed = 0;
  // A note belongs to the row of the same index. The notes can be fewer than the rows, so the loop
  // ends with the shorter of the two.
  for (std::size_t r = 0; r < table.rows.size() && r < table.notes.size(); ++r) {
    if (table.notes[r].warnings.empty()) continue;
    // Compares first and counts after, so with a bound of 200 the 201st case with warnings ends
    // the loop before anything is written for it. Cases without warnings were passed over above
    // and use up none of the bound.
    if (listed++ == warned_cases_listed) break;
    const case_row& row = table.rows[r];
    out += "<li class=\"warning\" data-case=\"";
    out += std::to_string(row.case_number);
    out += "\"><code>";
    append_html_text(out, source_name(table, row.source));
    // The case number is added only where the file name alone would not tell the case: "a.txt #3"
    // in a file of several cases, plain "a.txt" in a file of one. The size test guards the index.
    if (row.source < cases_of.size() && cases_of[row.source] > 1) {
      out += " #";
      out += std::to_string(row.case_number);
    }
    out += "</code>: ";
    append_html_text(out, table.notes[r].warnings);
    out += "</li>";
  }
  out += "</ul>";
  // Worded here and not by append_list_cut, because this note also says which column of the table
  // output holds the rest.
  if (warned > warned_cases_listed) {
    out += "<p class=\"note\" id=\"warnings-cut\">The page lists the first ";
    out += std::to_string(warned_cases_listed);
    out += "; the table's WARNINGS column (--columns with motor) has every one.</p>";
  }
  out += "</section>";
}

// The files read, each with its number of cases and failures: after the charts, folded, so that
// a run of many files does not push them out of view.
void append_files(std::string& out, const comparison_table& table, const report_settings& settings) {
  const std::vector<std::size_t> cases_of = cases_per_source(table);
  // The same bound goes to failure_numbers_of below, so its result has an entry for each file the
  // loop visits. The loop also reads cases_of without a test, which relies on cases_per_source
  // giving an entry for each file.
  const std::size_t listed = std::min(table.sources.size(), listed_files);
  const std::vector<std::vector<int>> failures_of = failure_numbers_of(table, listed);
  out += "<section id=\"files\"><h2>Files read</h2><details class=\"files\"><summary>";
  append_count(out, table.sources.size(), "file", "files");
  // Counts all the skipped files, and depends only on the count: the summary mentions them even
  // when no list of their names was given.
  if (settings.skipped_file_count != 0) {
    out += ", and ";
    append_count(out, settings.skipped_file_count, "file", "files");
    out += " skipped as no print-out";
  }
  out += "</summary><ol class=\"files\">";
  for (std::size_t source = 0; source < listed; ++source) {
    out += "<li><code>";
    append_html_text(out, table.sources[source]);
    out += "</code>: ";
    append_count(out, cases_of[source], "case", "cases");
    // A number is written once for each failure, so a file that failed twice in the same way reads
    // ", failure 3, failure 3".
    for (const int number : failures_of[source]) {
      out += ", failure ";
      out += std::to_string(number);
    }
    out += "</li>";
  }
  out += "</ol>";
  append_list_cut(out, "files-cut", listed, table.sources.size(), "files");
  // The pointer is null unless the caller set it, so it is tested before the list is looked at.
  if (settings.skipped_files != nullptr && !settings.skipped_files->empty()) {
    // Found in the folders given, and left out: they hold no case (a list, a PDF, a script).
    out += "<p>Skipped, holding no print-out:</p><ol class=\"files skipped\">";
    // No bound is applied here: whoever fills the list decides how many names it holds, and the
    // note after it compares that number with skipped_file_count.
    for (const std::string& name : *settings.skipped_files) {
      out += "<li><code>";
      append_html_text(out, name);
      out += "</code></li>";
    }
    out += "</ol>";
    append_list_cut(out, "skipped-cut", settings.skipped_files->size(), settings.skipped_file_count,
                    "files skipped");
  }
  out += "</details></section>";
}

}  // namespace

// Appends and does not clear `out`, so the caller must pass an empty string for the result to be a
// page by itself. The table is only read.
void append_html_report(std::string& out, const comparison_table& table, const report_settings& settings) {
  // The policy refuses all loading and allows just inline styles and scripts. A stylesheet, font,
  // script or picture added by address would be blocked by the browser, so whatever the page needs
  // has to be written into it.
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
  append_warnings(out, table);
  append_sweeps(out, table, settings);
  append_pressure_studies(out, table, settings);
  append_single_propellants(out, table, settings);
  // A comparison needs two files to compare and at least one case: two files that both failed to
  // give a case leave no rows, and then there is nothing to draw.
  if (table.sources.size() >= 2 && !table.rows.empty()) append_comparison(out, table, settings);
  append_files(out, table, settings);
  out += "<section id=\"table\"><h2>";
  out += table.rows.size() == 1 ? "The case" : "Table";
  out += "</h2>";
  table_style style;
  style.numbers = settings.numbers;
  style.decimal_comma = settings.decimal_comma;
  // The page's table leads with the performance: the other groups follow, in the order asked.
  style.groups = settings.groups;
  // Reorders only when performance was asked for; otherwise the groups stay as given. Amounts,
  // performance, motor becomes performance, amounts, motor.
  if (std::find(style.groups.begin(), style.groups.end(), column_group::performance) != style.groups.end()) {
    column_groups ordered;
    ordered.held[0] = column_group::performance;
    ordered.count = 1;
    // Performance is skipped here because it already holds the first place. As it was found among
    // the asked groups, the new list is never longer than the old one and cannot outgrow the
    // array.
    for (const column_group group : settings.groups)
      if (group != column_group::performance) ordered.held[ordered.count++] = group;
    style.groups = ordered;
  }
  // The reordered groups go in with the style, so they affect this table alone; the charts above
  // were given the settings unchanged.
  append_report_table(out, table, style);
  out += "</section>\n<script>";
  // The script runs as soon as the browser reaches it and looks up the table by its id, so it must
  // follow the table. Placed earlier it would find nothing and return, leaving headings that do
  // not sort. It also returns quietly when the page has no element of that id.
  out += sort_script;
  out += "</script></body></html>\n";
}

}  // namespace tornevix
