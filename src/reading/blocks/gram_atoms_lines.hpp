// The gram atoms block of the modern print-out: the heading line
//   NUMBER OF GRAM ATOMS OF EACH ELEMENT PRESENT IN INGREDIENTS
// then, after a blank line, one line per element, the gram atoms in the print-out's weight of
// propellant and the element's symbol as the print-out writes it (capitals: H, C, CL, AL):
//       4,423072 H
//       0,679166 CL
// The number ends in column 12, the symbol stands in columns 14 and 15; the lines are read by
// their words. The block ends at a blank line.
#pragma once

#include <string_view>

#include "reading/lines/line_words.hpp"
#include "reading/record/detail_lists.hpp"

namespace tornevix {

// Whether `line` is the block's heading (blanks around it allowed).
bool is_gram_atoms_heading(std::string_view line);

struct gram_atoms_line_reading {
  element_gram_atoms element;
  line_failure failure = line_failure::none;
};
// `other_line` when the line does not begin with a number (a blank line among them); `malformed`
// when the symbol is missing, is not one or two letters, or more follows.
gram_atoms_line_reading read_gram_atoms_line(std::string_view line);

// The block's element lines as they are given one by one (into a gram_atoms_list), from the line
// after the heading: blank lines before the first element are passed over, and the first blank
// line after one ends the list.
// Empties the list, for the lines after a heading.
void start_gram_atoms_list(gram_atoms_list& list);
// Gives the list its next line. Once it has ended or failed it takes no more lines and answers
// the same.
list_feed feed_gram_atoms_list(gram_atoms_list& list, std::string_view line);

}  // namespace tornevix
