// File names as the messages on standard error show them. A name that holds a control byte, a
// C1 control or bytes that are no UTF-8 would split a message or drive the terminal: it is shown
// quoted as the shell reads it back, in the form GNU ls uses ('a'$'\n''b'): its printable stretches
// between single quotes (a quote within them as \'), every other byte in a $'...' stretch as a C
// escape (\t, \n, ...) or three octal digits (\033). Any other name is shown as it is.
#pragma once

#include <string>
#include <string_view>

namespace tornevix {

std::string shown_name(std::string_view name);

}  // namespace tornevix
