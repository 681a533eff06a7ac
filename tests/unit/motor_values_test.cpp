// The `motor` values: worked out by hand for the published print-outs, checked against what motor
// design programs compute from them (their c* from k, the chamber temperature and the molar mass
// against the print-out's own frozen C*), and absent where their inputs are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/significant_number_text.hpp"
#include "support/published_print_outs.hpp"
#include "table/motor_values.hpp"

namespace tornevix {
namespace {

motor_inputs inputs_of(const testing::published_case& c) {
  motor_inputs inputs;
  inputs.total_weight_g = c.total_weight_g;
  inputs.density_g_per_cc = c.density_g_per_cc;
  inputs.chamber_cp_cv = c.chamber.cp_cv;
  inputs.chamber_t_k = c.chamber.t_k;
  if (c.chamber.moles) inputs.chamber_gas_moles = c.chamber.moles->gas;
  if (c.chamber.products_state == list_feed::ended) inputs.chamber_products = std::span(c.chamber.products);
  inputs.shifting_c_star_ft_per_s = c.shifting_c_star_ft_per_s;
  inputs.shifting_impulse_s = c.shifting_impulse_s;
  return inputs;
}

std::string text_of(std::optional<double> value) {
  return value ? std::string(significant_number_text(*value).view()) : std::string("absent");
}

// Worked out by hand from the print-outs' numbers: m = 100 / moles of gas; the condensed fraction
// from K2CO3* 0.31556 x 138.204 (KNSB) and SiO2* 0.2815149 x 60.083 + Al2O3* 0.2776003 x 101.961
// (Silicone), over 100 g; c* = shifting C* x 0.3048; impulse = shifting impulse x 9.80665. The
// densities are the print-outs' placeholders, 0,0003 GM/CC.
TEST(MotorValues, ThePublishedCasesWorkedOutByHand) {
  struct Case {
    std::string_view file;
    std::string_view density, k, t, m, fraction, c_star, impulse;
  };
  for (const Case& c : {
           Case{"02 KNSB.txt", "0.3", "1.1362", "1603", "39.857", "0.43612", "924.46", "1505.3"},
           Case{"20 PBAN APCP - Starter.txt", "0.3", "1.2365", "2668", "23.518", "0", "1480.4", "2340.8"},
           Case{"31 Silicone AN-APCP - SILROC.txt", "0.3", "1.1638", "2697", "26.589", "0.45219", "1440.1",
                "2398.7"},
       }) {
    const std::string bytes = testing::published_print_out_bytes(c.file);
    const std::vector<testing::published_case> cases = testing::scan_published_print_out(bytes);
    ASSERT_EQ(cases.size(), 1u) << c.file;
    const motor_values values = compute_motor_values(inputs_of(cases[0]));
    EXPECT_EQ(text_of(values.density_kg_per_m3), c.density) << c.file;
    EXPECT_EQ(text_of(values.k), c.k) << c.file;
    EXPECT_EQ(text_of(values.chamber_t_k), c.t) << c.file;
    EXPECT_EQ(text_of(values.exhaust_molar_mass_g_per_mol), c.m) << c.file;
    EXPECT_EQ(text_of(values.condensed_mass_fraction), c.fraction) << c.file;
    EXPECT_EQ(text_of(values.c_star_m_per_s), c.c_star) << c.file;
    EXPECT_EQ(text_of(values.impulse_n_s_per_kg), c.impulse) << c.file;
  }
}

// A motor design program's c* from k, the chamber temperature and the molar mass,
// sqrt(k R t / m) / (k sqrt((2 / (k + 1))^((k + 1) / (k - 1)))) with R = 8314.46 J/(kmol K), agrees
// with the print-out's frozen C* within 2% in every published case.
TEST(MotorValues, TheirCStarAgreesWithThePrintOutsFrozenCStar) {
  for (std::string_view file : testing::published_print_out_names) {
    const std::string bytes = testing::published_print_out_bytes(file);
    const std::vector<testing::published_case> cases = testing::scan_published_print_out(bytes);
    ASSERT_FALSE(cases.empty()) << file;
    for (const testing::published_case& c : cases) {
      const motor_values values = compute_motor_values(inputs_of(c));
      ASSERT_TRUE(values.k && values.chamber_t_k && values.exhaust_molar_mass_g_per_mol) << file;
      ASSERT_TRUE(c.frozen_c_star_ft_per_s.has_value()) << file;
      const double k = *values.k;
      const double c_star = std::sqrt(k * 8314.46 * *values.chamber_t_k / *values.exhaust_molar_mass_g_per_mol) /
                            (k * std::sqrt(std::pow(2.0 / (k + 1.0), (k + 1.0) / (k - 1.0))));
      const double printed = static_cast<double>(*c.frozen_c_star_ft_per_s) * metres_per_foot;
      EXPECT_NEAR(c_star / printed, 1.0, 0.02) << file << ": " << c_star << " m/s against " << printed;
    }
  }
}

TEST(MotorValues, TheMolarMassTakesTheChambersMolesOfGas) {
  const std::string bytes = testing::published_print_out_bytes("02 KNSB.txt");
  const std::vector<testing::published_case> cases = testing::scan_published_print_out(bytes);
  ASSERT_EQ(cases.size(), 1u);
  // The values line's GAS and the moles line say the same; the exhaust's (2,497) is not taken.
  EXPECT_EQ(cases[0].chamber.gas_moles_values_line, 2.509f);
  EXPECT_NEAR(*compute_motor_values(inputs_of(cases[0])).exhaust_molar_mass_g_per_mol, 100.0 / 2.509, 1e-5);
}

product_entry entry(float moles, std::string_view name) {
  product_entry product;
  product.moles = moles;
  std::copy(name.begin(), name.end(), product.name_chars.begin());
  product.name_length = static_cast<std::uint8_t>(name.size());
  return product;
}

motor_inputs full_inputs(std::span<const product_entry> products) {
  motor_inputs inputs;
  inputs.total_weight_g = 100.0f;
  inputs.density_g_per_cc = 1.78591f;
  inputs.chamber_cp_cv = 1.1421f;
  inputs.chamber_t_k = 3492.41f;
  inputs.chamber_gas_moles = 3.482f;
  inputs.chamber_products = products;
  inputs.shifting_c_star_ft_per_s = 5121.3f;
  inputs.shifting_impulse_s = 262.91f;
  return inputs;
}

TEST(MotorValues, EachValueIsAbsentWhereItsInputIs) {
  const std::vector<product_entry> products = {entry(1.0f, "H2O"), entry(0.3336f, "Al2O3*")};
  const motor_values all = compute_motor_values(full_inputs(products));
  EXPECT_EQ(text_of(all.density_kg_per_m3), "1785.9");
  EXPECT_EQ(text_of(all.k), "1.1421");
  EXPECT_EQ(text_of(all.chamber_t_k), "3492.4");
  EXPECT_EQ(text_of(all.exhaust_molar_mass_g_per_mol), "28.719");
  EXPECT_EQ(text_of(all.condensed_mass_fraction), "0.34014");  // 0.3336 x 101.961 / 100
  EXPECT_EQ(text_of(all.c_star_m_per_s), "1561");              // 1560.97
  EXPECT_EQ(text_of(all.impulse_n_s_per_kg), "2578.3");

  motor_inputs inputs = full_inputs(products);
  inputs.density_g_per_cc.reset();
  EXPECT_FALSE(compute_motor_values(inputs).density_kg_per_m3);
  inputs = full_inputs(products);
  inputs.chamber_cp_cv.reset();
  EXPECT_FALSE(compute_motor_values(inputs).k);
  inputs = full_inputs(products);
  inputs.chamber_t_k.reset();
  EXPECT_FALSE(compute_motor_values(inputs).chamber_t_k);
  inputs = full_inputs(products);
  inputs.chamber_gas_moles.reset();
  EXPECT_FALSE(compute_motor_values(inputs).exhaust_molar_mass_g_per_mol);
  EXPECT_TRUE(compute_motor_values(inputs).condensed_mass_fraction);
  inputs = full_inputs(products);
  inputs.total_weight_g.reset();
  EXPECT_FALSE(compute_motor_values(inputs).exhaust_molar_mass_g_per_mol);
  EXPECT_FALSE(compute_motor_values(inputs).condensed_mass_fraction);
  inputs = full_inputs(products);
  inputs.chamber_products.reset();
  EXPECT_FALSE(compute_motor_values(inputs).condensed_mass_fraction);
  EXPECT_TRUE(compute_motor_values(inputs).exhaust_molar_mass_g_per_mol);
  inputs = full_inputs(products);
  inputs.shifting_c_star_ft_per_s.reset();
  EXPECT_FALSE(compute_motor_values(inputs).c_star_m_per_s);
  inputs = full_inputs(products);
  inputs.shifting_impulse_s.reset();
  EXPECT_FALSE(compute_motor_values(inputs).impulse_n_s_per_kg);
  EXPECT_TRUE(compute_motor_values(inputs).c_star_m_per_s);

  // Nothing to divide by.
  inputs = full_inputs(products);
  inputs.chamber_gas_moles = 0.0f;
  EXPECT_FALSE(compute_motor_values(inputs).exhaust_molar_mass_g_per_mol);
  inputs = full_inputs(products);
  inputs.total_weight_g = 0.0f;
  EXPECT_FALSE(compute_motor_values(inputs).exhaust_molar_mass_g_per_mol);
  EXPECT_FALSE(compute_motor_values(inputs).condensed_mass_fraction);
  inputs.total_weight_g = -100.0f;
  EXPECT_FALSE(compute_motor_values(inputs).condensed_mass_fraction);
}

TEST(MotorValues, TheCondensedFractionIsAbsentWhereANameMayBeCutOrAFormulaIsUnknown) {
  struct Case {
    std::vector<product_entry> products;
    std::string_view fraction;
  };
  for (const Case& c : {
           Case{{entry(1.0f, "H2O"), entry(0.5f, "Al2O3&"), entry(0.25f, "Al2O3*")}, "0.76471"},
           Case{{}, "0"},  // no products: nothing condensed
           Case{{entry(1.0f, "H2O"), entry(0.3336f, "Al2O3*"), entry(1e-6f, "Al6Si2O1")}, "absent"},
           Case{{entry(1.0f, "H2O"), entry(0.3336f, "Al2O3*"), entry(1e-6f, "Al2SiO5&")}, "absent"},
           Case{{entry(1.0f, "H2O"), entry(0.3336f, "AL2O3*")}, "absent"},   // a condensed formula unknown
           Case{{entry(1.0f, "HCL"), entry(0.3336f, "Al2O3*")}, "0.34014"},  // a gas's need not be known
       }) {
    EXPECT_EQ(text_of(compute_motor_values(full_inputs(c.products)).condensed_mass_fraction), c.fraction);
  }
  // The Silicone print-out's exhaust list, with its cut name, taken as a chamber list.
  const std::string bytes = testing::published_print_out_bytes("31 Silicone AN-APCP - SILROC.txt");
  const std::vector<testing::published_case> cases = testing::scan_published_print_out(bytes);
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_FALSE(condensed_products_weight(cases[0].exhaust.products));
  EXPECT_TRUE(condensed_products_weight(cases[0].chamber.products));
}

}  // namespace
}  // namespace tornevix
