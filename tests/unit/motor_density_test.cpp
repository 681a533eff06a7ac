// The motor group's density settled with the densities --density gives, its placeholder marks,
// and the form of --density's value.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "numbers/significant_number_text.hpp"
#include "table/case_extras.hpp"
#include "table/motor_density.hpp"

namespace tornevix {
namespace {

TEST(MotorDensity, TheOptionsValue) {
  struct Case {
    std::string text;
    std::optional<std::string> name;
    double kg_per_m3;
  };
  for (const Case& c : {
           Case{"SORBITOL=1.489", "SORBITOL", 1489.0},
           Case{"  sorbitol  =1.489", "sorbitol", 1489.0},
           Case{"SORBITOL=1489kg/m3", "SORBITOL", 1489.0},
           Case{"SORBITOL=1489 KG/M3", "SORBITOL", 1489.0},
           Case{"SORBITOL=1.489 g/cm3", "SORBITOL", 1489.0},
           Case{"SORBITOL=1.489G/CC ", "SORBITOL", 1489.0},
           Case{"SORBITOL=0.0538 lb/in3", "SORBITOL", 0.0538 * kg_per_m3_per_lb_per_cu_in},
           Case{"A=B=1", "A=B", 1000.0},  // split at the last '='
           Case{"SORBITOL", std::nullopt, 0},
           Case{"=1.4", std::nullopt, 0},
           Case{"  =1.4", std::nullopt, 0},
           Case{"SORBITOL=", std::nullopt, 0},
           Case{"SORBITOL=0", std::nullopt, 0},
           Case{"SORBITOL=-1.4", std::nullopt, 0},
           Case{"SORBITOL=1,4", std::nullopt, 0},
           Case{"SORBITOL=1.4 lb/ft3", std::nullopt, 0},
           Case{"SORBITOL=kg/m3", std::nullopt, 0},
           Case{"SORBITOL=inf", std::nullopt, 0},
           Case{"SORBITOL=1e400", std::nullopt, 0},
           Case{"SORBITOL=1e-400", std::nullopt, 0},
       }) {
    const std::optional<given_density> read = read_density_option(c.text);
    ASSERT_EQ(read.has_value(), c.name.has_value()) << c.text;
    if (!read) continue;
    EXPECT_EQ(read->name, *c.name) << c.text;
    EXPECT_EQ(read->kg_per_m3, c.kg_per_m3) << c.text;
  }
}

// A case of two ingredients, 65 and 35 g, under columns 0 and 1.
case_row two_ingredients(float lb_per_cu_in, float g_per_cc) {
  case_row row;
  row.ingredient_count = 2;
  row.columns = {0, 1};
  row.amounts = {65.0F, 35.0F};
  row.values[0] = lb_per_cu_in;
  row.values[1] = g_per_cc;
  return row;
}

case_extras with_dens(std::optional<float> first, std::optional<float> second) {
  case_extras extras;
  extras.details_read = true;
  extras.density[0] = first;
  extras.density[1] = second;
  return extras;
}

std::string density_of(const case_row& row, case_extras extras, const given_densities& given) {
  settle_motor_density(row, extras, given);
  std::string text = extras.motor[motor_density_value]
                         ? std::string(significant_number_text(*extras.motor[motor_density_value]).view())
                         : std::string("none");
  if (extras.placeholder_density) text += " placeholder " + std::to_string(extras.placeholder_ingredients);
  return text;
}

TEST(MotorDensity, SettledFromThePrintOutOrTheDensitiesGiven) {
  const case_row real = two_ingredients(0.06651F, 1.84099F);
  const case_row placeholder = two_ingredients(0.00001F, 0.0003F);
  const given_densities none;
  const given_densities both = {2109.0, 1489.0};
  const given_densities second = {std::nullopt, 1489.0};
  // The print-out's own, where nothing is given.
  EXPECT_EQ(density_of(real, with_dens(0.07619F, 0.05379F), none), "1841");
  // Given for one: 65 g at its DENS (0.07619 x 27679.9 = 2108.9 kg/m3), 35 g at 1489.
  EXPECT_EQ(density_of(real, with_dens(0.07619F, 0.05379F), second), "1840.7");
  EXPECT_EQ(density_of(placeholder, with_dens(0.00001F, 0.00001F), both), "1840.7");
  // Placeholders: the ingredients', by bit; the mixture's where no DENS was read.
  EXPECT_EQ(density_of(placeholder, with_dens(0.00001F, 0.00001F), none), "none placeholder 3");
  EXPECT_EQ(density_of(placeholder, with_dens(0.00001F, 0.00001F), second), "none placeholder 1");
  EXPECT_EQ(density_of(placeholder, with_dens(std::nullopt, std::nullopt), none), "none placeholder 0");
  EXPECT_EQ(density_of(real, with_dens(0.00099F, 0.05379F), none), "none placeholder 1");
  EXPECT_EQ(density_of(real, with_dens(0.001F, 0.05379F), none), "1841");
  // A DENS not read, where another is given, leaves the mixture unknown.
  EXPECT_EQ(density_of(real, with_dens(std::nullopt, 0.05379F), {std::nullopt, 1489.0}), "none placeholder 1");
  EXPECT_EQ(density_of(real, with_dens(std::nullopt, 0.05379F), none), "1841");
  // An ingredient of no weight takes no room: its placeholder does not count.
  case_row sweep_end = real;
  sweep_end.amounts = {100.0F, 0.0F};
  EXPECT_EQ(density_of(sweep_end, with_dens(0.07619F, 0.00001F), none), "1841");
  EXPECT_EQ(density_of(sweep_end, with_dens(0.07619F, 0.00001F), {1500.0}), "1500");
  // A classic case states no details: nothing is settled.
  EXPECT_EQ(density_of(real, case_extras{}, both), "none");
}

TEST(MotorDensity, ThePrintOutsOwnDensityIsAPlaceholder) {
  EXPECT_TRUE(print_out_density_is_placeholder(two_ingredients(0.00011F, 0.003F), nullptr));
  EXPECT_FALSE(print_out_density_is_placeholder(two_ingredients(0.001F, 0.0277F), nullptr));
  const case_extras placeholder = with_dens(0.07619F, 0.00001F);
  EXPECT_TRUE(print_out_density_is_placeholder(two_ingredients(0.06651F, 1.84099F), &placeholder));
  case_row sweep_end = two_ingredients(0.06651F, 1.84099F);
  sweep_end.amounts = {100.0F, 0.0F};
  EXPECT_FALSE(print_out_density_is_placeholder(sweep_end, &placeholder));
}

// What the row store keeps of a row's extras comes back as it was, every field; bytes cut short
// or with more after them are not the extras.
TEST(MotorDensity, ExtrasComeBackFromTheirBytes) {
  case_extras extras = with_dens(0.07619F, std::nullopt);
  extras.run = 3;
  extras.total_weight = 100.0F;
  extras.heat_of_formation[1] = -1776.0F;
  extras.composition[0] = "1 N    3 O    1 K";
  extras.atoms = {{2, 0.6429F}};
  extras.heat[5] = 13.623F;
  extras.species = {{7, 0.31556F}};
  extras.motor = {std::nullopt, 1.1362,       1603.0, 39.857, 0.43612,
                  std::nullopt, std::nullopt, 906.44, 909.46, std::nullopt};
  extras.motor_flags = 0x15;
  extras.placeholder_ingredients = 0x201;
  extras.placeholder_density = true;
  std::string bytes;
  encode_extras(extras, bytes);
  case_extras back;
  ASSERT_TRUE(decode_extras(bytes, back));
  EXPECT_EQ(back.run, extras.run);
  EXPECT_EQ(back.density, extras.density);
  EXPECT_EQ(back.composition, extras.composition);
  EXPECT_EQ(back.motor, extras.motor);
  EXPECT_TRUE(back.details_read);
  EXPECT_EQ(back.motor_flags, 0x15);
  EXPECT_EQ(back.placeholder_ingredients, 0x201);
  EXPECT_TRUE(back.placeholder_density);
  EXPECT_EQ(back.heat, extras.heat);
  ASSERT_EQ(back.species.size(), 1u);
  EXPECT_EQ(back.species[0].column, 7u);
  for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(decode_extras(bytes.substr(0, cut), back)) << cut;
  EXPECT_FALSE(decode_extras(bytes + "x", back));
}

}  // namespace
}  // namespace tornevix
