// Fields of the file mode's delimited tables: RFC 4180 (CSV), and the formula guard of both CSV and
// TSV (the TSV field itself, which the classic run writes too, is reading/tsv_field.hpp).
#pragma once

#include <string>
#include <string_view>

namespace tornevix {

// Whether a spreadsheet would take a text field for a formula: it begins with '=', '+', '-' or '@',
// or with a tab or a CR (which a spreadsheet may pass over to find a formula after them). A lone
// "-" (the name of standard input) is none.
bool looks_like_formula(std::string_view text);

// Appends a CSV field (RFC 4180): as it is, or, when it holds `separator`, a quote, a CR or an LF,
// between quotes with each of its quotes doubled.
void append_csv_field(std::string& out, std::string_view bytes, char separator);

}  // namespace tornevix
