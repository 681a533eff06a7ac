// What a row of the file mode's table holds beyond its amounts and 41 values, for the column groups
// that read more of a case of today's layout (ingredients, mixture, heat, species, motor): the
// values, with the element and species columns of its print-out, and their bytes as the row
// store keeps them beside the row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/case_record.hpp"

namespace tornevix {

// A value under one of a print-out's columns of elements or species.
struct column_value {
  std::uint32_t column = 0;
  float value = 0;
};

// The chamber's and the exhaust's molar specific heats (gas, total) and moles (gas, condensed).
inline constexpr std::size_t heat_value_count = 8;
// The motor design values: density (kg/m3), k, chamber T (K), exhaust molar mass (g/mol),
// condensed mass fraction, c* (m/s), impulse (N s/kg).
inline constexpr std::size_t motor_value_count = 7;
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
};

// The extras as bytes, and back (the same process reads them: its own layout of numbers).
void encode_extras(const case_extras& extras, std::string& bytes);
// False when the bytes are not what encode_extras wrote.
bool decode_extras(std::string_view bytes, case_extras& extras);

}  // namespace tornevix
