// What the HTML report reads from the table: a fixed value by its heading, an ingredient's
// amount in a row, and numbers written as the table writes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "table/comparison_table.hpp"
#include "table/fixed_columns.hpp"
#include "table/formats.hpp"

namespace tornevix {

// The position of `heading` in fixed_headings; a heading that is not there does not compile.
consteval std::size_t fixed_column(std::string_view heading) {
  for (std::size_t i = 0; i < fixed_headings.size(); ++i) {
    if (fixed_headings[i] == heading) return i;
  }
  throw "no such fixed heading";
}

// The amount the row has under ingredient column `column`, if it has one there.
std::optional<float> amount_under(const case_row& row, std::uint32_t column);

struct number_style {
  number_form numbers = number_form::shortest;
  bool decimal_comma = false;
};

// The text of a number, in a buffer of its own.
struct report_number_chars {
  std::array<char, 32> chars{};
  std::size_t size = 0;
  std::string_view view() const { return {chars.data(), size}; }
};

// `value` as the table writes it: the shortest text that reads back to the same single (or the
// 16-digit classic form), with a comma for the point when asked; infinity and NaN as inf and nan
// (the classic form has none for them either). Nothing when std::to_chars finds no room, as it
// answers: the text of a single takes at most 24 characters, so that says the buffer above is
// too small, never that the value is wrong.
std::optional<report_number_chars> report_number_text(float value, const number_style& style);

// A value the tool works out (O/F) as the table writes it, to five significant digits, read back
// as a single: the chart puts it where the table's digits say.
float as_written(double value);

// Appends report_number_text(value, style), which is there for every single.
void append_report_number(std::string& out, float value, const number_style& style);
std::string report_number(float value, const number_style& style);

}  // namespace tornevix
