// What the file mode tells on standard error of the print-outs it read, in the order they were
// listed: each failure in words with its file and line; for each folder argument, how many of
// the files found in it hold no print-out (with --verbose, each of them by name).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/print_out_list.hpp"
#include "table/print_out_rows.hpp"

namespace tornevix {

// Whether a print-out's result is left out of the run: a file found in a folder that holds no case.
bool skipped(const listed_print_out& listed, const print_out_result& result);

// 'tornevix: ' and the line, with its line end, on standard error.
void tell(std::string_view line);

// 'FILE:LINE: WORDS (failure N)', LINE left out when the failure has none, and WORDS followed by
// ': FIELD' when they name a field of the print-out; FILE and FIELD as shown_name shows them.
std::string failure_line(std::string_view file, const source_failure& failure);

void tell_reading(const std::vector<std::string>& arguments, const std::vector<listed_print_out>& listed,
                  const std::vector<print_out_result>& results, bool verbose);

}  // namespace tornevix
