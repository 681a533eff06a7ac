// The quantities the report's charts show, with the words and the unit of their axes, in the
// units the print-out writes them in: impulse in seconds, temperature in kelvin, C* in feet per
// second, molecular weight in grams per mole, D-ISP in seconds times grams per cubic centimetre
// (the impulse times the density in GM/CC), and the ingredients' amounts in the print-out's own
// weight units (the WEIGHT column, which names none).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "report/values.hpp"

namespace tornevix {

struct chart_quantity {
  std::size_t column = 0;  // in fixed_headings
  std::string_view words;  // what the axis shows, "impulse"
  std::string_view unit;   // "s"; empty for a ratio
  // A motor design value instead (its place in case_extras::motor), with its heading.
  std::optional<std::size_t> motor{};
  std::string_view motor_heading{};
};

inline constexpr chart_quantity shifting_impulse{fixed_column("IMPULSESHIFTING"), "Shifting impulse", "s"};
inline constexpr chart_quantity frozen_impulse{fixed_column("IMPULSEFROZEN"), "Frozen impulse", "s"};
inline constexpr chart_quantity chamber_temperature{fixed_column("T(K)CHAMBER"), "Chamber temperature", "K"};
inline constexpr chart_quantity shifting_characteristic_velocity{fixed_column("C*SHIFTING"),
                                                                 "Characteristic velocity C*", "ft/s"};
inline constexpr chart_quantity chamber_molecular_weight{fixed_column("MOLWEIGHTCHAMBER"), "Molecular weight",
                                                         "g/mol"};
inline constexpr chart_quantity shifting_density_impulse{fixed_column("D-ISPSHIFTING"), "Density impulse",
                                                         "s\u00b7g/cm\u00b3"};
inline constexpr chart_quantity chamber_pressure{fixed_column("P(ATM)CHAMBER"), "Chamber pressure", "atm"};
inline constexpr chart_quantity density{fixed_column("DENSITY GM/CC"), "Density", "g/cm\u00b3"};

// The motor design values the sweeps show when the table has them (--columns with motor).
inline constexpr chart_quantity motor_k{0, "k (Cp/Cv)", "", 1, "K CHAMBER"};
inline constexpr chart_quantity motor_exhaust_molar_mass{0, "Exhaust molar mass", "g/mol", 3,
                                                         "EXHAUST MOLAR MASS G/MOL"};
inline constexpr chart_quantity motor_condensed_fraction{0, "Condensed mass fraction", "", 4,
                                                         "CONDENSED MASS FRACTION"};

// "Shifting impulse (s)"; a ratio's words alone.
inline std::string axis_title(std::string_view words, std::string_view unit) {
  if (unit.empty()) return std::string(words);
  return std::string(words).append(" (").append(unit).append(")");
}

// The x axis of a sweep: "AMMONIUM PERCHLORATE (weight as printed)", or the case number.
inline std::string amount_axis_title(std::string_view ingredient) {
  return axis_title(ingredient, "weight as printed");
}
inline constexpr std::string_view case_axis_title = "Case number";
inline constexpr std::string_view o_f_axis_title = "O/F (the oxidizers' weight over the rest)";

}  // namespace tornevix
