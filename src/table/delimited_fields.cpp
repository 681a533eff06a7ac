/*
 * Tests a text's first character for the formula guard, and quotes CSV fields by copying whole
 * runs of bytes rather than single characters.
 */
#include "table/delimited_fields.hpp"

#include <cstddef>

namespace tornevix {

bool looks_like_formula(std::string_view text) {
  return !text.empty() && text != "-" &&
         std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

void append_csv_field(std::string& out, std::string_view bytes, char separator) {
  const char needs_quotes[] = {separator, '"', '\r', '\n'};
  if (bytes.find_first_of(std::string_view(needs_quotes, sizeof needs_quotes)) == std::string_view::npos) {
    out.append(bytes);
    return;
  }
  out += '"';
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t quote = bytes.find('"', at);
    // Each run ends just past a quote, so the quote added after it doubles it: a"b goes out as
    // "a""b".
    const std::size_t end = quote == std::string_view::npos ? bytes.size() : quote + 1;
    out.append(bytes.data() + at, end - at);
    if (quote != std::string_view::npos) out += '"';
    at = end;
  }
  out += '"';
}

}  // namespace tornevix
