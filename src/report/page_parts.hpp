// Pieces that the report page's sections share: the colours of its lines and bars, counted
// words, the names of print-outs, and a chart left out when a number of it had no text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "report/svg_writer.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// Okabe–Ito colours, which readers with any common colour-vision deficiency tell apart.
inline constexpr std::string_view blue = "#0072B2";
inline constexpr std::string_view orange = "#E69F00";
inline constexpr std::string_view vermillion = "#D55E00";
inline constexpr std::string_view bluish_green = "#009E73";
inline constexpr std::string_view reddish_purple = "#CC79A7";
inline constexpr std::string_view sky_blue = "#56B4E9";
inline constexpr std::string_view black = "#000000";

// The lines of several print-outs in one panel: twelve colours that readers with any common
// colour-vision deficiency tell apart (Paul Tol's qualitative palette of twelve, from his notes on
// colour schemes for scientific figures), then the same twelve dashed, then dotted, and so on, so
// that no two of the first 48 look alike.
struct line_look {
  std::string_view colour;
  std::string_view dashes;
};
line_look look_of_line(std::size_t index);

// "1 case", "3 cases".
void append_count(std::string& out, std::size_t count, std::string_view one, std::string_view many);

// The name of print-out `source` as the table has it.
std::string_view source_name(const comparison_table& table, std::uint32_t source);

// The number of cases of each print-out.
std::vector<std::size_t> cases_per_source(const comparison_table& table);

// Takes the chart that begins at `chart_start` out again when a number of it had no text, and
// puts a note in its place: the page shows no broken drawing.
void keep_chart_or_note(std::string& out, std::size_t chart_start, svg_failure failure);

}  // namespace tornevix
