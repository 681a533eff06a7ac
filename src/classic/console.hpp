// The classic run's console: a text screen as wide as the terminal (80 columns when it is none),
// lines that wrap at its width, and the keyboard break acted on at every text shown.
#pragma once

#include <string_view>

namespace tornevix {

struct console_state {
  int width = 80;
  int column = 1;
};

// Blanks the screen (on a terminal) and puts the cursor at its top-left corner.
void clear_console(console_state& console);
// Shows `bytes` at the cursor, first moving to the next line when they would run past the width.
// A pending stop signal is acted on instead: nothing is shown and false says the run ends.
bool console_write(console_state& console, std::string_view bytes);
void console_line_end(console_state& console);

}  // namespace tornevix
