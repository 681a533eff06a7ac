// Source: IUPAC Commission on Isotopic Abundances and Atomic Weights, standard atomic weights 2021
// (Pure Appl. Chem. 94 (2022) 573), abridged to five significant figures; for the elements whose
// standard weight is an interval (H, Li, B, C, N, O, Mg, Si, S, Cl, Ar, Br, Tl and Pb) the
// conventional abridged value. The elements listed are those that propellant ingredients and their
// products are made of.
#include <array>
#include <optional>
#include <string_view>

#include "table/formula_weights.hpp"

namespace tornevix {

namespace {

struct element_weight {
  std::string_view symbol;
  double grams_per_mole;
};

// In order of atomic number.
constexpr std::array<element_weight, 47> standard_atomic_weights = {{
    {"H", 1.0080},  {"He", 4.0026}, {"Li", 6.94},   {"Be", 9.0122}, {"B", 10.81},   {"C", 12.011},
    {"N", 14.007},  {"O", 15.999},  {"F", 18.998},  {"Ne", 20.180}, {"Na", 22.990}, {"Mg", 24.305},
    {"Al", 26.982}, {"Si", 28.085}, {"P", 30.974},  {"S", 32.06},   {"Cl", 35.45},  {"Ar", 39.95},
    {"K", 39.098},  {"Ca", 40.078}, {"Ti", 47.867}, {"V", 50.942},  {"Cr", 51.996}, {"Mn", 54.938},
    {"Fe", 55.845}, {"Co", 58.933}, {"Ni", 58.693}, {"Cu", 63.546}, {"Zn", 65.38},  {"Ga", 69.723},
    {"Se", 78.971}, {"Br", 79.904}, {"Kr", 83.798}, {"Rb", 85.468}, {"Sr", 87.62},  {"Zr", 91.224},
    {"Mo", 95.95},  {"Ag", 107.87}, {"Sn", 118.71}, {"I", 126.90},  {"Xe", 131.29}, {"Cs", 132.91},
    {"Ba", 137.33}, {"W", 183.84},  {"Tl", 204.38}, {"Pb", 207.2},  {"Bi", 208.98},
}};

}  // namespace

std::optional<double> standard_atomic_weight(std::string_view symbol) {
  for (const element_weight& element : standard_atomic_weights)
    if (element.symbol == symbol) return element.grams_per_mole;
  return std::nullopt;
}

}  // namespace tornevix
