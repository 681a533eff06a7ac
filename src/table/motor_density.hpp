// The motor group's density, settled once the table's ingredient columns are known and with them
// the densities the command line gives (--density=NAME=VALUE): the print-out's own density where
// it is one, the mixture's density worked out again from the ingredients where one is given, and
// none where an ingredient's density is a placeholder. Print-outs list DENS 0.00001 LB/CU-IN for
// an ingredient none was entered for; no ingredient of a propellant is lighter than 0.001 LB/CU-IN
// (28 kg/m3), so a density below that is taken for a placeholder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/case_extras.hpp"
#include "table/comparison_table.hpp"

namespace tornevix {

// 1 LB/CU-IN in kg/m3: 0.45359237 kg over (0.0254 m)^3, the nearest double.
inline constexpr double kg_per_m3_per_lb_per_cu_in = 27679.90471020312;
inline constexpr double placeholder_density_below_lb_per_cu_in = 0.001;

// The density given for each of the table's ingredient columns (kg/m3), by column; a column past
// the end, or without a value, keeps the print-out's.
using given_densities = std::vector<std::optional<double>>;

// A density --density=NAME=VALUE gives: NAME as given (matched with the table's ingredients once
// they are known), VALUE in kg/m3.
struct given_density {
  std::string name;
  double kg_per_m3 = 0.0;
};

// NAME=VALUE, split at the last '=': NAME not blank; VALUE a number above 0 (as C writes it: a
// point, an exponent) in g/cc, or followed (after blanks or none) by its unit, g/cc, g/cm3, kg/m3
// or lb/in3 in any letter case. Nothing for any other text.
std::optional<given_density> read_density_option(std::string_view text);

// Whether the print-out's own density of a case is a placeholder, whatever --density gives: an
// ingredient of an amount above 0 has a DENS below 0.001 LB/CU-IN (where `extras` has the
// ingredients' densities), or the mixture's DENSITY LB/CU-IN is below it.
bool print_out_density_is_placeholder(const case_row& row, const case_extras* extras);

// Sets the motor density of a case of the modern layout (a classic case's stays empty) and its
// placeholder marks: with no density given for any of its ingredients, the print-out's DENSITY
// GM/CC x 1000; with one given, the total weight over the sum of each ingredient's weight over
// its density (given, or its DENS), as the print-out's program works it out; none where an
// ingredient of an amount above 0 keeps a placeholder DENS (or, with a density given, has no DENS
// read), or where the mixture's own density is a placeholder and nothing is given.
void settle_motor_density(const case_row& row, case_extras& extras, const given_densities& given);

}  // namespace tornevix
