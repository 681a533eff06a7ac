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

// A label in at most `count` characters (code points, as append_html_text reads them; at least
// the suffix's and 8 more): `name`, then `suffix` (" #2"), which is always kept whole. A name too
// long loses its leading folders first, an ellipsis in their place ("…/PBAN APCP - Sutton.txt
// #2"); a file name too long even alone keeps its start and its end around an ellipsis
// ("PBAN AP…tton.txt #12").
std::string shorten_in_middle(std::string_view name, std::string_view suffix, std::size_t count);

}  // namespace tornevix
