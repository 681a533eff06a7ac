// The values that motor design programs ask of a propellant, worked out from one case's numbers of
// the modern print-out, for the table's `motor` columns:
//   density (kg/m3)              the density in g/cc x 1000 (motor_density.hpp settles it once the
//                                ingredients' densities are known);
//   k                            the chamber's CP/CV;
//   chamber temperature (K)      the chamber's T(K);
//   exhaust molar mass (g/mol)   the total weight / the chamber's moles of gas;
//   condensed mass fraction      the sum of moles x formula weight over the chamber's condensed
//                                products (names ending in '*' or '&'), / the total weight;
//   c* (m/s)                     the shifting C* (ft/s) x 0.3048;
//   impulse (N s/kg)             the shifting impulse (s) x 9.80665;
//   frozen c* (m/s)              the frozen C* (ft/s) x 0.3048;
//   ideal c* (m/s)               what k, the chamber temperature and the molar mass give, as motor
//                                programs work it out: sqrt(R T / M) / (sqrt(k) (2 / (k + 1))^((k +
//                                1) / (2 (k - 1)))), R = 8314.462618 J/(kmol K);
//   ISP* (s)                     c* / 9.80665, as BurnSim takes it (not the print-out's ISP*).
// Each value is absent where an input it needs is absent, and where it cannot be worked out: a
// molar mass or a fraction of a total weight of 0 or less, a molar mass over no moles of gas, an
// ideal c* of a k not above 1, a fraction where a chamber product's name has 8 characters (the
// print-out may have cut it, and its condensed mark with it) or where a condensed product's
// formula cannot be weighed (told in the case's flags).
// A shifting solution that failed (its IS EX not above 1, its P* not below the chamber's pressure,
// or its C* more than 10% from the ideal c*) leaves c*, the impulse and ISP* absent, and is told in
// the flags. The work is done in double arithmetic on the inputs' exact values (the powers by
// numbers/plain_math.hpp, the same bits everywhere); significant_number_text writes the values to
// five significant digits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "reading/record/detail_lists.hpp"

namespace tornevix {

inline constexpr double metres_per_foot = 0.3048;
inline constexpr double standard_gravity_m_per_s2 = 9.80665;
inline constexpr double molar_gas_constant_j_per_kmol_k = 8314.462618;
// The ideal c* and the shifting C* further apart than this share of the ideal: a failed solution.
inline constexpr double shifting_c_star_tolerance = 0.1;

// What the motor group tells of a case beyond its values: bits of motor_flags.
namespace motor_flag {
inline constexpr std::uint8_t shifting_is_ex_not_above_one = 1U << 0U;
inline constexpr std::uint8_t shifting_p_star_not_below_chamber = 1U << 1U;
inline constexpr std::uint8_t shifting_c_star_off_ideal = 1U << 2U;
inline constexpr std::uint8_t condensed_name_may_be_cut = 1U << 3U;
inline constexpr std::uint8_t condensed_formula_unknown = 1U << 4U;
inline constexpr std::uint8_t shifting_failed =
    shifting_is_ex_not_above_one | shifting_p_star_not_below_chamber | shifting_c_star_off_ideal;
}  // namespace motor_flag

// A case's numbers as the reader has them; each absent where the case does not state it.
struct motor_inputs {
  std::optional<float> total_weight_g;
  std::optional<float> density_g_per_cc;
  std::optional<float> chamber_cp_cv;
  std::optional<float> chamber_t_k;
  std::optional<float> chamber_p_atm;
  std::optional<float> chamber_gas_moles;
  // The chamber's product list, after its last line's repeats were dropped (product_list).
  std::optional<std::span<const product_entry>> chamber_products;
  std::optional<float> shifting_c_star_ft_per_s;
  std::optional<float> shifting_impulse_s;
  std::optional<float> shifting_is_ex;
  std::optional<float> shifting_p_star_atm;
  std::optional<float> frozen_c_star_ft_per_s;
};

struct motor_values {
  std::optional<double> density_kg_per_m3;
  std::optional<double> k;
  std::optional<double> chamber_t_k;
  std::optional<double> exhaust_molar_mass_g_per_mol;
  std::optional<double> condensed_mass_fraction;
  std::optional<double> c_star_m_per_s;
  std::optional<double> impulse_n_s_per_kg;
  std::optional<double> frozen_c_star_m_per_s;
  std::optional<double> ideal_c_star_m_per_s;
  std::optional<double> isp_star_s;
  std::uint8_t flags = 0;  // motor_flag bits
};

motor_values compute_motor_values(const motor_inputs& inputs);

// The ideal c* (m/s) of k, the chamber temperature (K) and the molar mass (g/mol); nothing where k
// is not above 1 or the temperature or the molar mass is not above 0.
std::optional<double> ideal_c_star(double k, double chamber_t_k, double molar_mass_g_per_mol);

// The sum of moles x formula weight over the condensed products of `products` (grams), or nothing
// where a name has 8 characters or a condensed product's formula cannot be weighed; `failure`,
// when given, takes the motor_flag of why.
std::optional<double> condensed_products_weight(std::span<const product_entry> products,
                                                std::uint8_t* failure = nullptr);

// Whether a product name stops the condensed fraction: a name of 8 characters (it may be cut),
// or a condensed product whose formula cannot be weighed. The flag of why, or 0.
std::uint8_t product_stops_fraction(std::string_view name);

}  // namespace tornevix
