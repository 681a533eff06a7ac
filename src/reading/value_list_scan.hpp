// Blank trimming and the value list scan, with which lines of blank-separated numbers are taken
// apart. Only the blank (code 32) counts as a blank here; a tab is an ordinary character.
#pragma once

#include <span>

#include "numbers/decoding.hpp"
#include "classic/texts.hpp"

namespace tornevix {

// t without its leading blanks (trailing blanks stay). Works on its own copy of t.
text trim_leading_blanks(text t);
std::string_view trim_leading_blanks(std::string_view t);
// Without the blanks at both ends.
std::string_view trim_blanks(std::string_view t);

// The first values.size() values of `line` (at least 2), strictly in order of appearance. On
// return `line` holds the rest of the line from the last value read onwards. A line with fewer
// values and no blank after its last value stops the run with failure 5; blanks after the last
// value make each missing value 0. `which` names the line in that failure, for the file mode's words.
void scan_value_list(text& line, std::span<float> values,
                     accepted_decimal_marks marks = accepted_decimal_marks::point,
                     failure_detail which = failure_detail::none);

}  // namespace tornevix
