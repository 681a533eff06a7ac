// How wide a line of a chart's text is drawn, near enough to lay labels out: the widths of a wide
// sans-serif face (DejaVu Sans, which the page's fonts fall back to on many systems, and which
// is wider than the system faces listed before it), so that text given this room fits in any of
// them.
#pragma once

#include <string_view>

namespace tornevix {

// The width of `text` at a font size of `size` (pixels, or viewBox units in a chart), in the
// regular or the bold face. Characters beyond ASCII are taken as one em each (the widest most
// letters are); a byte that is no valid UTF-8 counts as one character, as append_html_text shows it.
double text_width(std::string_view text, double size, bool bold = false);

}  // namespace tornevix
