/*
 * Keeps the cursor column itself while the platform layer does the drawing, so texts wrap at the
 * width taken when the screen was last cleared.
 */
#include "classic/console.hpp"

#include <cstddef>

#include "platform/platform.hpp"

namespace tornevix {

void clear_console(console_state& console) {
  console.width = platform::console_width();
  console.column = 1;
  platform::console_clear();
}

bool console_write(console_state& console, std::string_view bytes) {
  if (platform::break_pending()) {
    platform::discard_pending_keystrokes();
    return false;
  }
  const auto width = static_cast<std::size_t>(console.width);
  // At width 80 and column 75, 6 characters still fit (74 + 6 = 80); 7 start a new line.
  if (static_cast<std::size_t>(console.column) - 1 + bytes.size() > width) console_line_end(console);
  while (!bytes.empty()) {
    // The characters up to the last column go out together; landing in it ends the line.
    const std::size_t room = width - static_cast<std::size_t>(console.column) + 1;
    const std::string_view piece = bytes.substr(0, room);
    platform::console_show(piece);
    console.column += static_cast<int>(piece.size());
    bytes.remove_prefix(piece.size());
    // Without this, column would be width + 1, the next room 0, and the loop would stop advancing.
    if (piece.size() == room) console_line_end(console);
  }
  return true;
}

void console_line_end(console_state& console) {
  platform::console_next_line();
  console.column = 1;
}

}  // namespace tornevix
