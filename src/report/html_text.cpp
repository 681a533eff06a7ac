#include "report/html_text.hpp"

#include <algorithm>
#include <vector>

namespace tornevix {
namespace {

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when its first byte starts
// none (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t utf8_sequence_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;  // the bounds of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

// Where each character of `text` begins, as append_html_text reads them, and the end.
std::vector<std::size_t> character_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  std::size_t at = 0;
  while (at < text.size()) {
    starts.push_back(at);
    const std::size_t length = utf8_sequence_length(text.substr(at));
    at += length == 0 ? 1 : length;
  }
  starts.push_back(text.size());
  return starts;
}

void append_latin1(std::string& out, unsigned char byte) {
  out += static_cast<char>(0xc0 | (byte >> 6));
  out += static_cast<char>(0x80 | (byte & 0x3f));
}

}  // namespace

void append_html_text(std::string& out, std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    const std::size_t length = utf8_sequence_length(rest);
    if (length == 0) {
      const auto byte = static_cast<unsigned char>(rest[0]);
      // C1 controls are no text either.
      if (byte < 0xa0) {
        out += ' ';
      } else {
        append_latin1(out, byte);
      }
      ++at;
      continue;
    }
    if (length > 1) {
      out.append(rest.substr(0, length));
      at += length;
      continue;
    }
    const char c = rest[0];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          out += ' ';
        } else {
          out += c;
        }
    }
    ++at;
  }
}

std::string shorten_in_middle(std::string_view name, std::string_view suffix, std::size_t count) {
  const std::size_t suffix_characters = character_starts(suffix).size() - 1;
  count = std::max(count, suffix_characters + 8);
  const std::size_t room = count - suffix_characters;  // for the name, ellipsis included
  const std::vector<std::size_t> starts = character_starts(name);
  const std::size_t characters = starts.size() - 1;
  if (characters <= room) return std::string(name).append(suffix);
  // Leading folders left out, the fewest that make the rest fit: "…/rest".
  for (std::size_t i = 0; i < characters; ++i) {
    const char c = name[starts[i]];
    if ((c == '/' || c == '\\') && i > 0 && characters - i + 1 <= room) {
      return std::string("\u2026").append(name.substr(starts[i])).append(suffix);
    }
  }
  // The file name alone is too long: its start and its end around an ellipsis.
  std::size_t first = 0;  // the file name's first character
  for (std::size_t i = 0; i < characters; ++i) {
    const char c = name[starts[i]];
    if (c == '/' || c == '\\') first = i + 1;
  }
  const std::size_t kept = room - 1;
  const std::size_t head = kept / 2;
  const std::size_t tail = kept - head;
  std::string shortened(name.substr(starts[first], starts[first + head] - starts[first]));
  shortened += "\u2026";
  shortened.append(name.substr(starts[characters - tail]));
  return shortened.append(suffix);
}

}  // namespace tornevix
