// The values that motor design programs ask of a propellant, worked out from one case's numbers of
// today's print-out, for the table's `motor` columns:
//   density (kg/m3)              the density in g/cc x 1000;
//   k                            the chamber's CP/CV;
//   chamber temperature (K)      the chamber's T(K);
//   exhaust molar mass (g/mol)   the total weight / the chamber's moles of gas;
//   condensed mass fraction      the sum of moles x formula weight over the chamber's condensed
//                                products (names ending in '*' or '&'), / the total weight;
//   c* (m/s)                     the shifting C* (ft/s) x 0.3048;
//   impulse (N s/kg)             the shifting impulse (s) x 9.80665.
// Each value is absent where an input it needs is absent, and where it cannot be worked out: a
// molar mass or a fraction of a total weight of 0 or less, a molar mass over no moles of gas, a fraction where a
// chamber product's name has 8 characters (the print-out may have cut it, and its condensed mark
// with it) or where a condensed product's formula cannot be weighed. The work is done in double
// arithmetic on the inputs' exact values; significant_number_text writes the values to five
// significant digits.
#pragma once

#include <optional>
#include <span>

#include "reading/product_list_lines.hpp"

namespace tornevix {

inline constexpr double metres_per_foot = 0.3048;
inline constexpr double standard_gravity_m_per_s2 = 9.80665;

// A case's numbers as the reader has them; each absent where the case does not state it.
struct motor_inputs {
  std::optional<float> total_weight_g;
  std::optional<float> density_g_per_cc;
  std::optional<float> chamber_cp_cv;
  std::optional<float> chamber_t_k;
  std::optional<float> chamber_gas_moles;
  // The chamber's product list, after its last line's repeats were dropped (product_list).
  std::optional<std::span<const product_entry>> chamber_products;
  std::optional<float> shifting_c_star_ft_per_s;
  std::optional<float> shifting_impulse_s;
};

struct motor_values {
  std::optional<double> density_kg_per_m3;
  std::optional<double> k;
  std::optional<double> chamber_t_k;
  std::optional<double> exhaust_molar_mass_g_per_mol;
  std::optional<double> condensed_mass_fraction;
  std::optional<double> c_star_m_per_s;
  std::optional<double> impulse_n_s_per_kg;
};

motor_values compute_motor_values(const motor_inputs& inputs);

// The sum of moles x formula weight over the condensed products of `products` (grams), or nothing
// where a name has 8 characters or a condensed product's formula cannot be weighed.
std::optional<double> condensed_products_weight(std::span<const product_entry> products);

}  // namespace tornevix
