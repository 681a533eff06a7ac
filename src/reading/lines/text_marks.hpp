// The byte-order marks a print-out may begin with, as an editor saves it: UTF-8's (which some
// Windows editors put before the text) and those of UTF-16, little- and big-endian. The file mode
// reads past the first and reads text of the others as its UTF-8 form (reading/utf16_text.hpp);
// the classic run takes every byte as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tornevix {

inline constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";

enum class utf16_order : std::uint8_t { little_endian, big_endian };

// The mark that begins `bytes`, if one does: its size in bytes, and for UTF-16 the byte order.
struct start_mark {
  std::size_t size = 0;
  std::optional<utf16_order> utf16;
};

constexpr start_mark start_mark_of(std::string_view bytes) {
  if (bytes.substr(0, utf8_mark.size()) == utf8_mark) return {utf8_mark.size(), std::nullopt};
  if (bytes.substr(0, 2) == "\xFF\xFE") return {2, utf16_order::little_endian};
  if (bytes.substr(0, 2) == "\xFE\xFF") return {2, utf16_order::big_endian};
  return {};
}

}  // namespace tornevix
