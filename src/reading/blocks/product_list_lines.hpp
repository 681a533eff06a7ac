// The product lists of the modern print-out: after a chamber's or an exhaust's moles line and a blank
// line, the products four to a line, each a mole number and a species name, up to a blank line:
//    1,216682e+000 H2O        1,005131e+000 CO         6,717631e-001 HCl        6,513678e-001 H2
//     2,08917E-06 CNHO        2,08917E-06 CNHO
// A full line writes each entry in 25 columns (a blank, the number in 13, a blank, the name in 8,
// two blanks); the list's last line, when it holds fewer than four, writes them in another number
// form in 24 columns (the number right-aligned in 13, a blank, the name in 8, two blanks), and may
// write its last product there two or three times: that line's run of equal entries is one
// product. The lines are read by their words.
//
// Names are formulas in their own letter case (HCl, Al2O3, K2CO3); a name ending in '*' or '&' is
// a condensed product (a solid or a liquid). The name field holds 8 characters, so a longer name
// is cut (Al6Si2O1): a name of 8 characters may be a cut one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reading/lines/line_words.hpp"
#include "reading/record/detail_lists.hpp"

namespace tornevix {

// Two entries are the same when their names and their mole numbers are.
bool same_product_entry(const product_entry& a, const product_entry& b);

struct product_line_reading {
  std::array<product_entry, products_per_line> entries{};
  std::uint8_t count = 0;
  line_failure failure = line_failure::none;
};
// `other_line` when the line does not begin with a number (a blank line, the next section's
// line); `malformed` when a number lacks its name, a name is longer than 8 characters, only a
// condensed mark or a number, a word that should be a number is not one, or more than four
// entries stand on it.
product_line_reading read_product_line(std::string_view line);

// A product list as its lines are given one by one, from the line after the moles line (or the
// values line, where a section has no moles line): blank lines before the first product line are
// passed over, and the first blank line after one ends the list. At that end the last line's
// repeats are dropped: where that line holds fewer than four entries, an entry the same as the one
// before it on that line is not a product of its own. (Equal neighbours on a full line are kept:
// the print-outs list a few species twice under one name.) The list is a product_list
// (reading/record/detail_lists.hpp).
// Empties the list, for the lines after a moles line.
void start_product_list(product_list& list);
// Gives the list its next line. Once it has ended or failed it takes no more lines and answers
// the same.
list_feed feed_product_list(product_list& list, std::string_view line);
// Ends the list where the caller knows it ended without a blank line (the data ended): the last
// line's repeats are dropped as at a blank line. A list without products, or one that has ended
// or failed, stays as it is.
void end_product_list(product_list& list);

}  // namespace tornevix
