#include "report/values.hpp"

#include <charconv>
#include <cmath>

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
    const number_text_chars chars = number_text(value, failure_place::write_value_item);
    std::string_view classic = chars.view();
    while (!classic.empty() && classic.front() == ' ') classic.remove_prefix(1);
    while (!classic.empty() && classic.back() == ' ') classic.remove_suffix(1);
    out.append(classic);
  } else {
    char chars[32];
    const auto result = std::to_chars(chars, chars + sizeof chars, value);
    out.append(chars, result.ptr);
  }
  if (style.decimal_comma) {
    for (std::size_t i = start; i < out.size(); ++i) {
      if (out[i] == '.') out[i] = ',';
    }
  }
}

std::string report_number(float value, const number_style& style) {
  std::string text;
  append_report_number(text, value, style);
  return text;
}

}  // namespace tornevix
