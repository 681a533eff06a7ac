// The motor file that openMotor 0.6 opens (.ric): YAML, as openMotor writes it, holding a motor
// of no grains and no nozzle yet and one propellant, which opening the file adds to the user's
// library:
//   version: !!python/tuple [0, 6, 0]
//   type: !!python/object/apply:uilib.fileIO.fileTypes [3]      (3: a motor)
//   data:
//     config:     openMotor 0.6's defaults
//     grains: []
//     nozzle:     throat, exit, efficiency, divAngle, convAngle, throatLength, slagCoeff and
//                 erosionCoeff: 0, the efficiency 1 (a print-out states no nozzle's size)
//     propellant: name, density (kg/m3) and tabs, each {minPressure, maxPressure (Pa), a (m/(s
//                 Pa^n)), n, k, t (K), m (g/mol)}
// Every number is a YAML float (a point, an exponent with its sign), its text the same on every
// system: k, t, m and the density as the table's motor group writes them (five significant
// digits), the burn rate's a and n and the pressures to nine. The name is a double-quoted string
// of printable ASCII: other characters by their escapes (a name's bytes that are not UTF-8 as
// Latin-1). Lines end with LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/propellant_tabs.hpp"

namespace tornevix {

inline constexpr int motor_file_value_digits = 5;     // k, t, m, density
inline constexpr int motor_file_pressure_digits = 9;  // pressures, a, n

struct motor_file_propellant {
  std::string name;
  double density_kg_per_m3 = 0.0;
  std::vector<propellant_tab> tabs;
};

// The number's text as the file writes it, to `digits` significant digits, as a YAML float.
std::string motor_file_number(double value, int digits);
// The value the file's text of it reads back as.
double as_written(double value, int digits);

// Appends the whole file.
void append_motor_file(std::string& out, const motor_file_propellant& propellant);

// The name as a YAML double-quoted string, quotes included.
void append_yaml_string(std::string& out, std::string_view bytes);

}  // namespace tornevix
