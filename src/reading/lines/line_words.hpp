// One line of the modern print-out taken apart into its words: the blank-separated pieces, a whole
// word read as a number in the print-out's forms (100,0000  -1167  1,216682e+000  2,08917E-06),
// and the failures that every reader of a single line shares. Only the blank (code 32) separates
// words; a CR left at the line's end is passed over, so a line may be given with or without it.
// Nothing here allocates: words are views into the caller's line.
#pragma once

#include <cstdint>
#include <string_view>

#include "reading/record/detail_lists.hpp"

namespace tornevix {

// The line without a CR at its end.
std::string_view without_carriage_return(std::string_view line);
// The line without its blanks at both ends (and without a CR at its end).
std::string_view without_outer_blanks(std::string_view line);
// Whether the line holds nothing but blanks (and perhaps a CR at its end).
bool is_blank_line(std::string_view line);

// The next word of `rest` (blanks before it passed over), and `rest` moved past it. An empty view
// when only blanks are left.
std::string_view take_word(std::string_view& rest);
// Whether `rest`, after its leading blanks, begins with `label` (inner blanks as in `label`) and,
// when `label` ends in a letter or digit, no letter or digit follows it at once; if so `rest` is
// moved past it.
bool take_label(std::string_view& rest, std::string_view label);

// Whether `word` is wholly a number in the forms the print-outs write: an optional sign, digits
// with at most one decimal point or comma among or before them (18 digits at most), and an
// optional exponent of 'e' or 'E', an optional sign and digits. "2.1034-3" (an exponent without its
// letter), "1,5,0" or "12a" are not.
bool has_number_form(std::string_view word);

// A number word's value, rounded to single precision as the tool stores every number.
struct number_word {
  float value = 0.0f;
  line_failure failure = line_failure::none;
};
// `malformed` when the word is not wholly a number; `out_of_range` beyond the single range.
number_word read_number_word(std::string_view word);

}  // namespace tornevix
