/*
 * Turns a float counter into a checked ingredient table index.
 */
#include "reading/case_record.hpp"

#include "numbers/decoding.hpp"

namespace tornevix {

std::size_t ingredient_index(float counter, failure_place where) {
  const std::int16_t index = to_text_position(counter, where);
  // Tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || index > highest_ingredient_index) fail_run(failure_number::index_out_of_range, where);
  return static_cast<std::size_t>(index);
}

}  // namespace tornevix
