// The decimal mark a number text is written with: the point, or a comma for spreadsheets under
// comma locales. The one place where a written number's point becomes a comma.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tornevix {

enum class decimal_mark : char { point = '.', comma = ',' };

// Puts `mark` where the point of the number text in `text` from `start` on stands (a number text
// has one point at most; nothing else changes).
inline void use_decimal_mark(std::string& text, std::size_t start, decimal_mark mark) {
  if (mark == decimal_mark::point) return;
  const std::size_t point = std::string_view(text).find('.', start);
  if (point != std::string_view::npos) text[point] = static_cast<char>(mark);
}

}  // namespace tornevix
