// Formula weights of the species that the product lists of modern print-outs name (H2O, Al2O3,
// K2CO3*, HCl, COCl, CNHO), for the condensed mass fraction of the table's `motor` columns. A
// formula is element symbols, each one capital and perhaps one small letter, each followed
// perhaps by its count; a condensed mark ('*' or '&') at its end is passed over. The weights of the
// elements are the standard atomic weights of standard_atomic_weights.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tornevix {

// The standard atomic weight of an element (g/mol) by its symbol in proper letter case ("Cl"),
// or nothing for a symbol outside the table.
std::optional<double> standard_atomic_weight(std::string_view symbol);

enum class formula_failure : std::uint8_t {
  none,
  malformed,        // empty, not a capital where a symbol must begin, a count of 0 or above 9999,
                    // a sign, a bracket or any other character
  unknown_element,  // a well-formed symbol outside the table
};

struct formula_weight_reading {
  double grams_per_mole = 0.0;
  formula_failure failure = formula_failure::none;
};

// The formula weight of `formula` (g/mol): the sum of count x standard atomic weight over its
// symbols. The first fault from the left is the failure: "HCL" is unknown_element (L), "H2o"
// malformed.
formula_weight_reading formula_weight(std::string_view formula);

}  // namespace tornevix
