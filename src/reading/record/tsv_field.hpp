// A field of a tab-separated table, as both runs write one: the classic run's results table (its
// ingredient names) and the file mode's TSV.
#pragma once

#include <string>
#include <string_view>

namespace tornevix {

// Appends a TSV field: a tab, CR or LF in it would end the field or the row, so each is written
// as a blank.
void append_tsv_field(std::string& out, std::string_view bytes);

}  // namespace tornevix
