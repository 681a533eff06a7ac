// Text for an HTML page: names, file names and messages shown as the text they are, never as
// markup.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tornevix {

// Appends `text` escaped for an HTML text node or a quoted attribute value: & < > " ' become
// character references. The page is UTF-8; a byte that does not belong to a valid UTF-8
// sequence is taken as Latin-1 (its own code point), so a name in an old code page still shows
// and no letter is dropped. Control characters (C0, DEL, and C1 taken so), which HTML does not
// allow in text, become a blank.
void append_html_text(std::string& out, std::string_view text);

// The first `count` characters (code points, as append_html_text reads them) of `text`,
// followed by an ellipsis when anything was left out.
std::string shorten_for_label(std::string_view text, std::size_t count);

}  // namespace tornevix
