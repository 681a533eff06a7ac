// A print-out as an editor may save it: the UTF-8 bytes the tests write, turned into UTF-16 (with
// its byte-order mark, either byte order), with a UTF-8 byte-order mark before them, or with a
// line of a given length in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tornevix::testing {

inline const std::string utf8_byte_order_mark = "\xEF\xBB\xBF";

// The characters of UTF-8 text, one after another.
inline std::u32string characters_of(std::string_view utf8) {
  std::u32string characters;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > utf8.size()) throw std::invalid_argument("UTF-8 cut short");
    char32_t character = length == 1 ? char32_t{lead} : static_cast<char32_t>(lead & (0x7Fu >> length));
    for (std::size_t i = 1; i < length; ++i)
      character = (character << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    characters.push_back(character);
    at += length;
  }
  return characters;
}

// One UTF-16 unit as its two bytes.
inline std::string unit_bytes(std::uint32_t unit, bool big_endian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  return big_endian ? std::string{high, low} : std::string{low, high};
}

// UTF-8 text as UTF-16 in the byte order asked for, without a mark.
inline std::string utf16_units_of(std::string_view utf8, bool big_endian) {
  std::string bytes;
  for (const char32_t character : characters_of(utf8)) {
    if (character < 0x10000) {
      bytes += unit_bytes(character, big_endian);
    } else {
      bytes += unit_bytes(0xD800 + ((character - 0x10000) >> 10), big_endian);
      bytes += unit_bytes(0xDC00 + ((character - 0x10000) & 0x3FF), big_endian);
    }
  }
  return bytes;
}

// UTF-8 text saved as UTF-16, its mark first.
inline std::string utf16_file_of(std::string_view utf8, bool big_endian) {
  return unit_bytes(0xFEFF, big_endian) + utf16_units_of(utf8, big_endian);
}

}  // namespace tornevix::testing
