/*
 * Makes a file name fit for a message: one pass looks for anything unprintable, and only if there
 * is some does a second pass build the quoted form. Both passes step through the name by
 * printable_length, so they agree on what is printable.
 */
#include "cli/shown_names.hpp"

#include <cstddef>

#include "table/utf8.hpp"

namespace tornevix {

namespace {

// How many bytes at the start of `text` show as one printable character (0: none do).
std::size_t printable_length(std::string_view text) {
  // `text` must not be empty; both callers stop at the end of the name.
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x20 || lead == 0x7f) return 0;
  const std::size_t length = utf8_sequence_length(text);
  // U+0080 to U+009F are the C1 controls.
  if (length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[1]) < 0xa0) return 0;
  return length;
}

// Quotes and spaces alone don't call for quoting: "it's" is shown unchanged, and so is an empty
// name.
bool needs_quoting(std::string_view name) {
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = printable_length(name.substr(at));
    if (length == 0) return true;
    at += length;
  }
  return false;
}

void append_escaped(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\a': out.append("\\a"); return;
    case '\b': out.append("\\b"); return;
    case '\t': out.append("\\t"); return;
    case '\n': out.append("\\n"); return;
    case '\v': out.append("\\v"); return;
    case '\f': out.append("\\f"); return;
    case '\r': out.append("\\r"); return;
    default: break;
  }
  // Three octal digits, the top one from the two highest bits: 0x1b gives \033 and 0x9b gives
  // \233.
  out += '\\';
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string shown_name(std::string_view name) {
  if (!needs_quoting(name)) return std::string(name);
  std::string out;
  // The stretch now open in `out`. Closing when none is open adds nothing, so close() can be
  // called before every change. For it's followed by a line feed the result is 'it'\''s'$'\n'.
  enum class stretch { none, quoted, escaped } open = stretch::none;
  const auto close = [&] {
    if (open != stretch::none) out += '\'';
    open = stretch::none;
  };
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = printable_length(name.substr(at));
    if (length == 0) {
      if (open != stretch::escaped) {
        close();
        out.append("$'");
        open = stretch::escaped;
      }
      // Moves on by one byte only, so the byte after a bad one is judged afresh and may start a
      // printable character.
      append_escaped(out, static_cast<unsigned char>(name[at++]));
    } else if (name[at] == '\'') {
      // The shell has no way to write a single quote between single quotes, so it stands outside
      // any stretch.
      close();
      out.append("\\'");
      ++at;
    } else {
      if (open != stretch::quoted) {
        close();
        out += '\'';
        open = stretch::quoted;
      }
      out.append(name.substr(at, length));
      at += length;
    }
  }
  close();
  return out;
}

}  // namespace tornevix
