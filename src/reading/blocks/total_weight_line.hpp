// The line of the modern print-out that states a case's total propellant weight, in grams:
//   THE TOTAL PROPELLANT WEIGHT IS  100,0000 GRAMS
// the words, the weight, and the word GRAMS; leading and trailing blanks are allowed.
#pragma once

#include <string_view>

#include "reading/lines/line_words.hpp"

namespace tornevix {

struct total_weight_reading {
  float grams = 0.0f;
  line_failure failure = line_failure::none;
};

// `other_line` for a line without the words; `malformed` when the weight or GRAMS is missing, or
// more follows.
total_weight_reading read_total_weight_line(std::string_view line);

}  // namespace tornevix
