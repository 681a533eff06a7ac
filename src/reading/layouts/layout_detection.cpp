/*
 * Sorts a print-out by its opening bytes: one line splitter runs each caller's test and stops at
 * the first line that passes. A last line cut off by the end of the bytes is tested as it stands.
 */
#include "reading/layouts/layout_detection.hpp"

#include <algorithm>

#include "reading/layouts/modern_layout.hpp"
#include "reading/lines/line_fields.hpp"

namespace tornevix {

namespace {

// Whether a line of these bytes (split at CR or LF) passes `test`; at most `most` lines are looked at.
template <class Test>
bool any_line(std::string_view bytes, Test&& test, std::size_t most = std::string_view::npos) {
  for (std::size_t line = 0; line < most && !bytes.empty(); ++line) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    if (test(bytes.substr(0, end))) return true;
    // For "ab\r\ncd", end is 2 and 4 bytes go, leaving "cd"; that line has no line end, so the
    // minimum keeps the removal within the view.
    bytes.remove_prefix(std::min(end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1), bytes.size()));
  }
  return false;
}

}  // namespace

bool looks_like_the_modern_layout(std::string_view first_bytes) {
  return any_line(first_bytes, [](std::string_view line) { return is_ingredient_heading(line); });
}

std::optional<print_out_layout> layout_found(std::string_view first_bytes) {
  // Goes first because modern print-outs hold "THE MOL" lines too; a heading also wins over a NUL
  // byte.
  if (looks_like_the_modern_layout(first_bytes)) return print_out_layout::modern;
  if (first_bytes.find('\0') != std::string_view::npos) return std::nullopt;
  if (any_line(first_bytes, [](std::string_view line) { return begins_with(line, molecular_weight_marker); }))
    return print_out_layout::classic;
  return std::nullopt;
}

bool opening_looks_modern(std::string_view opening) {
  // Empty lines count towards the 3, so a heading after three of them is not seen.
  return any_line(
      opening, [](std::string_view line) { return is_ingredient_heading(line) || is_first_run_line(line); }, 3);
}

}  // namespace tornevix
