// The numbers of the file mode's tables as their fields hold them: a value read from a print-out in
// the style's number form (shortest or the classic 16 digits) with its decimal mark, a whole number,
// and a value the tool works out (a share, a motor design value) to five significant digits.
#pragma once

#include <cstdint>
#include <string>

#include "table/formats.hpp"

namespace tornevix {

// A value read from a print-out, for TSV and CSV: the shortest text, or the classic table's text
// with its sign position and trailing blank; with a decimal comma, a comma where the point would be.
void append_delimited_number(std::string& out, float value, const table_style& style);
// The same as a JSON number: the classic text loses its blanks, and a leading point gets its zero
// (" .5 " becomes 0.5, "-.5 " -0.5), as a JSON number has digits before its point.
void append_json_number(std::string& out, float value, const table_style& style);
// A value the tool works out, to five significant digits (a comma for the point with one).
void append_derived_number(std::string& out, double value, const table_style& style);
void append_whole_number(std::string& out, std::uint64_t value);

}  // namespace tornevix
