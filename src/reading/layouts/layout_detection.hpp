// Which of the two layouts a print-out has, found from its first bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tornevix {

// `automatic`: the modern rules when an ingredient heading line stands in the first bytes looked at,
// the classic rules when a "THE MOL" line does (the file mode's default).
enum class print_out_layout : std::uint8_t { classic, modern, automatic };

// Whether the modern rules read these first bytes of a print-out: an ingredient heading line
// (blanks, then "Code") among them.
bool looks_like_the_modern_layout(std::string_view first_bytes);

// The layout `automatic` finds in the first bytes, or nullopt when they are no print-out's: no
// ingredient heading line and no "THE MOL" line of the classic layout, or a NUL byte (binary).
std::optional<print_out_layout> layout_found(std::string_view first_bytes);

// Whether a print-out's first lines look like the modern layout: an ingredient heading line or a
// 'Run 1 of' line among its first 3 lines, split as modern print-outs end their lines (CR LF, CR
// or LF).
bool opening_looks_modern(std::string_view opening);

}  // namespace tornevix
