/*
 * Works out each design value on its own, so one missing input leaves the others in place. Absence
 * travels through the small helpers as an empty optional, and floats are widened to double before
 * any arithmetic. The condensed fraction first sums the product list, then goes through the same
 * guarded division as the molar mass.
 */
#include "table/motor_values.hpp"

#include <cmath>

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
  // Written as a negated comparison so that a NaN divisor is refused along with zero and negative
  // ones.
  if (!dividend || !divisor || !(*divisor > 0.0f)) return std::nullopt;
  const double value = *dividend / static_cast<double>(*divisor);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// An empty list, or one with no condensed product, gives 0 and not an absent value.
std::optional<double> condensed_products_weight(std::span<const product_entry> products) {
  double grams = 0.0;
  for (const product_entry& product : products) {
    // This comes before the condensed test, since a cut name may have lost the very mark that test
    // looks for.
    if (product.may_be_cut()) return std::nullopt;
    if (!product.condensed()) continue;
    const formula_weight_reading weight = formula_weight(product.name());
    if (weight.failure != formula_failure::none) return std::nullopt;
    grams += static_cast<double>(product.moles) * weight.grams_per_mole;
  }
  return grams;
}

motor_values compute_motor_values(const motor_inputs& inputs) {
  motor_values values;
  values.density_kg_per_m3 = scaled(inputs.density_g_per_cc, 1000.0);
  values.k = widened(inputs.chamber_cp_cv);
  values.chamber_t_k = widened(inputs.chamber_t_k);
  // `quotient` checks only its divisor, so the weight is checked here as the dividend: 100 g over
  // 4 moles gives 25 g/mol, while 0 g gives nothing.
  values.exhaust_molar_mass_g_per_mol =
      quotient(widened(positive(inputs.total_weight_g)), inputs.chamber_gas_moles);
  if (inputs.chamber_products)
    values.condensed_mass_fraction =
        quotient(condensed_products_weight(*inputs.chamber_products), inputs.total_weight_g);
  values.c_star_m_per_s = scaled(inputs.shifting_c_star_ft_per_s, metres_per_foot);
  values.impulse_n_s_per_kg = scaled(inputs.shifting_impulse_s, standard_gravity_m_per_s2);
  return values;
}

}  // namespace tornevix
