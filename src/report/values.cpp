/*
 * Turns singles into the text the report shows, and finds a row's amount by its ingredient column.
 * report_number_text does the writing into a fixed buffer, and append_report_number and
 * report_number both go through it, so form and decimal mark are settled in one place. as_written
 * goes through text and back, so that its result carries the rounding of the written digits.
 */
#include "report/values.hpp"

#include <charconv>
#include <cmath>

#include "numbers/decimal_mark.hpp"
#include "numbers/wide_number_text.hpp"
#include "platform/precondition.hpp"
#include "table/number_fields.hpp"

namespace tornevix {

std::optional<float> amount_under(const case_row& row, std::uint32_t column) {
  // The smaller of the row's count and the array's size, so that a count above the size cannot
  // take the loop past the end.
  const std::size_t count = row.ingredient_count < row.columns.size() ? row.ingredient_count : row.columns.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (row.columns[i] == column) return row.amounts[i];
  }
  return std::nullopt;
}

std::optional<report_number_chars> report_number_text(float value, const number_style& style) {
  report_number_chars text;
  if (style.numbers == number_form::wide && std::isfinite(value)) {
    // The classic text carries a sign position and a closing blank; a table cell does not.
    const checked_number_text classic = number_text_checked(value);
    const std::string_view digits = without_blanks(classic.text);
    // The room is tested before the copy, because string_view::copy is told how much to write and
    // not how much fits.
    if (classic.overflow || digits.size() > text.chars.size()) return std::nullopt;
    digits.copy(text.chars.data(), digits.size());
    text.size = digits.size();
  } else {
    char* const end = text.chars.data() + text.chars.size();
    const std::to_chars_result result = std::to_chars(text.chars.data(), end, value);
    if (result.ec != std::errc{}) return std::nullopt;
    text.size = static_cast<std::size_t>(result.ptr - text.chars.data());
  }
  // Done last, on the finished text of either form: 0.5 becomes 0,5, while inf and nan have no
  // point to change.
  if (style.decimal_comma) {
    // A number text has one point at most.
    for (std::size_t i = 0; i < text.size; ++i) {
      if (text.chars[i] == '.') text.chars[i] = static_cast<char>(decimal_mark::comma);
    }
  }
  return text;
}

float as_written(double value) {
  std::string text;
  append_derived_number(text, value, table_style{});
  float read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  // Text that from_chars reads only in part, or not at all, is passed over for the plain narrowing
  // of the value.
  return error == std::errc{} && end == text.data() + text.size() ? read : static_cast<float>(value);
}

void append_report_number(std::string& out, float value, const number_style& style) {
  const std::optional<report_number_chars> text = report_number_text(value, style);
  TORNEVIX_ASSERT(text.has_value());
  if (text) out.append(text->view());
}

std::string report_number(float value, const number_style& style) {
  std::string text;
  append_report_number(text, value, style);
  return text;
}

}  // namespace tornevix
