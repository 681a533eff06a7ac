// JSON texts (RFC 8259) for the JSON Lines table: strings with their escapes, from names that may
// hold any bytes.
#pragma once

#include <string>
#include <string_view>

namespace tornevix {

// Appends `bytes` as a JSON string, quotes included. '"', '\' and the control characters below
// U+0020 are escaped. A print-out's names are bytes of no declared encoding: a byte that does not
// begin a well-formed UTF-8 sequence (RFC 3629: no overlong form, no surrogate, nothing above
// U+10FFFF) is taken as Latin-1, that one byte its own code point, and written as UTF-8. So the
// output is always valid JSON and every byte of the name can be told back from it.
void append_json_string(std::string& out, std::string_view bytes);

}  // namespace tornevix
