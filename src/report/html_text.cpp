#include "report/html_text.hpp"

#include <algorithm>
#include <vector>

#include "table/utf8.hpp"

namespace tornevix {
namespace {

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
