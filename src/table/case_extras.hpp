// What a row of the file mode's table holds beyond its amounts and 41 values, for the column groups
// that read more of a case of the modern layout (ingredients, mixture, heat, species, motor): the
// values, with the element and species columns of its print-out, and their bytes as the row
// store keeps them beside the row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/record/case_record.hpp"

namespace tornevix {

// A value under one of a print-out's columns of elements or species.
struct column_value {
  std::uint32_t column = 0;
  float value = 0;
};

// The chamber's and the exhaust's molar specific heats (gas, total) and moles (gas, condensed).
inline constexpr std::size_t heat_value_count = 8;
// The motor design values: density (kg/m3), k, chamber T (K), exhaust molar mass (g/mol),
// condensed mass fraction, c* (m/s), impulse (N s/kg), frozen c* (m/s), ideal c* (m/s), ISP* (s).
inline constexpr std::size_t motor_value_count = 10;
inline constexpr std::size_t motor_density_value = 0;
inline constexpr std::size_t motor_c_star_value = 5;
inline constexpr std::size_t motor_frozen_c_star_value = 7;
inline constexpr std::size_t motor_ideal_c_star_value = 8;
using motor_fields = std::array<std::optional<double>, motor_value_count>;

struct case_extras {
  std::optional<std::uint32_t> run;
  std::optional<float> total_weight;
  // For each of the row's ingredients, in the row's order.
  std::array<std::optional<float>, highest_ingredient_index> heat_of_formation{};
  std::array<std::optional<float>, highest_ingredient_index> density{};
  std::array<std::string, highest_ingredient_index> composition{};
  std::vector<column_value> atoms;  // under element columns
  std::array<std::optional<float>, heat_value_count> heat{};
  std::vector<column_value> species;  // under species columns
  motor_fields motor{};
  bool details_read = false;     // the case is of the modern layout: the values above were looked for
  std::uint8_t motor_flags = 0;  // motor_flag bits (motor_values.hpp)
  // Set when the table's rows are had (motor_density.hpp), not kept: the row's ingredients (bit k
  // for the k-th) whose density is a placeholder, and whether the density is one.
  std::uint16_t placeholder_ingredients = 0;
  bool placeholder_density = false;
};

// The extras as bytes, and back (the same process reads them: its own layout of numbers).
void encode_extras(const case_extras& extras, std::string& bytes);
// False when the bytes are not what encode_extras wrote.
bool decode_extras(std::string_view bytes, case_extras& extras);

}  // namespace tornevix
