/*
 * Copies the field onto the row first, then blanks separators from the old end onward, sparing
 * earlier fields' tabs.
 */
#include "reading/record/tsv_field.hpp"

#include <cstddef>

namespace tornevix {

void append_tsv_field(std::string& out, std::string_view bytes) {
  const std::size_t start = out.size();
  out.append(bytes);
  for (std::size_t at = start; at < out.size(); ++at)
    if (out[at] == '\t' || out[at] == '\r' || out[at] == '\n') out[at] = ' ';
}

}  // namespace tornevix
