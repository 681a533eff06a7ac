/*
 * Appends numbers to the end of a row's text, each function leaving what is already there
 * untouched. The delimited and derived forms write with a point first and then apply the style's
 * decimal mark; the JSON form ignores that mark, as JSON allows only a point. Values must be
 * finite, which only the asserts check.
 */
#include "table/number_fields.hpp"

#include <cassert>
#include <charconv>
#include <cmath>

#include "numbers/decimal_mark.hpp"
#include "numbers/shortest_number_text.hpp"
#include "numbers/significant_number_text.hpp"
#include "numbers/wide_number_text.hpp"

namespace tornevix {

namespace {
decimal_mark mark_of(const table_style& style) {
  return style.decimal_comma ? decimal_mark::comma : decimal_mark::point;
}
}  // namespace

void append_delimited_number(std::string& out, float value, const table_style& style) {
  assert(std::isfinite(value));
  // Marks where this number begins, so that the decimal mark is changed in it alone and not in
  // earlier fields.
  const std::size_t start = out.size();
  if (style.numbers == number_form::shortest) append_shortest_number_text(out, value);
  else out.append(number_text_checked(value).text.view());
  use_decimal_mark(out, start, mark_of(style));
}

void append_json_number(std::string& out, float value, const table_style& style) {
  assert(std::isfinite(value));
  if (style.numbers == number_form::shortest) {
    append_shortest_number_text(out, value);
    return;
  }
  const number_text_chars wide = number_text_checked(value).text;
  std::string_view text = without_blanks(wide);
  // The sign goes out first so that the added zero lands between it and the point: "-.5" is
  // written as "-", "0", ".5".
  if (!text.empty() && text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  if (!text.empty() && text.front() == '.') out += '0';
  out.append(text);
}

void append_derived_number(std::string& out, double value, const table_style& style) {
  assert(std::isfinite(value));
  const std::size_t start = out.size();
  out.append(significant_number_text(value).view());
  use_decimal_mark(out, start, mark_of(style));
}

void append_whole_number(std::string& out, std::uint64_t value) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits, so the conversion cannot run
  // out of room.
  char digits[20];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<std::size_t>(result.ptr - digits));
}

}  // namespace tornevix
