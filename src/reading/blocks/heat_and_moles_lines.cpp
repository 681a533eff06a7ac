/*
 * Both public functions hand their own fixed words to one shared reader, which takes the line
 * apart from the left: words, equals sign, first number, second number, end of line.
 */
#include "reading/blocks/heat_and_moles_lines.hpp"

namespace tornevix {

namespace {

number_pair_reading read_labelled_pair(std::string_view line, std::string_view label) {
  std::string_view rest = line;
  if (!take_label(rest, label)) return {0.0f, 0.0f, line_failure::other_line};
  if (!take_label(rest, "=")) return {0.0f, 0.0f, line_failure::malformed};
  const number_word gas = read_number_word(take_word(rest));
  if (gas.failure != line_failure::none) return {0.0f, 0.0f, gas.failure};
  const number_word other = read_number_word(take_word(rest));
  if (other.failure != line_failure::none) return {0.0f, 0.0f, other.failure};
  // `rest` must be used up here: for "10,385 10,388 1" the third word makes the line malformed
  // instead of being dropped unnoticed.
  if (!take_word(rest).empty()) return {0.0f, 0.0f, line_failure::malformed};
  return {gas.value, other.value, line_failure::none};
}

}  // namespace

number_pair_reading read_molar_heats_line(std::string_view line) {
  return read_labelled_pair(line, "SPECIFIC HEAT (MOLAR) OF GAS AND TOTAL");
}

number_pair_reading read_gas_and_condensed_moles_line(std::string_view line) {
  return read_labelled_pair(line, "NUMBER MOLS GAS AND CONDENSED");
}

}  // namespace tornevix
