#include "table/formats.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "numbers/decimal_mark.hpp"
#include "numbers/shortest_number_text.hpp"
#include "numbers/wide_number_text.hpp"
#include "table/delimited_fields.hpp"
#include "table/fixed_columns.hpp"
#include "table/json_text.hpp"

namespace tornevix {

namespace {

// The JSON keys are the tool's interface to scripts: each is snake_case, none repeats another or
// one of the keys that come before them.
constexpr bool is_snake_case(std::string_view key) {
  if (key.empty() || key.front() < 'a' || key.front() > 'z' || key.back() == '_') return false;
  for (std::size_t at = 0; at < key.size(); ++at) {
    const char c = key[at];
    const bool letter_or_digit = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter_or_digit && !(c == '_' && key[at - 1] != '_')) return false;
  }
  return true;
}
constexpr bool json_keys_are_sound() {
  for (std::size_t k = 0; k < fixed_json_keys.size(); ++k) {
    const std::string_view key = fixed_json_keys[k];
    if (!is_snake_case(key) || key == "source" || key == "case" || key == "ingredients") return false;
    for (std::size_t other = 0; other < k; ++other)
      if (fixed_json_keys[other] == key) return false;
  }
  return true;
}
static_assert(json_keys_are_sound(), "the JSON keys must be distinct snake_case names");

char separator_of(const table_style& style) {
  if (style.format == table_format::tsv) return '\t';
  return style.decimal_comma ? ';' : ',';
}

std::string_view line_end_of(const table_style& style) {
  return style.format == table_format::csv ? std::string_view("\r\n") : std::string_view("\n");
}

void append_name_field(std::string& out, std::string_view bytes, const table_style& style) {
  if (style.format == table_format::csv) append_csv_field(out, bytes, separator_of(style));
  else append_tsv_field(out, bytes);
}

void append_whole_number(std::string& out, std::uint32_t value) {
  char digits[10];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

// A number field of TSV or CSV: the shortest text, or the classic table's text with its sign
// position and trailing blank; with a decimal comma, a comma where the point would be.
void append_delimited_number(std::string& out, float value, const table_style& style) {
  assert(std::isfinite(value));
  const std::size_t start = out.size();
  if (style.numbers == number_form::shortest) out.append(shortest_number_text(value).view());
  else out.append(number_text_checked(value).text.view());
  use_decimal_mark(out, start, style.decimal_comma ? decimal_mark::comma : decimal_mark::point);
}

// A JSON number. The classic text loses its blanks, and a leading point gets its zero
// (" .5 " becomes 0.5, "-.5 " -0.5), as a JSON number has digits before its point.
void append_json_number(std::string& out, float value, const table_style& style) {
  assert(std::isfinite(value));
  if (style.numbers == number_form::shortest) {
    out.append(shortest_number_text(value).view());
    return;
  }
  const number_text_chars wide = number_text_checked(value).text;
  std::string_view text = without_blanks(wide);
  if (!text.empty() && text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  if (!text.empty() && text.front() == '.') out += '0';
  out.append(text);
}

// The row's amounts in column order: the positions of its amounts sorted by their columns.
struct amounts_by_column {
  std::array<std::uint8_t, highest_ingredient_index> order{};
  std::size_t count = 0;
};

amounts_by_column sort_by_column(const case_row& row) {
  assert(row.ingredient_count <= highest_ingredient_index);
  amounts_by_column sorted;
  sorted.count = row.ingredient_count;
  for (std::size_t k = 0; k < sorted.count; ++k) {
    // Insertion sort: ten entries at most.
    std::size_t at = k;
    while (at > 0 && row.columns[sorted.order[at - 1]] > row.columns[k]) {
      sorted.order[at] = sorted.order[at - 1];
      --at;
    }
    sorted.order[at] = static_cast<std::uint8_t>(k);
  }
  return sorted;
}

void append_delimited_row(std::string& out, const comparison_table& table, const case_row& row,
                          const table_style& style) {
  const char separator = separator_of(style);
  append_name_field(out, table.sources[row.source], style);
  out += separator;
  append_whole_number(out, row.case_number);

  // Every ingredient field follows a separator; those of columns the case has no amount under
  // stay empty.
  const amounts_by_column sorted = sort_by_column(row);
  std::size_t columns_written = 0;
  for (std::size_t k = 0; k < sorted.count; ++k) {
    const std::size_t column = row.columns[sorted.order[k]];
    assert(column < table.ingredient_columns.size());
    // A case's amounts stand under distinct columns: a name it holds twice has two columns.
    assert(column >= columns_written);
    out.append(column - columns_written + 1, separator);
    append_delimited_number(out, row.amounts[sorted.order[k]], style);
    columns_written = column + 1;
  }
  out.append(table.ingredient_columns.size() - columns_written, separator);

  for (const float value : row.values) {
    out += separator;
    append_delimited_number(out, value, style);
  }
  out.append(line_end_of(style));
}

void append_json_key(std::string& out, std::string_view key) {
  out += '"';
  out.append(key);
  out += "\":";
}

void append_json_row(std::string& out, const comparison_table& table, const case_row& row,
                     const table_style& style) {
  assert(row.ingredient_count <= highest_ingredient_index);
  out += "{\"source\":";
  append_json_string(out, table.sources[row.source]);
  out += ",\"case\":";
  append_whole_number(out, row.case_number);
  out += ",\"ingredients\":[";
  for (std::size_t k = 0; k < row.ingredient_count; ++k) {
    assert(row.columns[k] < table.ingredient_columns.size());
    out += k == 0 ? "{\"name\":" : ",{\"name\":";
    append_json_string(out, table.ingredient_columns[row.columns[k]]);
    out += ",\"amount\":";
    append_json_number(out, row.amounts[k], style);
    out += '}';
  }
  out += ']';
  for (std::size_t v = 0; v < row.values.size(); ++v) {
    out += ',';
    append_json_key(out, fixed_json_keys[v]);
    append_json_number(out, row.values[v], style);
  }
  out += "}\n";
}

}  // namespace

void append_table_heading(std::string& out, const comparison_table& table, const table_style& style) {
  if (style.format == table_format::jsonl) return;
  const char separator = separator_of(style);
  out += "SOURCE";
  out += separator;
  out += "CASE";
  for (const std::string& name : table.ingredient_columns) {
    out += separator;
    append_name_field(out, name, style);
  }
  for (const std::string_view heading : fixed_headings) {
    out += separator;
    append_name_field(out, heading, style);
  }
  out.append(line_end_of(style));
}

void append_table_row(std::string& out, const comparison_table& table, const case_row& row,
                      const table_style& style) {
  assert(row.source < table.sources.size());
  if (style.format == table_format::jsonl) {
    // The command line refuses a decimal comma with JSON Lines: a JSON number has a point.
    assert(!style.decimal_comma);
    append_json_row(out, table, row, style);
  } else {
    append_delimited_row(out, table, row, style);
  }
}

}  // namespace tornevix
