#include "report/values.hpp"

#include <charconv>
#include <cmath>

#include "numbers/decimal_mark.hpp"
#include "numbers/wide_number_text.hpp"

namespace tornevix {

std::optional<float> amount_under(const case_row& row, std::uint32_t column) {
  const std::size_t count = row.ingredient_count < row.columns.size() ? row.ingredient_count : row.columns.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (row.columns[i] == column) return row.amounts[i];
  }
  return std::nullopt;
}

void append_report_number(std::string& out, float value, const number_style& style) {
  const std::size_t start = out.size();
  if (style.numbers == number_form::wide && std::isfinite(value)) {
    // The classic text carries a sign position and a closing blank; a table cell does not.
    out.append(without_blanks(number_text_checked(value).text));
  } else {
    char chars[32];
    const auto result = std::to_chars(chars, chars + sizeof chars, value);
    out.append(chars, result.ptr);
  }
  use_decimal_mark(out, start, style.decimal_comma ? decimal_mark::comma : decimal_mark::point);
}

std::string report_number(float value, const number_style& style) {
  std::string text;
  append_report_number(text, value, style);
  return text;
}

}  // namespace tornevix
