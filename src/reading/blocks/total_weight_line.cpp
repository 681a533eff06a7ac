/*
 * Reads the total weight by taking the fixed words, one number and the unit off the front of the
 * line in turn.
 */
#include "reading/blocks/total_weight_line.hpp"

namespace tornevix {

total_weight_reading read_total_weight_line(std::string_view line) {
  std::string_view rest = line;
  if (!take_label(rest, "THE TOTAL PROPELLANT WEIGHT IS")) return {0.0f, line_failure::other_line};
  const number_word weight = read_number_word(take_word(rest));
  if (weight.failure != line_failure::none) return {0.0f, weight.failure};
  // The two calls run left to right, each taking a word: the first must give GRAMS, the second
  // nothing.
  if (take_word(rest) != "GRAMS" || !take_word(rest).empty()) return {0.0f, line_failure::malformed};
  return {weight.value, line_failure::none};
}

}  // namespace tornevix
