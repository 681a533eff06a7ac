/*
 * Takes an ingredient line apart in two ways: the code is checked by column, the fields from
 * column 41 by words. Whatever is left after the third number becomes the composition.
 */
#include "reading/blocks/ingredient_fields.hpp"

#include <cstddef>

namespace tornevix {

namespace {

constexpr std::size_t code_width = 7;

// Columns 1 to 7: blanks, then at least one digit; column 8 a blank.
bool has_code(std::string_view line) {
  if (line.size() <= code_width || line[code_width] != ' ') return false;
  const std::string_view code = line.substr(0, code_width);
  // A field of blanks has no first character and is refused. From the first non-blank on only
  // digits may stand up to column 7, so a code followed by a blank inside the field fails too.
  const std::size_t first = code.find_first_not_of(' ');
  return first != std::string_view::npos && code.find_first_not_of("0123456789", first) == std::string_view::npos;
}

}  // namespace

ingredient_fields_reading read_ingredient_fields(std::string_view line) {
  line = without_carriage_return(line);
  // The length test also keeps the substr below in range.
  if (!has_code(line) || line.size() < ingredient_fields_column) return {.failure = line_failure::other_line};
  std::string_view rest = line.substr(ingredient_fields_column - 1);
  ingredient_fields_reading reading;
  for (float* field : {&reading.weight, &reading.heat_of_formation, &reading.density}) {
    const number_word number = read_number_word(take_word(rest));
    if (number.failure != line_failure::none) return {.failure = number.failure};
    *field = number.value;
  }
  reading.composition = without_outer_blanks(rest);
  return reading;
}

}  // namespace tornevix
