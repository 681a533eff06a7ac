/*
 * Builds the text of a motor file by appending to the caller's string, from fixed blocks for the
 * settings and nozzle and from computed lines for the propellant. Numbers pass through
 * motor_file_number, and as_written reads that same text back, so a caller can work with exactly
 * the value the file will hold. The name passes through append_yaml_string, which decodes its
 * UTF-8 and escapes what is not printable ASCII.
 */
#include "table/openmotor_file.hpp"

#include <cstdint>

#include "numbers/decimal_double.hpp"
#include "numbers/significant_number_text.hpp"
#include "table/utf8.hpp"

namespace tornevix {

namespace {

// openMotor 0.6's defaults for a new motor, with their texts as it writes them.
constexpr std::string_view motor_config =
    "  config:\n"
    "    maxPressure: 10342500\n"
    "    maxMassFlux: 1406.47\n"
    "    minPortThroat: 2\n"
    "    burnoutWebThres: 2.54e-05\n"
    "    burnoutThrustThres: 0.1\n"
    "    timestep: 0.03\n"
    "    ambPressure: 101325\n"
    "    mapDim: 750\n"
    "    sepPressureRatio: 0.4\n"
    "    flowSeparationWarnPercent: 0.05\n";

constexpr std::string_view empty_nozzle =
    "  nozzle:\n"
    "    throat: 0.0\n"
    "    exit: 0.0\n"
    "    efficiency: 1.0\n"
    "    divAngle: 0.0\n"
    "    convAngle: 0.0\n"
    "    throatLength: 0.0\n"
    "    slagCoeff: 0.0\n"
    "    erosionCoeff: 0.0\n";

// Writes exactly `digits` lowercase digits, highest first, with leading zeros; bits above them are
// dropped. 0xE9 with 2 digits gives e9, with 4 digits 00e9.
void append_hex(std::string& out, std::uint32_t value, int digits) {
  constexpr char hex_digits[] = "0123456789abcdef";
  for (int d = digits - 1; d >= 0; --d) out += hex_digits[(value >> (4 * d)) & 0x0Fu];
}

// The code point of the well-formed UTF-8 sequence of `length` bytes at the start of `bytes`.
std::uint32_t code_point(std::string_view bytes, std::size_t length) {
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  if (length == 1) return byte(0);
  // The mask strips the length marker from the lead byte, and each later byte adds its low six
  // bits. For C3 A9, length 2: 0xC3 & 0x1F is 3, then 3 << 6 | 0x29 is 0xE9.
  std::uint32_t point = byte(0) & (0xFFu >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (byte(i) & 0x3Fu);
  return point;
}

void append_number_line(std::string& out, std::string_view indent, std::string_view key, double value,
                        int digits) {
  out.append(indent).append(key).append(": ").append(motor_file_number(value, digits)).append("\n");
}

}  // namespace

std::string motor_file_number(double value, int digits) {
  std::string text(significant_number_text(value, digits).view());
  // A YAML 1.1 float has a point, and an exponent with its sign (significant_number_text gives
  // e-05 and e+15 forms).
  if (text.find('.') == std::string::npos) {
    // The point goes before the exponent, or at the end where there is none: 5 becomes 5.0 and
    // 1e-05 becomes 1.0e-05.
    const std::size_t exponent = text.find('e');
    text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
  }
  return text;
}

// Goes through the text rather than rounding arithmetically, so the result equals what a reader of
// the file gets; 0 if the text cannot be read as a number.
double as_written(double value, int digits) {
  const std::string text = motor_file_number(value, digits);
  const std::optional<decimal_double> back = read_decimal_double(text);
  return back ? back->value : 0.0;
}

void append_yaml_string(std::string& out, std::string_view bytes) {
  out += '"';
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    // Printable ASCII stands as it is, save the quote and the backslash, which would end the
    // string or start an escape.
    if (byte >= 0x20 && byte < 0x7F) {
      if (byte == '"' || byte == '\\') out += '\\';
      out += static_cast<char>(byte);
      ++at;
      continue;
    }
    const std::size_t length = utf8_sequence_length(bytes.substr(at));
    // A byte that starts no UTF-8 sequence is Latin-1, its own code point.
    const std::uint32_t point = length == 0 ? byte : code_point(bytes.substr(at), length);
    at += length == 0 ? 1 : length;
    if (point < 0x100) {
      out += "\\x";
      append_hex(out, point, 2);
    } else if (point < 0x10000) {
      out += "\\u";
      append_hex(out, point, 4);
    } else {
      out += "\\U";
      append_hex(out, point, 8);
    }
  }
  out += '"';
}

void append_motor_file(std::string& out, const motor_file_propellant& propellant) {
  out += "version: !!python/tuple [0, 6, 0]\n";
  out += "type: !!python/object/apply:uilib.fileIO.fileTypes [3]\n";
  out += "data:\n";
  out += motor_config;
  out += "  grains: []\n";
  out += empty_nozzle;
  out += "  propellant:\n    name: ";
  append_yaml_string(out, propellant.name);
  out += '\n';
  append_number_line(out, "    ", "density", propellant.density_kg_per_m3, motor_file_value_digits);
  out += "    tabs:\n";
  for (const propellant_tab& tab : propellant.tabs) {
    // The dash opens a list item, and the keys after it are indented six spaces to line up with
    // minPressure; another indent would break the mapping.
    out += "    - minPressure: ";
    out.append(motor_file_number(tab.lowest_pa, motor_file_pressure_digits)).append("\n");
    append_number_line(out, "      ", "maxPressure", tab.highest_pa, motor_file_pressure_digits);
    append_number_line(out, "      ", "a", tab.a, motor_file_pressure_digits);
    append_number_line(out, "      ", "n", tab.n, motor_file_pressure_digits);
    append_number_line(out, "      ", "k", tab.k, motor_file_value_digits);
    append_number_line(out, "      ", "t", tab.t, motor_file_value_digits);
    append_number_line(out, "      ", "m", tab.m, motor_file_value_digits);
  }
}

}  // namespace tornevix
