// The two lines of the modern print-out that follow a chamber's or an exhaust's values line:
//   SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL =    10,385    10,388
//   NUMBER MOLS GAS AND CONDENSED =     4,252    0,000
// each its words, an equals sign (blanks before it or not) and two numbers: the molar specific
// heats of the gas and of all the products (CAL/MOL-K), and the moles of gas and of condensed
// products in the print-out's weight of propellant. Leading and trailing blanks are allowed.
#pragma once

#include <string_view>

#include "reading/lines/line_words.hpp"

namespace tornevix {

// The two numbers of one of these lines: the gas's first, then the total's or the condensed's.
struct number_pair_reading {
  float gas = 0.0f;
  float other = 0.0f;
  line_failure failure = line_failure::none;
};

// SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL: `other` is the total's. `other_line` for a line without
// the words; `malformed` without the equals sign or without exactly two numbers after it.
number_pair_reading read_molar_heats_line(std::string_view line);
// NUMBER MOLS GAS AND CONDENSED: `other` is the condensed products'. Failures as above.
number_pair_reading read_gas_and_condensed_moles_line(std::string_view line);

}  // namespace tornevix
