/*
 * Helpers that the page's sections call while building their text; they keep no state of their
 * own. keep_chart_or_note works after the fact: its caller takes the text's length, appends the
 * chart, then hands over that length and the outcome.
 */
#include "report/page_parts.hpp"

namespace tornevix {

line_look look_of_line(std::size_t index) {
  // Paul Tol's twelve, in an order in which the first few are the farthest apart.
  static constexpr std::array<std::string_view, 12> colours{"#332288", "#DDCC77", "#117733", "#CC6677",
                                                            "#88CCEE", "#882255", "#44AA99", "#999933",
                                                            "#AA4499", "#661100", "#6699CC", "#AA4466"};
  static constexpr std::array<std::string_view, 4> dashes{"", "6 3", "2 2", "8 3 2 3"};
  // The colour moves on with each index and the dashes after every twelve: index 14 gives colour 2
  // with dashes 1, and index 48 starts over at the first look.
  return {colours[index % colours.size()], dashes[index / colours.size() % dashes.size()]};
}

void append_count(std::string& out, std::size_t count, std::string_view one, std::string_view many) {
  out += std::to_string(count);
  out += ' ';
  out += count == 1 ? one : many;
}

std::string_view source_name(const comparison_table& table, std::uint32_t source) {
  return source < table.sources.size() ? std::string_view(table.sources[source]) : std::string_view("?");
}

std::vector<std::size_t> cases_per_source(const comparison_table& table) {
  std::vector<std::size_t> cases(table.sources.size(), 0);
  for (const case_row& row : table.rows) {
    // A row whose source the table does not have is counted nowhere, which keeps the write inside
    // the vector.
    if (row.source < cases.size()) ++cases[row.source];
  }
  return cases;
}

void keep_chart_or_note(std::string& out, std::size_t chart_start, svg_failure failure) {
  if (failure == svg_failure::none) return;
  // Cuts off all that the chart appended, so `chart_start` has to be the length from before it.
  out.resize(chart_start);
  out += "<p class=\"note chart-left-out\">A chart is left out here: ";
  out += failure == svg_failure::number_not_finite ? "a value in it is infinite or not a number."
                                                   : "a position in it is too far out to be drawn.";
  out += "</p>";
}

}  // namespace tornevix
