/*
 * Walks the input once from left to right, appending runs of plain ASCII in one piece and then
 * handling the single byte or sequence that stopped the run. Each turn of the loop moves `at`
 * forward, so it ends for any input. An empty name gives just the two quotes.
 */
#include "table/json_text.hpp"

#include <cstddef>
#include <cstdint>

#include "table/utf8.hpp"

namespace tornevix {

namespace {

std::uint8_t byte_at(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

void append_control_escape(std::string& out, std::uint8_t byte) {
  switch (byte) {
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  constexpr char hex_digits[] = "0123456789abcdef";
  const char escape[] = {'\\', 'u', '0', '0', hex_digits[byte >> 4], hex_digits[byte & 0x0Fu]};
  out.append(escape, sizeof escape);
}

}  // namespace

void append_json_string(std::string& out, std::string_view bytes) {
  out += '"';
  std::size_t at = 0;
  while (at < bytes.size()) {
    // A run of bytes that go out as they are: printable ASCII other than '"' and '\'.
    std::size_t plain_end = at;
    while (plain_end < bytes.size()) {
      const std::uint8_t byte = byte_at(bytes, plain_end);
      if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') break;
      ++plain_end;
    }
    out.append(bytes.data() + at, plain_end - at);
    at = plain_end;
    if (at == bytes.size()) break;

    // Only a byte that needs an escape, or one of 0x80 and above, gets here; the UTF-8 check comes
    // last and so sees only the latter.
    const std::uint8_t byte = byte_at(bytes, at);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
      ++at;
    } else if (byte < 0x20) {
      append_control_escape(out, byte);
      ++at;
    } else if (const std::size_t length = utf8_sequence_length(bytes.substr(at)); length != 0) {
      out.append(bytes.data() + at, length);
      at += length;
    } else {
      // Latin-1: the byte is the code point U+0080 to U+00FF, two bytes in UTF-8.
      out += static_cast<char>(0xC0u | (byte >> 6));
      // The low six bits follow the top two: 0xE9 goes out as 0xC3 0xA9.
      out += static_cast<char>(0x80u | (byte & 0x3Fu));
      ++at;
    }
  }
  out += '"';
}

}  // namespace tornevix
