/*
 * Turns one case's optional print-out numbers into motor design figures. The order in
 * compute_motor_values matters: the molar mass feeds the ideal c*, the ideal c* feeds the check of
 * the shifting solution, and only a solution without a failure flag fills in c*, the impulse and
 * ISP*. The small helpers pass absence along, so a missing input empties just the values that
 * depend on it.
 */
#include "table/motor_values.hpp"

#include <cmath>

#include "numbers/plain_math.hpp"
#include "table/formula_weights.hpp"

namespace tornevix {

namespace {

std::optional<double> widened(std::optional<float> value) {
  if (!value) return std::nullopt;
  return static_cast<double>(*value);
}

std::optional<double> scaled(std::optional<float> value, double factor) {
  if (!value) return std::nullopt;
  return static_cast<double>(*value) * factor;
}

// The value where it is above 0, or nothing.
std::optional<float> positive(std::optional<float> value) {
  if (!value || !(*value > 0.0f)) return std::nullopt;
  return value;
}

// A quotient over a positive divisor, or nothing.
std::optional<double> quotient(std::optional<double> dividend, std::optional<float> divisor) {
  // The negated comparison turns away a NaN divisor as well as 0 and negative ones. A dividend of
  // 0 is allowed and gives 0.
  if (!dividend || !divisor || !(*divisor > 0.0f)) return std::nullopt;
  const double value = *dividend / static_cast<double>(*divisor);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Why the shifting solution failed (motor_flag bits), from what the case states of it.
std::uint8_t shifting_failure(const motor_inputs& inputs, std::optional<double> ideal) {
  // Each test runs only where its inputs are present, so missing numbers are not a failure, and
  // several bits can be set together. The comparisons are negated to make a NaN fail.
  std::uint8_t flags = 0;
  if (inputs.shifting_is_ex && !(*inputs.shifting_is_ex > 1.0f))
    flags |= motor_flag::shifting_is_ex_not_above_one;
  if (inputs.shifting_p_star_atm && inputs.chamber_p_atm &&
      !(*inputs.shifting_p_star_atm < *inputs.chamber_p_atm))
    flags |= motor_flag::shifting_p_star_not_below_chamber;
  if (ideal && inputs.shifting_c_star_ft_per_s) {
    const double c_star = static_cast<double>(*inputs.shifting_c_star_ft_per_s) * metres_per_foot;
    // With an ideal of 1500 m/s the margin is 150: 1400 passes, 1340 sets the flag.
    if (!(std::fabs(c_star - *ideal) <= shifting_c_star_tolerance * *ideal))
      flags |= motor_flag::shifting_c_star_off_ideal;
  }
  return flags;
}

}  // namespace

std::optional<double> ideal_c_star(double k, double chamber_t_k, double molar_mass_g_per_mol) {
  if (!(k > 1.0) || !(chamber_t_k > 0.0) || !(molar_mass_g_per_mol > 0.0)) return std::nullopt;
  if (!std::isfinite(k) || !std::isfinite(chamber_t_k) || !std::isfinite(molar_mass_g_per_mol))
    return std::nullopt;
  // A molar mass in g/mol is the same number in kg/kmol, so it fits the gas constant per kmol
  // without a factor of 1000.
  const double speed = std::sqrt(molar_gas_constant_j_per_kmol_k * chamber_t_k / molar_mass_g_per_mol);
  const double exponent = (k + 1.0) / (2.0 * (k - 1.0));
  // For k = 1.2 the exponent is 2.2 / 0.4 = 5.5 and flow is about 0.649. The exponent grows
  // without bound as k nears 1, hence the final check of the value.
  const double flow = std::sqrt(k) * power_of(2.0 / (k + 1.0), exponent);
  const double value = speed / flow;
  if (!std::isfinite(value) || !(value > 0.0)) return std::nullopt;
  return value;
}

std::uint8_t product_stops_fraction(std::string_view name) {
  // Tested before the mark, because a name of full width may have lost its mark; a gas with so
  // long a name therefore stops the fraction too.
  if (name.size() == product_name_width) return motor_flag::condensed_name_may_be_cut;
  const bool condensed = !name.empty() && (name.back() == '*' || name.back() == '&');
  if (condensed && formula_weight(name).failure != formula_failure::none)
    return motor_flag::condensed_formula_unknown;
  return 0;
}

std::optional<double> condensed_products_weight(std::span<const product_entry> products, std::uint8_t* failure) {
  double grams = 0.0;
  for (const product_entry& product : products) {
    // The first product that stops the sum ends it, so failure receives that one reason even if
    // later products have another.
    if (const std::uint8_t stop = product_stops_fraction(product.name()); stop != 0) {
      if (failure != nullptr) *failure = stop;
      return std::nullopt;
    }
    if (!product.condensed()) continue;
    grams += static_cast<double>(product.moles) * formula_weight(product.name()).grams_per_mole;
  }
  // A list without condensed products gives 0 grams, and so a fraction of 0, not an absent one.
  return grams;
}

motor_values compute_motor_values(const motor_inputs& inputs) {
  motor_values values;
  values.density_kg_per_m3 = scaled(inputs.density_g_per_cc, 1000.0);
  values.k = widened(inputs.chamber_cp_cv);
  values.chamber_t_k = widened(inputs.chamber_t_k);
  // The weight must be above 0 before dividing, since quotient would accept a 0 and report a molar
  // mass of 0.
  values.exhaust_molar_mass_g_per_mol =
      quotient(widened(positive(inputs.total_weight_g)), inputs.chamber_gas_moles);
  if (inputs.chamber_products) {
    std::uint8_t stop = 0;
    values.condensed_mass_fraction =
        quotient(condensed_products_weight(*inputs.chamber_products, &stop), inputs.total_weight_g);
    values.flags |= stop;
  }
  values.frozen_c_star_m_per_s = scaled(inputs.frozen_c_star_ft_per_s, metres_per_foot);
  if (values.k && values.chamber_t_k && values.exhaust_molar_mass_g_per_mol)
    values.ideal_c_star_m_per_s =
        ideal_c_star(*values.k, *values.chamber_t_k, *values.exhaust_molar_mass_g_per_mol);
  values.flags |= shifting_failure(inputs, values.ideal_c_star_m_per_s);
  // The frozen and ideal c* were set before this test and stay even when the shifting solution
  // failed.
  if ((values.flags & motor_flag::shifting_failed) == 0) {
    values.c_star_m_per_s = scaled(inputs.shifting_c_star_ft_per_s, metres_per_foot);
    values.impulse_n_s_per_kg = scaled(inputs.shifting_impulse_s, standard_gravity_m_per_s2);
    if (values.c_star_m_per_s) values.isp_star_s = *values.c_star_m_per_s / standard_gravity_m_per_s2;
  }
  return values;
}

}  // namespace tornevix
