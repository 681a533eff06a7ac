// The file mode's part of the fuzz target: the bytes read as a named print-out is read (under the
// automatic, classic and modern layouts), the cases made a table, and the table written in every
// format and number form. Aborts when an invariant of the reading or of a writer does not hold.
#pragma once

#include <string_view>

namespace tornevix::fuzzing {

void check_file_mode(std::string_view bytes);

}  // namespace tornevix::fuzzing
