// The file mode's JSON Lines table (RFC 8259): one object per case, its members in the order of
// the asked groups; a value a case does not have is null. The keys are listed in README.md.
#pragma once

#include <string>

#include "table/case_extras.hpp"
#include "table/comparison_table.hpp"
#include "table/formats.hpp"

namespace tornevix {

void append_json_row(std::string& out, const comparison_table& table, const case_row& row,
                     const case_extras* extras, const table_style& style);

}  // namespace tornevix
